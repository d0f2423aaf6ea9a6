#include "reports/messages/MessageTypes.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace qz {
namespace {

constexpr const char* kMessageTypeKeys[kMessageTypeCount] = {
    "NEWMON", "TUTORIAL", "MISSUCC", "MISSFAIL", "RANEVENT", "RANEVENTHIST", "HISTEVENT", "MISSNEW",
    "NEWMONOTHER", "MISSUCCOTHER", "LOANOUT", "BANKRUPT", "AUTOLOAN", "MANULOAN", "MANUFINISH", "MANUFAILED",
    "STABDROP", "STABINCREASE", "TEDROP", "PEDROP", "MERCSEND", "MERCSUCC", "MERCFAIL", "MERCLOSS",
    "MERCOLOSS", "LTINCREASE", "NTINCREASE", "INFRATINCREASE", "TRADETINCREASE", "TRADEREFUSAL", "TRADEALLOW",
    "OWNTRADEREFUSAL", "OWNTRADEALLOW", "COTMOVE", "NEWCOT", "MONOPOLY", "MONOPOLYOTHER", "BANKRUPTOTHER",
    "STABINCREASEOTHER", "DECLWAR", "PEACEPROP", "PEACEACCEPT", "PEACEREJECT", "LOANSPROP", "LOANSREPAY",
    "LOANSNOREPAY", "GIFTREC", "GIFTTOOTHER", "LOANSACCEPT", "LOANSREJECT", "ROYMARPROP", "ROYMARACCEPT",
    "MOYMARREJECT", "MILALLPROP", "MILALLACCEPT", "MILALLREJECT", "MILALLINVPROP", "MILALLINVACCEPT",
    "MILALLINVREJECT", "MILALLJOINPROP", "MILALLBAN", "CALLALLIES", "MILALLHONORWISH", "WPINVITPROP",
    "WPINVITACCEPT", "WPINVITREJECT", "VASALLACCEPT", "VASALLREJECT", "ANNEXACCEPT", "ANNEXREJECT",
    "MILALLEXPIRY", "DYNALLEXPIRY", "DECLWAROTHERALLY", "PEACEACCEPTOTHERALLY", "ANNEXACCEPTOTHER",
    "VASALLACCEPTOTHER", "MILLALLJOINREJECTOTHER", "MILALLLEAVE", "MILLALLINVACCEPTOTHER",
    "MILALLJOINACCEPTOTHER", "MILALLBANOTHER", "MILLALLINVDECLINEOTHER", "MILALLDISHONOROTHER",
    "ROYMARACCEPTOTHER", "DECLWAROTHER", "PEACEACCEPTOTHER", "JOINWAROTHER", "SHAREEXPLORE", "MILALLDISHONOR",
    "WEMILALLDISHONOR", "MILALLBREAK", "ROYMARBREAK", "VASALLBREAK", "DECLSHAREXPLO", "ACCPSHAREXPLO",
    "RELCHANGE", "WHITEPEACEUS", "WHITEPEACEOTHER", "NEWNATION", "EMPEROR", "BROKENUS", "BROKENOTHER",
    "CWARUS", "CWAROTHER", "LEADERDIES", "LEADERNEW", "PROVOWNOCC", "LBLOSS", "LBWIN", "NBLOSS", "NBWIN",
    "SBWIN", "LIBPROV", "REVOLT", "PIRATES", "NATIVES", "NATIVESKILL", "COLONYDIE", "TPOSTBURN",
    "LIBPROVOTHERALLY", "REVOLTOTHER", "SBWINOTHER", "LBWINOTHER", "ARMYDESTROY", "NAVYDESTROY",
    "FLEETARRIVE", "ARMYARRIVE", "WESNCOM", "THEYSNCOM", "WESLCOM", "THEYSLCOM", "WESSIEGE", "THEYSSIEGE",
    "OTHERRELIGION", "WERELIGION", "COLNEWSUCCESS", "COLEXPANDSUCCESS", "COLFAIL", "COLFAILBUSY",
    "TPNEWSUCCESS", "TPEXPANDSUCCESS", "TPFAIL", "TPFAILEST", "TPFAILBUSY", "EXPLORE", "EXPLOREOTHER",
    "PROMOTED", "DEMOTED", "EXPLORESPEC", "EXPLORESTEAL", "NEWCOUNTRY",
};

// Inclusive id ranges; a single id is {n, n}.
using TypeRanges = std::initializer_list<std::pair<u32, u32>>;

bool InRanges(u32 id, TypeRanges ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [id](const auto& r) { return id >= r.first && id <= r.second; });
}

