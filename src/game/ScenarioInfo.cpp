#include "game/ScenarioInfo.h"

#include <algorithm>
#include <cstdio>

#include "core/base/NumberText.h"
#include "core/files/SettingsFile.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdRegistry.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"
#include "core/saves/InterfaceSections.h"
#include "core/saves/SaveGameHooks.h"
#include "country/object/TagTable.h"
#include "game/GameGlobals.h"

namespace qz {
namespace {

constexpr std::size_t kNameSize = 8192;
constexpr std::size_t kFileSize = 256;
// Run-time id kinds: one per player index.
constexpr u32 kRunTimeKindCount = 4711;

constexpr u32 kSettingKeys[kScenarioSettingCount] = {
    kw::set_ai_aggresive, kw::set_difficulty,   kw::set_gamespeed, kw::set_fow,    kw::set_rand_events,
    kw::set_hist_events,  kw::set_conq_capital, kw::set_missions,  kw::set_basevp,
};
constexpr int kSettingWords[kScenarioSettingCount] = {
    kWordAiAggressiveness, kWordDifficulty,       kWordGameSpeed, kWordFogOfWar,          kWordRandomEvents,
    kWordHistoricalEvents, kWordConquerCapital,   kWordMissions,  kWordBaseVictoryPoints,
};

std::unique_ptr<CScenarioInfo>& CurrentScenarioInfo() {
  static std::unique_ptr<CScenarioInfo> info;
  return info;
}

void ReadText(CStatementReader& reader, std::string& field, std::size_t size) {
  if (reader.ValueQuoted()) field.assign(reader.Value().text, 0, size - 1);
}

i32 ValueAsInt(CStatementReader& reader) { return TextToInt(reader.Value().text); }

int SettingIndex(u32 key) {
  const auto* found = std::find(std::begin(kSettingKeys), std::end(kSettingKeys), key);
  return found == std::end(kSettingKeys) ? -1 : static_cast<int>(found - std::begin(kSettingKeys));
}

// The highest number registered under each run-time kind, in ascending kind.
// The computer players' agents are not saved and number afresh in a loaded
// game: their kind is never the saved counter.
std::vector<CObjectId> HighestRunTimeIds() {
  std::vector<u32> highest(kRunTimeKindCount, 0);
  std::vector<bool> seen(kRunTimeKindCount, false);
  const auto note = [&](const CIdHolderBase& holder) {
    const CObjectId& id = holder.GetId();
    // The agents number themselves afresh in every started game: their ids
    // are never saved.
    if (id.kind < IdKind::kRunTimeBase || id.kind == IdKind::kAgent) return;
    const u32 index = id.kind - IdKind::kRunTimeBase;
    if (index >= kRunTimeKindCount) return;
    if (!seen[index] || id.id > highest[index]) highest[index] = id.id;
    seen[index] = true;
  };
  for (const CIdRegistry* registry : {ReceiverRegistry(), ObjectRegistry()}) {
    if (registry) registry->ForEach(note);
  }
  // The numbers already handed out count too, whether their objects still
  // live or not: a loaded game numbers its new objects as the saved game
  // would have.
  const CObjectId current = CurrentIdSpace();
  if (current.kind >= IdKind::kRunTimeBase && current.kind != IdKind::kAgent &&
      static_cast<u32>(current.kind - IdKind::kRunTimeBase) < kRunTimeKindCount) {
    const u32 index = current.kind - IdKind::kRunTimeBase;
    if (!seen[index] || current.id > highest[index]) highest[index] = current.id;
    seen[index] = true;
  }
  std::vector<CObjectId> ids;
  for (u32 index = 0; index < kRunTimeKindCount; ++index) {
    if (seen[index]) ids.emplace_back(static_cast<u16>(IdKind::kRunTimeBase + index), highest[index]);
  }
  return ids;
}

u32 SettingWord(int word) {
  const CSettingsFile* settings = SettingsFile();
  return settings ? settings->Word(word) : 0;
}

int ReadHeaderSection(CStatementReader& reader) { return ResetScenarioInfo().Read(reader); }

int WriteHeaderSection(const SectionEmit& emit) {
  CScenarioInfo* info = ScenarioInfo();
  return info ? emit(info->Write()) : 0;
}

bool CurrentIsTutorial() { return IsTutorial(); }

}  // namespace

ScenarioInfoHooks& GetScenarioInfoHooks() {
  static ScenarioInfoHooks hooks;
  return hooks;
}

CScenarioInfo::CScenarioInfo() { settings.fill(-1); }

CScenarioInfo::~CScenarioInfo() { DeleteNations(); }

void CScenarioInfo::DeleteNations() {
  for (auto& nation : nations_) nation.reset();
  order_.clear();
}

int CScenarioInfo::ReadNation(CStatementReader& reader, u32 countryId) {
  // A second block for one country replaces the first.
  if (nations_[countryId]) order_.erase(std::find(order_.begin(), order_.end(), countryId));
  nations_[countryId] = std::make_unique<CSelectableNation>(countryId);
  order_.push_back(countryId);
  const int result = nations_[countryId]->Read(reader);
  return result == -1 ? -1 : 0;
}

int CScenarioInfo::Read(CStatementReader& reader) {
  tutorial = 0;
  saved = 0;
  gameType = -1;
  optionMode = 0;
  settings.fill(-1);
  tutorialFile.clear();
  int result = 0;
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next != 1) {
      result = next;
      break;
    }
    const u32 key = reader.KeyId();
    if (const int setting = SettingIndex(key); setting >= 0) {
      settings[static_cast<std::size_t>(setting)] = ValueAsInt(reader);
    } else if (key == kw::name) {
      ReadText(reader, name, kNameSize);
    } else if (key == kw::tutorial) {
      tutorial = reader.ValueId() == kw::yes ? 1 : 0;
    } else if (key == kw::startyear) {
      startYear = ValueAsInt(reader);
    } else if (key == kw::endyear) {
      endYear = ValueAsInt(reader);
    } else if (key == kw::optionmode) {
      optionMode = ValueAsInt(reader);
    } else if (key == kw::gametype) {
      gameType = ValueAsInt(reader);
    } else if (key == kw::saved) {
      saved = 1;
    } else if (key == kw::optionfile) {
      ReadText(reader, optionFile, kFileSize);
    } else if (key == kw::tutorialfile) {
      ReadText(reader, tutorialFile, kFileSize);
    } else if (key == kw::id) {
      if (!reader.ValueIsBlock()) continue;
      CObjectId id;
      const int got = ReadObjectId(reader, id);
      if (got == -1) {
        result = -1;
        break;
      }
      if (got == 0) InitIdSpace(id);
      continue;
    } else if (key != kw::desc && key != kw::picture) {
      const u32 countryId = TagToCountryId(reader.Key().text);
      if (countryId == 0 || countryId >= kNationSlots) {
        reader.Error("ScenarioInfo : Unexpected field");
        result = -2;
        break;
      }
      if (!reader.ValueIsBlock()) continue;
      if (ReadNation(reader, countryId) == -1) {
        result = -1;
        break;
      }
      continue;
    }
    if (reader.SkipValue() != 0) {
      result = -1;
      break;
    }
  }
  if (ReceiverRegistry() == nullptr) InitIdSpace(kNullId);
  return result;
}

