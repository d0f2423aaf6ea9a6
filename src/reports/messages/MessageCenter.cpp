#include "reports/messages/MessageCenter.h"

#include <algorithm>
#include <vector>

#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "reports/messages/MessageTypes.h"
#include "ui/screen/ScreenPartners.h"

namespace qz {
namespace {

constexpr i32 kFirstProvince = 1;
constexpr i32 kLastProvince = 1472;
constexpr i32 kCountryWindow = 22;

std::string CutTo(std::string text, std::size_t field) {
  if (text.size() > field - 1) text.resize(field - 1);
  return text;
}

std::string ArgText(const MessageArg& arg) {
  if (arg.GetKind() == TextArg::Kind::Text) return std::string(arg.Text());
  return FormatText("%d", {arg});
}

i32 LocalVictoryPoints() {
  if (const auto hook = GetMessageCenterHooks().localVictoryPoints) return hook();
  const u32 local = LocalPlayerCountryId();
  const CCountry* country = local != 0 ? GetCountry(local) : nullptr;
  return country ? static_cast<i32>(country->victoryPoints) : 0;
}

std::string LogDate() {
  if (const auto hook = GetMessageCenterHooks().dateText) return hook();
  return FormatDate(GameClockDate());
}

bool KnowsText(const std::string& key) { return std::string_view(TextDB().GetText(key)) != CTextDB::kUnknownText; }

// A place or window outside what the game has is no place or window.
i32 CheckedProvince(i32 province) { return province >= kFirstProvince && province <= kLastProvince ? province : -1; }
i32 CheckedWindow(i32 window) { return window >= 0 && window < kWindowCount ? window : -1; }

constexpr u32 kTutorialType = 1;         // "TUTORIAL"
constexpr u32 kHistoricalEventType = 6;  // "HISTEVENT"

// An event box shows its effect (part 4) in bold yellow; the tutorial's
// plain box sets its three last parts apart, and a historical event's plain
// box keeps the box's own styles.
MessagePartLook EventPartLook(u32 type, i32 extra, i32 province) {
  if (extra != -1 || province != -1) return MessagePartLook::EffectLine;
  if (type == kTutorialType) return MessagePartLook::Tutorial;
  if (type == kHistoricalEventType) return MessagePartLook::Plain;
  return MessagePartLook::EffectLine;
}

}  // namespace

std::string MessageTypeText(u32 type, const char* keyFormat) {
  const MessageTypeRecord* record = FindMessageType(type);
  if (!record) return {};
  const std::string key = CutTo(FormatText(keyFormat, {record->key}), CMessageCenter::kKeyField);
  return TextDB().GetText(key);
}

// One post: the values of each pass, and which passes run.
struct CMessageCenter::Passes {
  u32 type;
  i32 country;
  std::vector<MessageArg> logValues;
  std::vector<MessageArg> boxValues;
  bool logFilled = true;
  bool boxFilled = true;
  bool logPass = true;  // with a box, the log line comes first
  i32 province = -1;
  i32 extra = -1;
};

bool CMessageCenter::GetFormat(u32 type, std::string& format) const {
  const MessageTypeRecord* record = FindMessageType(type);
  if (!record || !record->log) return false;
  std::string text;
  if (record->box) {
    text = MessageTypeText(type, "%s_HEADER") + ";" + MessageTypeText(type, "%s_1");
    // The first empty part ends the box text.
    for (const char* part : {"%s_2", "%s_3", "%s_4", "%s_5", "%s_6"}) {
      std::string next = MessageTypeText(type, part);
      if (next.empty()) break;
      text += ";" + next;
    }
  } else {
    text = MessageTypeText(type, "%s_LOG");
  }
  ExpandMasterTitle(text);
  format = CutTo(std::move(text), kTextField);
  return true;
}

void CMessageCenter::ExpandMasterTitle(std::string& text) {
  const i32 rank = std::clamp(LocalVictoryPoints() / 100, 0, 5);
  const std::string key = "MESS_MASTERCALL" + std::to_string(rank + 1);
  std::size_t pos = 0;
  std::string address;
  while ((pos = text.find("%t", pos)) != std::string::npos) {
    if (address.empty()) address = TextDB().GetText(key);
    text.replace(pos, 2, address);
    pos += address.size();
    if (text.size() >= kTextField) break;
  }
  text = CutTo(std::move(text), kTextField);
}

int CMessageCenter::Show(u32 type, i32 country, std::string_view text, i32 province, i32 extra) {
  const MessageTypeRecord* record = FindMessageType(type);
  if (!record) return 0;
  province = CheckedProvince(province);
  extra = CheckedWindow(extra);
  if (record->box) return OpenBox(type, country, text, province, extra);
  const std::string line = CutTo(FormatText("%s : %s", {CutTo(LogDate(), kDateField), text}), kLogLineField);
  if (const auto add = GetMessageCenterHooks().addLogItem) add(line, province, extra, static_cast<i32>(type));
  return 1;
}

int CMessageCenter::OpenBox(u32 type, i32 country, std::string_view text, i32 province, i32 extra) {
  const MessageTypeRecord* record = FindMessageType(type);
  if (!record || record->boxKind == kBoxAnswer) return 0;
  MessageBoxRequest box;
  box.type = type;
  box.country = country;
  box.text = std::string(text);
  box.province = province;
  box.extra = extra;
  box.firstCaption = MessageTypeText(type, "%s_BTN1");
  box.secondCaption = MessageTypeText(type, "%s_BTN2");
  switch (record->boxKind) {
    case kBoxProvince: box.boxClass = MessageBoxClass::Province; break;
    case kBoxWindow: box.boxClass = MessageBoxClass::Window; break;
    case kBoxEvent:
      box.title = eventTitle_;
      box.body = eventText_;
      box.look = EventPartLook(type, extra, province);
      if (extra != -1) {
        box.boxClass = MessageBoxClass::Monarch;
        box.secondCaption = TextDB().GetText("NEWMON_BTN2");
      } else if (province != -1) {
        box.boxClass = MessageBoxClass::EventGoto;
        box.secondCaption = TextDB().GetText("EVENTWINDOW_GOTO");
      } else {
        box.boxClass = MessageBoxClass::Event;
      }
      break;
    default:
      if (type == 0) {
        const CCountry* ruler = GetCountry(static_cast<u32>(country));
        const std::string key = ruler ? "MONARCH" + std::to_string(ruler->GetMonarchId()) : std::string();
        if (ruler && KnowsText(key)) {
          box.boxClass = MessageBoxClass::Monarch;
          box.title = ruler->GetRulerName() ? ruler->GetRulerName() : "";
          box.body = TextDB().GetText(key);
          box.extra = kCountryWindow;
        }
      }
      break;
  }
  if (const auto open = GetMessageCenterHooks().openBox) open(box);
  return 1;
}

int CMessageCenter::FilledShow(u32 type, i32 country, const std::string& format, const MessageArg* values,
                               std::size_t count, i32 province, i32 extra) {
  if (values == nullptr) return Show(type, country, format, province, extra);
  const std::string text = CutTo(FormatText(format, std::span<const TextArg>(values, count)), kTextField);
  return Show(type, country, text, province, extra);
}

int CMessageCenter::Run(const Passes& p) {
  MessageTypeRecord* record = FindMessageType(p.type);
  if (!record) return 0;
  std::string format;
  if (record->box && p.logPass) {
    record->box = 0;
    const bool shown = GetFormat(p.type, format);
    if (shown) {
      FilledShow(p.type, p.country, format, p.logFilled ? p.logValues.data() : nullptr, p.logValues.size(),
                 p.province, p.extra);
    }
    record->box = 1;
    if (!shown) return 0;
  }
  if (!GetFormat(p.type, format)) return 0;
  const bool box = record->box != 0;
  const std::vector<MessageArg>& values = box ? p.boxValues : p.logValues;
  const bool filled = box ? p.boxFilled : p.logFilled;
  return FilledShow(p.type, p.country, format, filled ? values.data() : nullptr, values.size(), p.province, p.extra);
}

void CMessageCenter::SetEvent(const MessageArg& title, const MessageArg& text) {
  eventTitle_ = ArgText(title);
  eventText_ = ArgText(text);
}

namespace {
bool TypeHasBox(u32 type) {
  const MessageTypeRecord* record = FindMessageType(type);
  return record && record->box;
}
bool TypeIsEvent(u32 type) {
  const MessageTypeRecord* record = FindMessageType(type);
  return record && record->boxKind == kBoxEvent;
}
}  // namespace

int CMessageCenter::Post0(u32 type, i32 country) {
  return Run({type, country, {}, {}, false, false, true, -1, -1});
}

int CMessageCenter::Post0Ex(u32 type, i32 country, i32 extra) {
  return Run({type, country, {}, {}, false, false, true, -1, extra});
}

int CMessageCenter::Post1(u32 type, i32 country, MessageArg a1) {
  return Run({type, country, {}, {a1}, false, true, true, -1, -1});
}

void CMessageCenter::Post2(u32 type, i32 country, MessageArg a1, MessageArg a2) {
  // The history box repeats a box already seen: it makes no second line.
  Run({type, country, {a2}, {a1, a2}, true, true, type != 5, -1, -1});
}

int CMessageCenter::Post2At(u32 type, i32 country, MessageArg a1, MessageArg a2, i32 province) {
  return Run({type, country, {a2}, {a1, a2}, true, true, true, province, -1});
}

int CMessageCenter::Post2Ex(u32 type, i32 country, MessageArg a1, MessageArg a2, i32 extra) {
  return Run({type, country, {a2}, {a1, a2}, true, true, true, -1, extra});
}

int CMessageCenter::Post3(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3) {
  if (type == 6) {
    SetEvent(a1, a3);
    return Run({type, country, {a2, a3}, {a1, a2}, true, true, false, -1, -1});
  }
  return Run({type, country, {a2, a3}, {a1, a2, a3}, true, true, true, -1, -1});
}

int CMessageCenter::Post3At(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, i32 province) {
  if (TypeIsEvent(type)) {
    if (const auto open = GetMessageCenterHooks().openEventWindow) {
      open(ArgText(a1), ArgText(a2), ArgText(a3), CheckedProvince(province));
    }
    return 0;
  }
  // The naval and land results of the other side name the place first.
  const bool placeFirst = type == 128 || type == 130;
  std::vector<MessageArg> log = placeFirst ? std::vector<MessageArg>{a3, a2} : std::vector<MessageArg>{a2, a3};
  return Run({type, country, std::move(log), {a1, a2, a3}, true, true, true, province, -1});
}

int CMessageCenter::Post3Ex(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, i32 extra) {
  return Run({type, country, {a2, a3}, {a1, a2, a3}, true, true, true, -1, extra});
}

int CMessageCenter::Post4(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4) {
  if (TypeHasBox(type)) SetEvent(a1, a4);
  return Run({type, country, {a2, a3, a4}, {a1, a2, a3, a4}, true, true, true, -1, -1});
}

int CMessageCenter::OneEventPass(u32 type, i32 country, const MessageArg (&a)[4], i32 province, i32 extra) {
  std::string format;
  if (!GetFormat(type, format)) return 0;
  SetEvent(a[0], a[3]);
  const bool box = TypeHasBox(type);
  const std::vector<MessageArg> values = box ? std::vector<MessageArg>{a[0], a[1], a[2]} : std::vector<MessageArg>{a[1]};
  return FilledShow(type, country, format, values.data(), values.size(), province, extra);
}

int CMessageCenter::Post4At(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4,
                            i32 province) {
  if (TypeIsEvent(type)) return OneEventPass(type, country, {a1, a2, a3, a4}, province, -1);
  if (TypeHasBox(type)) SetEvent(a1, a4);
  return Run({type, country, {a2, a3, a4}, {a1, a2, a3, a4}, true, true, true, province, -1});
}

int CMessageCenter::Post4Ex(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4,
                            i32 extra) {
  if (TypeIsEvent(type)) return OneEventPass(type, country, {a1, a2, a3, a4}, -1, extra);
  return Run({type, country, {a2, a3, a4}, {a1, a2, a3, a4}, true, true, true, -1, extra});
}

int CMessageCenter::Post5(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4,
                          MessageArg a5) {
  if (TypeHasBox(type)) SetEvent(a2, a5);
  // The tutorial's line names its step and its place only.
  std::vector<MessageArg> log = type == 1 ? std::vector<MessageArg>{a2, a4} : std::vector<MessageArg>{a2, a3, a4, a5};
  return Run({type, country, std::move(log), {a1, a2, a3, a4, a5}, true, true, true, -1, -1});
}

int CMessageCenter::Post5At(u32 type, i32 country, MessageArg a1, MessageArg a2, MessageArg a3, MessageArg a4,
                            MessageArg a5, i32 province) {
  return Run({type, country, {a2, a3, a4, a5}, {a1, a2, a3, a4, a5}, true, true, true, province, -1});
}

CMessageCenter& MessageCenter() {
  static CMessageCenter center;
  return center;
}

MessageCenterHooks& GetMessageCenterHooks() {
  static MessageCenterHooks hooks;
  return hooks;
}

}  // namespace qz
