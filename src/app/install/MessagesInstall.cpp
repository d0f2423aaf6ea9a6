#include "app/install/MessagesInstall.h"


#include <memory>
#include <string>

#include "app/install/FillIfUnset.h"
#include "app/shell/ShellHooks.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "country/economy/EconomyHooks.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/object/TagTable.h"
#include "events/game/GameEventHooks.h"
#include "frontend/net/NetSession.h"
#include "game/GameStartHooks.h"
#include "military/units/Unit.h"
#include "military/units/UnitHooks.h"
#include "platform/drawables/ChatDisplay.h"
#include "reports/messages/EventWindow.h"
#include "reports/messages/MessageBoxes.h"
#include "reports/messages/MessageCenter.h"
#include "ui/screen/MainInterface.h"
#include "reports/messages/MessageLog.h"
#include "reports/messages/MessageLogKeeper.h"
#include "reports/messages/MessageProperties.h"
#include "reports/messages/MessageTypes.h"
#include "reports/messages/PauseControl.h"
#include "reports/network/PlayerLagDialog.h"
#include "core/time/GameClock.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/screen/ScreenPartners.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/map/MapConstants.h"

namespace qz {
namespace {

// The economy's message types, by the posting operation their texts take.
constexpr u32 kMissionMetType = 2;
constexpr u32 kMissionFailedType = 3;
constexpr u32 kBankruptType = 11;
constexpr u32 kCivilWarUsType = 102;
constexpr u32 kRevoltType = 113;
constexpr u32 kPiratesType = 114;
constexpr u32 kRevoltOtherType = 120;
constexpr u32 kArmyDestroyedType = 123;
constexpr u32 kNavyDestroyedType = 124;
constexpr u32 kFleetArrivesType = 125;
constexpr u32 kArmyArrivesType = 126;

void AddLogItem(std::string_view line, i32 province, i32 extra, i32 type) {
  CMessageLog* log = GetMessageLog();
  if (!log) return;
  auto item = std::make_unique<CMessageLogItem>(line);
  item->province = province;
  item->extra = extra;
  item->type = type;
  log->AddLine(std::move(item));
}

void AddPlainLine(std::string_view line) { AddLogItem(line, -1, -1, -1); }

const char* Text(const char* text) { return text ? text : ""; }

// How many values a type's log line names ("%%" is no value).
int LogValueCount(u32 type) {
  const MessageTypeRecord* record = FindMessageType(type);
  if (!record) return 0;
  const std::string_view text = TextDB().GetText(std::string(record->key) + "_LOG");
  int count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] != '%') ++count;
    ++i;
  }
  return count;
}

// The country's messages carry their texts in two values; the technology
// levels name the window they open by their category. A type whose log line
// names both values (the diplomatic news of others: "%s makes peace with
// %s.") takes them after its title's value, as the three-value posting
// fills the box with all three and the log with the last two; the title's
// value is the master title's, which the country does not give. A mission
// met or failed names the mission and its points, and its box opens the
// window the category names.
void PostGameMessage(u32 type, u32 category, u32 countryId, const char* first, const char* second) {
  const i32 country = static_cast<i32>(countryId);
  CMessageCenter& center = MessageCenter();
  if (type == kMissionMetType || type == kMissionFailedType) {
    center.Post3Ex(type, country, "", Text(first), Text(second), static_cast<i32>(category));
  } else if (type >= 25 && type <= 28) {
    center.Post3Ex(type, country, Text(first), Text(first), Text(second), static_cast<i32>(category));
  } else if (type == kBankruptType || type == kCivilWarUsType) {
    center.Post1(type, country, Text(first));
  } else if (LogValueCount(type) == 2) {
    center.Post3(type, country, "", Text(first), Text(second));
  } else {
    center.Post2(type, country, Text(first), Text(second));
  }
}

void PostWindowMessage(u32 type, u32 countryId, const char* first, const char* second, u32 window) {
  MessageCenter().Post2Ex(type, static_cast<i32>(countryId), Text(first), Text(second), static_cast<i32>(window));
}

// A revolt abroad names whom the rebels rose against: the country's name
// heads the box and ends the line after the province's. A revolt at home,
// pirates off the coast and a unit wiped out give the box an empty subject:
// the province is named in the line.
void PostNamedProvinceMessage(u32 type, u32 countryId, const char* name, u32 province) {
  const i32 country = static_cast<i32>(countryId);
  if (type == kRevoltOtherType) {
    const char* against = Text(UiCountryName(country));
    MessageCenter().Post3At(type, country, against, Text(name), against, static_cast<i32>(province));
    return;
  }
  const bool noSubject = type == kRevoltType || type == kPiratesType || type == kArmyDestroyedType ||
                         type == kNavyDestroyedType;
  MessageCenter().Post2At(type, country, noSubject ? "" : Text(name), Text(name), static_cast<i32>(province));
}

