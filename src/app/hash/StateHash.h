#pragma once
// One number for the whole state of a running game: countries, provinces,
// the global game state, the scheduler's queue and the centres of trade
// (the units count with their countries' records). Two games that hold the same
// state give the same number; the queue counts as the set of its events, and
// the order in which events of one day leave through the global state's
// record of it. Floats count by their exact bits. The headless run prints it last
// ("state <hash>"); tests compare a game with its own saved and reloaded
// copy.
#include <cstddef>
#include <string_view>

#include "core/Types.h"

namespace qz {

class CValueNode;

class CStateHash {
 public:
  void AddBytes(const void* data, std::size_t size);
  void AddU32(u32 value) { AddBytes(&value, sizeof value); }
  void AddI32(i32 value) { AddBytes(&value, sizeof value); }
  void AddF32(f32 value) { AddBytes(&value, sizeof value); }
  void AddU64(u64 value) { AddBytes(&value, sizeof value); }
  void AddText(std::string_view text);
  // A value tree: its shape, keys and values.
  void AddTree(const CValueNode* node);
  u64 Value() const { return value_; }

 private:
  u64 value_ = 14695981039346656037ull;
};

// The hash of the game now; 0 parts when no game runs.
u64 ComputeStateHash();

// The hash of what every machine of a network game holds alike: the state
// hash without what the host alone keeps, its generator, the saved order of
// its queue and what the countries' blocks keep of that queue (pending random
// events, the undoing of applied game events), and with only the queued
// events each machine posts for itself (not those still to be sent, nor
// those of the host's managers).
// The machines of one game compare it.
u64 ComputeSharedStateHash();

}  // namespace qz
