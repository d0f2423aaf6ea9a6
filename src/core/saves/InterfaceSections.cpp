#include "core/saves/InterfaceSections.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "core/objects/ObjectIdText.h"

namespace qz {
namespace {

CPoint ClampPoint(const CPoint& p, i32 width, i32 height) {
  return {std::clamp(p.x, 0, width - 1), std::clamp(p.y, 0, height - 1)};
}

int ReadPoint(CStatementReader& reader, CPoint& point, i32 width, i32 height) {
  if (!reader.ValueIsBlock()) {
    reader.Error("No left curly");
    return 0;
  }
  CPoint read = point;
  const int result = read.Read(reader);
  point = ClampPoint(read, width, height);
  return result;
}

void ReadNumber(CStatementReader& reader, i32& field, i32 low, i32 high) {
  if (reader.ValueId() == tok::kNumber) field = std::clamp(TextToInt(reader.Value().text), low, high);
}

void ReadMerchant(CStatementReader& reader, CInterfaceState& state) {
  if (reader.ValueId() == kw::yes) {
    state.merchant = 1;
  } else if (reader.ValueId() != kw::no) {
    reader.Error("Illegal Argument");
  }
}

// A block of "id = { type = k id = n }" statements: the ids of objects that
// still exist join the group.
int ReadControlGroup(CStatementReader& reader, std::vector<CObjectId>& group) {
  for (;;) {
    const int next = reader.ReadStatementInBlock();
    if (next != 1) return next;
    if (reader.KeyId() != kw::id) {
      reader.Error("not id field in unitlist");
      if (reader.SkipValue() != 0) return -1;
      continue;
    }
    if (!reader.ValueIsBlock()) continue;
    CObjectId id;
    const int result = ReadObjectId(reader, id);
    if (result == -1) return -1;
    if (result == 0 && FindObjectById(id) != nullptr && group.size() < kMaxControlGroupSize) group.push_back(id);
  }
}

// A block of numbers, one per button: a number above 0 presses the button.
template <std::size_t N>
int ReadButtons(CStatementReader& reader, std::array<u8, N>& buttons) {
  CPtrList numbers;
  const int result = reader.ReadIntList(numbers);
  std::size_t index = 0;
  for (CListCell* cell = numbers.GetFirst(); cell != nullptr && index < N; cell = cell->next, ++index) {
    if (ListValueToInt(cell->value) > 0) buttons[index] = 1;
  }
  return result;
}

// "popup = { 2 12345 0 1 4712 9 3 }": one waiting pop-up's numbers; a list
// that is too long, or one past the limit of pop-ups, is left out.
int ReadPopup(CStatementReader& reader, CInterfaceState& state) {
  CPtrList numbers;
  const int result = reader.ReadIntList(numbers);
  if (result != 0) return result;
  std::vector<i32> words;
  for (CListCell* cell = numbers.GetFirst(); cell != nullptr; cell = cell->next) {
    if (words.size() == kMaxPopupWords) return 0;
    words.push_back(ListValueToInt(cell->value));
  }
  if (state.answerPopups.size() < kMaxSavedPopupRecords) state.answerPopups.push_back(std::move(words));
  return 0;
}

// One statement of the section: 0 go on, -1 end of input, -2 stop.
int ReadInterfaceStatement(CStatementReader& reader, CInterfaceState& state) {
  const u32 key = reader.KeyId();
  if (key >= kw::group1 && key <= kw::group0) {
    if (!reader.ValueIsBlock()) {
      reader.Error("No left curly");
      return 0;
    }
    return ReadControlGroup(reader, state.controlGroups[key - kw::group1]);
  }
  switch (key) {
    case kw::mouse: return ReadPoint(reader, state.mouse, kSavedScreenWidth, kSavedScreenHeight);
    case kw::map: return ReadPoint(reader, state.map, kSavedMapWidth, kSavedMapHeight);
    case kw::mapmode: ReadNumber(reader, state.mapMode, 0, kLastMapMode); break;
    case kw::zoom: ReadNumber(reader, state.zoom, 0, kLastZoom); break;
    case kw::merchant: ReadMerchant(reader, state); break;
    case kw::tutorial: ReadNumber(reader, state.tutorialStep, 0, std::numeric_limits<i32>::max()); break;
    case kw::religion:
      if (reader.ValueIsBlock()) return ReadButtons(reader, state.religionButtons);
      break;
    case kw::treasury:
      if (reader.ValueIsBlock()) return ReadButtons(reader, state.treasuryButtons);
      break;
    default:
      if (std::string_view(reader.Key().text) == kPopupKey) {
        if (reader.ValueIsBlock()) return ReadPopup(reader, state);
        break;
      }
      reader.Error("unknown interface data");
      return -2;
  }
  return reader.SkipValue();
}

CListNode* ButtonsToList(const u8* buttons, int count) {
  CListNode* list = new CListNode;
  for (int i = 0; i < count; ++i) list->Add(new CIntegerNode(buttons[i] ? 1 : 0));
  return list;
}

}  // namespace

CInterfaceState& InterfaceState() {
  static CInterfaceState state;
  return state;
}

InterfaceStateHooks& GetInterfaceStateHooks() {
  static InterfaceStateHooks hooks;
  return hooks;
}

int ReadInterfaceState(CStatementReader& reader) {
  CInterfaceState& state = InterfaceState();
  const InterfaceStateHooks& hooks = GetInterfaceStateHooks();
  // The section changes the live values: start from them, not from what
  // the record held at the last save or load, or the control groups of
  // that time would come back in front of the ones read.
  if (hooks.collect) hooks.collect(state);
  // The pop-ups are the file's alone.
  state.answerPopups.clear();
  int result = 0;
  for (;;) {
    result = reader.ReadStatementInBlock();
    if (result != 1) break;
    result = ReadInterfaceStatement(reader, state);
    if (result != 0) break;
  }
  if (hooks.apply) hooks.apply(state);
  return result;
}

CListNode* WriteInterfaceState() {
  const InterfaceStateHooks& hooks = GetInterfaceStateHooks();
  CInterfaceState& state = InterfaceState();
  if (hooks.collect) hooks.collect(state);
  CListNode* section = new CListNode;
  section->Add(new CValuePair(kw::mouse, state.mouse.ToValueNode()));
  section->Add(new CValuePair(kw::map, state.map.ToValueNode()));
  section->Add(new CValuePair(kw::mapmode, new CIntegerNode(state.mapMode)));
  section->Add(new CValuePair(kw::zoom, new CIntegerNode(state.zoom)));
  section->Add(new CValuePair(kw::merchant, new CBoolValue(state.merchant != 0)));
  if (hooks.isTutorial && hooks.isTutorial()) {
    section->Add(new CValuePair(kw::tutorial, new CIntegerNode(state.tutorialStep)));
  }
  for (int index = 0; index < kControlGroupCount; ++index) {
    CListNode* group = new CListNode;
    for (const CObjectId& id : state.controlGroups[index]) group->Add(new CValuePair(kw::id, ObjectIdToValueNode(id)));
    section->Add(new CValuePair(kw::group1 + static_cast<u32>(index), group));
  }
  section->Add(new CValuePair(kw::religion, ButtonsToList(state.religionButtons.data(), kReligionButtonCount)));
  section->Add(new CValuePair(kw::treasury, ButtonsToList(state.treasuryButtons.data(), kTreasuryButtonCount)));
  for (const std::vector<i32>& popup : state.answerPopups) {
    CListNode* words = new CListNode;
    for (const i32 word : popup) words->Add(new CIntegerNode(word));
    section->Add(new CValuePair(new CIdentifierNode(kPopupKey), words));
  }
  return section;
}

}  // namespace qz