void PostProvinceMessage(int type, u32 provinceId) {
  if (!IsMapProvince(provinceId)) return;
  const char* name = GetProvince(provinceId).GetName();
  MessageCenter().Post2At(static_cast<u32>(type), static_cast<i32>(LocalPlayerCountryId()), Text(name), Text(name),
                          static_cast<i32>(provinceId));
}

void PostArrival(CUnit& unit, u32 provinceId) {
  if (!IsMapProvince(provinceId)) return;
  const u32 type = unit.IsNaval() ? kFleetArrivesType : kArmyArrivesType;
  const char* name = Text(unit.GetName());
  MessageCenter().Post3At(type, static_cast<i32>(unit.GetOwnerId()), name, name,
                          Text(GetProvince(provinceId).GetName()), static_cast<i32>(provinceId));
}

// The side bar's dialogs own the box once it is made.
void ShowTextBox(const char* text, i32 lifetime) {
  if (!GetUiHooks().addWindow || !text) return;
  new CTextBox(text, lifetime);
}

void InstallMessageHooks() {
  EconomyHooks& economy = GetEconomyHooks();
  FillIfUnset(economy.postGameMessage, &PostGameMessage);
  FillIfUnset(economy.postWindowMessage, &PostWindowMessage);
  FillIfUnset(economy.postProvinceMessage, &PostNamedProvinceMessage);
  FillIfUnset(economy.showTextBox, &ShowTextBox);
  FillIfUnset(GetProvinceServices().postProvinceMessage, &PostProvinceMessage);
  FillIfUnset(GetUnitHooks().postArrivalMessage, &PostArrival);
  FillIfUnset(GetChatHooks().addToMessageLog, &AddPlainLine);
  // A game event's line "name: description" of the given message type.
  FillIfUnset(GetGameEventHooks().addLogLine,
              [](const char* line, i32 type) { AddLogItem(Text(line), -1, -1, type); });
}

void InstallLogSlots() {
  MessageLogSlots& slots = GetMessageLogSlots();
  FillIfUnset(slots.handleEvent, [](CQZEvent& event) {
    CMessageLog* log = GetMessageLog();
    return log ? log->HandleEvent(event) : kNotConsumed;
  });
  FillIfUnset(slots.addLine, [](const char* text) { AddPlainLine(Text(text)); });
  FillIfUnset(slots.resetInputMode, [] {
    if (CMessageLog* log = GetMessageLog()) log->RestoreAfterChat();
  });
  FillIfUnset(slots.draw, [] {
    if (CMessageLog* log = GetMessageLog()) log->Draw();
  });
  FillIfUnset(slots.hideForChat, [] {
    if (CMessageLog* log = GetMessageLog()) log->HideForChat();
  });
}

bool TypeAsksPause(u32 type) {
  const MessageTypeRecord* record = FindMessageType(type);
  return record && record->pause != 0;
}

void InstallPauseSlots() {
  PauseControlSlots& slots = GetPauseControlSlots();
  FillIfUnset(slots.handleEvent, [](CQZEvent& event) {
    CPauseControl* pause = GetPauseControl();
    return pause ? pause->HandleEvent(event) : kNotConsumed;
  });
  FillIfUnset(slots.draw, [] {
    if (const CPauseControl* pause = GetPauseControl()) pause->Draw();
  });
  // A waiting player lag dialog holds game time as a pause does.
  FillIfUnset(GetClockHooks().isPaused, [] {
    const CPauseControl* pause = GetPauseControl();
    return (pause && pause->IsPaused()) || PlayerLagHoldsTime();
  });
  UiHooks& ui = GetUiHooks();
  FillIfUnset(ui.messagePausesAllowed, [] { return GetPauseControl() != nullptr; });
  FillIfUnset(ui.typeAsksPause, &TypeAsksPause);
  FillIfUnset(ui.isMessagePaused, [] {
    const CPauseControl* pause = GetPauseControl();
    return pause && pause->IsMessagePaused();
  });
  FillIfUnset(ui.pauseForMessage, [] {
    if (CPauseControl* pause = GetPauseControl()) pause->PauseForMessage();
  });
  FillIfUnset(ui.resumeFromMessage, [] {
    if (CPauseControl* pause = GetPauseControl()) pause->ResumeFromMessage();
  });
}