u32 BoxKindOf(u32 id) {
  if (InRanges(id, {{14, 15}, {20, 24}, {29, 36}, {38, 39}, {41, 42}, {51, 52}, {57, 57}, {66, 69}, {74, 75},
                    {78, 86}, {105, 132}, {135, 145}, {148, 148}, {150, 150}})) {
    return kBoxProvince;
  }
  if (InRanges(id, {{2, 3}, {7, 7}, {16, 19}, {25, 28}})) return kBoxWindow;
  if (InRanges(id, {{1, 1}, {4, 4}, {6, 6}})) return kBoxEvent;
  if (InRanges(id, {{10, 10}, {40, 40}, {43, 43}, {50, 50}, {53, 53}, {56, 56}, {59, 59}, {61, 63}, {87, 87}})) {
    return kBoxAnswer;
  }
  return kBoxInformation;
}

int DefaultModeOf(u32 id) {
  if (InRanges(id, {{15, 19}, {37, 38}, {74, 83}, {119, 122}, {144, 145}})) return kModeHidden;
  if (InRanges(id, {{8, 10}, {14, 14}, {21, 22}, {29, 32}, {35, 36}, {40, 40}, {43, 45}, {47, 59}, {61, 73},
                    {84, 92}, {104, 112}, {135, 143}})) {
    return kModeLog;
  }
  if (id == 20) return kModeBoxPause;
  return kModeBox;
}

const char* GroupOf(u32 id) {
  if (InRanges(id, {{0, 0}, {4, 6}, {8, 8}, {16, 17}, {19, 28}, {38, 38}, {133, 133}, {146, 147}})) return "mon";
  if (InRanges(id, {{1, 3}, {7, 7}, {9, 9}})) return "mis";
  if (InRanges(id, {{10, 13}})) return "fin";
  if (InRanges(id, {{14, 15}, {18, 18}, {29, 37}})) return "tra";
  if (InRanges(id, {{39, 103}, {134, 134}})) return "dip";
  if (InRanges(id, {{104, 132}, {149, 149}})) return "mil";
  return "col";
}

MessageTypeRecord MakeRecord(u32 id) {
  MessageTypeRecord record{};
  record.id = id;
  record.boxKind = BoxKindOf(id);
  record.group = GroupOf(id);
  record.key = kMessageTypeKeys[id];
  // A hidden type starts with its box flag clear; hiding keeps whatever
  // box flag the player had set.
  const int mode = DefaultModeOf(id);
  record.defaultLog = mode == kModeHidden ? 0 : 1;
  record.defaultBox = mode == kModeBox || mode == kModeBoxPause ? 1 : 0;
  record.defaultPause = mode == kModeBoxPause ? 1 : 0;
  ApplyMessageDefaults(record);
  SaveMessageFlags(record);
  return record;
}

MessageTypeArray MakeTable() {
  MessageTypeArray table{};
  for (u32 id = 0; id < kMessageTypeLimit; ++id) table[id] = MakeRecord(id);
  return table;
}

u8 AsFlag(u8 byte) { return byte != 0 ? 1 : 0; }

}  // namespace

MessageTypeArray& MessageTypeTable() {
  static MessageTypeArray table = MakeTable();
  return table;
}

