#pragma once
// The bodies of the lobby messages the lobbies build themselves, as they
// travel: the victory settings, the game options, and the three events of
// the scenario file transfer (its start, a chunk, an acknowledgement). The
// ban, the file request and the acknowledgement carry one word
// (CSessionWordBody, frontend/net/SessionEvents.h). The sizes are those of
// the size table (core/events/EventSizes.h).
#include <cstddef>
#include <type_traits>

#include "core/events/EventClasses.h"

namespace qz {

inline constexpr u32 kFileChunkBytes = 16384;
inline constexpr int kLobbyOptionWords = 14;

// "APPSET_VICTORY": the game type and the values of its three victories.
struct CVictorySettingsBody {
  CEventBody head;
  i32 type;
  i32 endYear;
  i32 supremacy;
  i32 deathmatch;
};
static_assert(sizeof(CVictorySettingsBody) == 36);
static_assert(offsetof(CVictorySettingsBody, type) == 20 && offsetof(CVictorySettingsBody, deathmatch) == 32);

// "APPSET_OPTIONS": the 14 words of the settings record's game options.
struct COptionWordsBody {
  CEventBody head;
  u32 words[kLobbyOptionWords];
};
static_assert(sizeof(COptionWordsBody) == 76 && offsetof(COptionWordsBody, words) == 20);

// 311: a transfer to one player starts.
struct CFileStartBody {
  CEventBody head;
  u32 playerId;
  u32 fileSize;
};
static_assert(sizeof(CFileStartBody) == 28);
static_assert(offsetof(CFileStartBody, playerId) == 20 && offsetof(CFileStartBody, fileSize) == 24);

// 312: one chunk of it.
struct CFileChunkBody {
  CEventBody head;
  u8 data[kFileChunkBytes];
  u32 playerId;
  u32 length;  // the valid bytes of data
};
static_assert(sizeof(CFileChunkBody) == 16412);
static_assert(offsetof(CFileChunkBody, data) == 20 && offsetof(CFileChunkBody, playerId) == 16404 &&
              offsetof(CFileChunkBody, length) == 16408);

static_assert(std::is_trivially_copyable_v<CVictorySettingsBody> && std::is_trivially_copyable_v<COptionWordsBody> &&
              std::is_trivially_copyable_v<CFileStartBody> && std::is_trivially_copyable_v<CFileChunkBody>);

}  // namespace qz