CListNode* CScenarioInfo::Write() {
  auto* list = new CListNode;
  list->Add(new CValuePair(kw::name, new CStringNode(name)));
  list->Add(new CValuePair(kw::tutorial, new CBoolValue(tutorial != 0)));
  list->Add(new CValuePair(kw::startyear, new CIntegerNode(startYear)));
  list->Add(new CValuePair(kw::endyear, new CIntegerNode(endYear)));
  list->Add(new CValuePair(kw::gametype, new CIntegerNode(static_cast<i32>(GameType()))));
  list->Add(new CValuePair(kw::saved, new CBoolValue(true)));
  list->Add(new CValuePair(kw::optionmode, new CIntegerNode(optionMode)));
  for (std::size_t i = 0; i < kScenarioSettingCount; ++i) {
    list->Add(new CValuePair(kSettingKeys[i], new CIntegerNode(static_cast<i32>(SettingWord(kSettingWords[i])))));
  }
  optionFile = (GameFileName() + ".cfg").substr(0, kFileSize - 1);
  list->Add(new CValuePair(kw::optionfile, new CStringNode(optionFile)));
  for (const CObjectId& id : HighestRunTimeIds()) list->Add(new CValuePair(kw::id, ObjectIdToValueNode(id)));
  for (const u32 countryId : order_) {
    CValueNode* key = ObjectIdToValueNode({IdKind::kCountry, countryId});
    list->Add(new CValuePair(key, nations_[countryId]->Write()));
  }
  return list;
}

CScenarioInfo* ScenarioInfo() { return CurrentScenarioInfo().get(); }

CScenarioInfo& ResetScenarioInfo() {
  CurrentScenarioInfo() = std::make_unique<CScenarioInfo>();
  return *CurrentScenarioInfo();
}

void DeleteScenarioInfo() { CurrentScenarioInfo().reset(); }

bool IsTutorial() {
  const CScenarioInfo* info = ScenarioInfo();
  return info != nullptr && info->tutorial != 0;
}

void InstallScenarioHeader() {
  SaveGameHooks& hooks = GetSaveGameHooks();
  hooks.readHeader = &ReadHeaderSection;
  hooks.writeHeader = &WriteHeaderSection;
  GetInterfaceStateHooks().isTutorial = &CurrentIsTutorial;
}

}  // namespace qz