// The posting operations as the earlier areas reach them.
void InstallPostSlots() {
  MessageSlots& slots = GetMessageSlots();
  FillIfUnset(slots.post0, [](u32 t, i32 c) { return MessageCenter().Post0(t, c); });
  FillIfUnset(slots.post0Ex, [](u32 t, i32 c, i32 e) { return MessageCenter().Post0Ex(t, c, e); });
  FillIfUnset(slots.post1, [](u32 t, i32 c, TextArg a1) { return MessageCenter().Post1(t, c, a1); });
  FillIfUnset(slots.post2, [](u32 t, i32 c, TextArg a1, TextArg a2) { MessageCenter().Post2(t, c, a1, a2); });
  FillIfUnset(slots.post2At,
              [](u32 t, i32 c, TextArg a1, TextArg a2, i32 p) { return MessageCenter().Post2At(t, c, a1, a2, p); });
  FillIfUnset(slots.post2Ex,
              [](u32 t, i32 c, TextArg a1, TextArg a2, i32 e) { return MessageCenter().Post2Ex(t, c, a1, a2, e); });
  FillIfUnset(slots.post3, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3) {
    return MessageCenter().Post3(t, c, a1, a2, a3);
  });
  FillIfUnset(slots.post3At, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3, i32 p) {
    return MessageCenter().Post3At(t, c, a1, a2, a3, p);
  });
  FillIfUnset(slots.post3Ex, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3, i32 e) {
    return MessageCenter().Post3Ex(t, c, a1, a2, a3, e);
  });
  FillIfUnset(slots.post4, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3, TextArg a4) {
    return MessageCenter().Post4(t, c, a1, a2, a3, a4);
  });
  FillIfUnset(slots.post4At, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3, TextArg a4, i32 p) {
    return MessageCenter().Post4At(t, c, a1, a2, a3, a4, p);
  });
  FillIfUnset(slots.post4Ex, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3, TextArg a4, i32 e) {
    return MessageCenter().Post4Ex(t, c, a1, a2, a3, a4, e);
  });
  FillIfUnset(slots.post5, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3, TextArg a4, TextArg a5) {
    return MessageCenter().Post5(t, c, a1, a2, a3, a4, a5);
  });
  FillIfUnset(slots.post5At, [](u32 t, i32 c, TextArg a1, TextArg a2, TextArg a3, TextArg a4, TextArg a5, i32 p) {
    return MessageCenter().Post5At(t, c, a1, a2, a3, a4, a5, p);
  });
  FillIfUnset(slots.showsAnswerBox, &MessageShowsAnswerBox);
  FillIfUnset(slots.expandMasterTitle, &CMessageCenter::ExpandMasterTitle);
  FillIfUnset(slots.openProperties, [](i32 type, i32 px, i32 py) { OpenMessageProperties(type, px, py); });
}

}  // namespace

void InstallMessages() {
  SettingsHooks& settings = GetSettingsHooks();
  FillIfUnset(settings.applyToGame, [](const SettingsRecord& record) { LoadMessageSettings(record); });
  FillIfUnset(settings.collectFromGame, [](SettingsRecord& record) { StoreMessageSettings(record); });
  GameStartHooks& start = GetGameStartHooks();
  // The log and the pause belong to one game: both start with it and go
  // at shut-down.
  if (!start.createMessageLog) start.createMessageLog = [] {
    CreateMessageLog();
    CreatePauseControl();
  };
  FillIfUnset(start.keepMessageLog, &KeepMessageLogFor);
  FillIfUnset(start.restoreMessageLog, &RestoreMessageLogFor);
  if (!start.closeMessageBoxes) start.closeMessageBoxes = &CloseAllMessageBoxes;
  ShutDownHooks& end = GetShutDownHooks();
  if (!end.deleteMessageLog) end.deleteMessageLog = [] {
    DeletePauseControl();
    DeleteMessageLog();
  };
  MessageCenterHooks& center = GetMessageCenterHooks();
  FillIfUnset(center.addLogItem, &AddLogItem);
  FillIfUnset(center.openBox, [](const MessageBoxRequest& request) { OpenMessageBox(request); });
  FillIfUnset(center.openEventWindow,
              [](std::string_view title, std::string_view text, std::string_view detail, i32 province) {
                OpenEventWindow(title, text, detail, province);
              });
  FillIfUnset(GetMessageLogHooks().openProperties,
              [](i32 type, i32 px, i32 py) { OpenMessageProperties(type, px, py); });
  // The boxes show the country's shields beside their ornaments.
  UiHooks& ui = GetUiHooks();
  FillIfUnset(ui.shieldFileName, [](i32 country) { return std::string(GetShieldFileName(static_cast<u32>(country))); });
  FillIfUnset(ui.smallShieldFileName,
              [](i32 country) { return std::string(GetSmallShieldFileName(static_cast<u32>(country))); });
  // The boxes' lists, the chat's player buttons and the leaving player's
  // line name countries by their display names.
  FillIfUnset(ui.countryName, [](i32 country) -> const char* {
    if (country <= 0 || country >= static_cast<i32>(kCountrySlots)) return nullptr;
    return CountryDisplayName(static_cast<u32>(country));
  });
  // A client whose host has gone is asked whether to leave: the first
  // button ends the game on this machine, the second waits on.
  FillIfUnset(GetNetSessionHooks().openHostDropBox, [] { OpenQuestionBox("HOST_DROP_MSG_CLIENT", 0); });
  FillIfUnset(GetMessageBoxHooks().chatLineOpen, [] {
    const CMainInterface* main = CurrentPlayerInterface();
    return main && main->chatEntry != nullptr;
  });
  InstallMessageHooks();
  InstallPostSlots();
  InstallLogSlots();
  InstallPauseSlots();
}

}  // namespace qz