MessageTypeRecord* FindMessageType(u32 type) {
  if (type >= kMessageTypeLimit) return nullptr;
  return &MessageTypeTable()[type];
}

void ResetMessageTypeTable() { MessageTypeTable() = MakeTable(); }

int ReadMessageMode(const MessageTypeRecord& record) {
  if (!record.log) return kModeHidden;
  if (record.pause) return kModeBoxPause;
  if (!record.box) return kModeLog;
  return kModeBox;
}

void ApplyMessageMode(MessageTypeRecord& record, int mode) {
  switch (mode) {
    case kModeHidden: record.log = 0; record.pause = 0; break;
    case kModeLog: record.log = 1; record.box = 0; record.pause = 0; break;
    case kModeBox: record.log = 1; record.box = 1; record.pause = 0; break;
    case kModeBoxPause: record.log = 1; record.box = 1; record.pause = 1; break;
    default: break;
  }
}

void SaveMessageFlags(MessageTypeRecord& record) {
  record.savedBox = record.box;
  record.savedLog = record.log;
  record.savedPause = record.pause;
}

void RestoreMessageFlags(MessageTypeRecord& record) {
  record.box = record.savedBox;
  record.log = record.savedLog;
  record.pause = record.savedPause;
}

void ApplyMessageDefaults(MessageTypeRecord& record) {
  record.box = record.defaultBox;
  record.log = record.defaultLog;
  record.pause = record.defaultPause;
}

void LoadMessageSettings(const SettingsRecord& settings) {
  for (MessageTypeRecord& record : MessageTypeTable()) {
    record.log = AsFlag(settings.messageSettings[0][record.id]);
    record.box = AsFlag(settings.messageSettings[1][record.id]);
    record.pause = AsFlag(settings.messageSettings[2][record.id]);
  }
}

void StoreMessageSettings(SettingsRecord& settings) {
  for (const MessageTypeRecord& record : MessageTypeTable()) {
    settings.messageSettings[0][record.id] = record.log;
    settings.messageSettings[1][record.id] = record.box;
    settings.messageSettings[2][record.id] = record.pause;
  }
}

bool MessageShowsAnswerBox(u32 type) {
  const MessageTypeRecord* record = FindMessageType(type);
  return record && record->boxKind == kBoxAnswer && record->box != 0;
}

namespace {

using LayoutArray = std::array<MessageSettingsLayoutRow, kMessageSettingsRows + 1>;

struct LayoutWriter {
  LayoutArray rows{};
  std::size_t next = 0;

  void Header(const char* key) {
    rows[next++] = {kMessageTypeLimit, MessageSettingsLayoutRow::kHeader, key, "gfx\\fonts\\garamond14bold.bmp"};
  }
  void Type(u32 id) { rows[next++] = {id, MessageSettingsLayoutRow::kMessage, nullptr, nullptr}; }
  void Types(u32 first, u32 last) {
    for (u32 id = first; id <= last; ++id) Type(id);
  }
};

LayoutArray MakeLayout() {
  LayoutWriter w;
  w.Header("HEADER_MISSIONS_AND_MONARCHS");
  for (u32 id : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 146u, 147u, 133u, 134u}) w.Type(id);
  w.Header("HEADER_ECONOMICAL");
  w.Types(10, 38);
  w.Header("HEADER_DIPLOMATIC");
  w.Types(39, 103);
  w.Header("HEADER_BATTLES_AND_MILITARY");
  w.Types(104, 134);
  w.Header("HEADER_COLONIZATION_AND_EXPLORATION");
  w.Types(135, 145);
  for (u32 id : {148u, 149u, 150u}) w.Type(id);
  w.rows[w.next] = {0, MessageSettingsLayoutRow::kEnd, nullptr, nullptr};
  return w.rows;
}

}  // namespace

const std::array<MessageSettingsLayoutRow, kMessageSettingsRows + 1>& MessageSettingsLayout() {
  static const LayoutArray layout = MakeLayout();
  return layout;
}

}  // namespace qz
