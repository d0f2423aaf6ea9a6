// The earlier areas' message slots lead to the message output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/install/MessagesInstall.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "country/economy/EconomyHooks.h"
#include "country/object/MessageSlots.h"
#include "country/object/TagTable.h"
#include "reports/messages/MessageCenter.h"
#include "reports/messages/MessageTypes.h"
#include "support/HookTables.h"
#include "support/TestSupport.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

struct SlotLine {
  std::string text;
  i32 province;
  i32 type;
};
std::vector<SlotLine> gSlotLines;

TEST(MessageSlots, PostsReachTheMessageOutput) {
  // InstallMessages fills the pause, clock and interface tables too, which
  // the shell tests after this one would find filled.
  const test::SavedHookTables hookTables;
  const MessageSlots savedSlots = GetMessageSlots();
  const MessageCenterHooks savedCenter = GetMessageCenterHooks();
  GetMessageSlots() = {};
  GetMessageCenterHooks() = {};
  GetMessageCenterHooks().addLogItem = [](std::string_view line, i32 province, i32, i32 type) {
    gSlotLines.push_back({std::string(line), province, type});
  };
  GetMessageCenterHooks().dateText = [] { return std::string("1 May 1500"); };
  ResetMessageTypeTable();
  gSlotLines.clear();
  InstallMessages();
  const MessageSlots& slots = GetMessageSlots();
  ASSERT_NE(slots.post2At, nullptr);
  // MERCSUCC shows in the log only.
  EXPECT_EQ(slots.post2At(21, 1, "Lisboa", "Lisboa", 220), 1);
  ASSERT_EQ(gSlotLines.size(), 1u);
  EXPECT_EQ(gSlotLines[0].province, 220);
  EXPECT_EQ(gSlotLines[0].type, 21);
  EXPECT_EQ(gSlotLines[0].text.rfind("1 May 1500 : ", 0), 0u);
  // An offer shows as a tab by default, as a box once its box is set.
  EXPECT_FALSE(slots.showsAnswerBox(10));
  ApplyMessageMode(*FindMessageType(10), kModeBox);
  EXPECT_TRUE(slots.showsAnswerBox(10));
  EXPECT_FALSE(slots.showsAnswerBox(11));
  for (auto post : {slots.post0 != nullptr, slots.post0Ex != nullptr, slots.post1 != nullptr,
                    slots.post2 != nullptr, slots.post2Ex != nullptr, slots.post3 != nullptr,
                    slots.post3At != nullptr, slots.post3Ex != nullptr, slots.post4 != nullptr,
                    slots.post4At != nullptr, slots.post4Ex != nullptr, slots.post5 != nullptr,
                    slots.post5At != nullptr, slots.expandMasterTitle != nullptr, slots.openProperties != nullptr}) {
    EXPECT_TRUE(post);
  }
  GetMessageSlots() = savedSlots;
  GetMessageCenterHooks() = savedCenter;
  ResetMessageTypeTable();
}


// The country's two texts of a piece of news whose log line names both
// ("Peace for %s with %s.") both reach the line, in their order.
TEST(MessageSlots, TheNewsOfOthersNamesBothSidesInItsLogLine) {
  const test::SavedHookTables hookTables;
  const MessageCenterHooks savedCenter = GetMessageCenterHooks();
  const EconomyHooks savedEconomy = GetEconomyHooks();
  const auto previousRoot = DataRoot();
  SetDataRoot(test::TestDataDir());
  TextDB().Load(0);
  GetMessageCenterHooks() = {};
  GetEconomyHooks() = {};
  GetMessageCenterHooks().addLogItem = [](std::string_view line, i32 province, i32, i32 type) {
    gSlotLines.push_back({std::string(line), province, type});
  };
  GetMessageCenterHooks().dateText = [] { return std::string("1 January 1492"); };
  ResetMessageTypeTable();
  gSlotLines.clear();
  InstallMessages();
  ASSERT_NE(GetEconomyHooks().postGameMessage, nullptr);
  GetEconomyHooks().postGameMessage(97, 0, 1, "Spain and Aragon", "Granada");
  ASSERT_EQ(gSlotLines.size(), 1u);
  EXPECT_EQ(gSlotLines[0].text, "1 January 1492 : Peace for Spain and Aragon with Granada.");
  GetMessageCenterHooks() = savedCenter;
  GetEconomyHooks() = savedEconomy;
  ResetMessageTypeTable();
  SetDataRoot(previousRoot);
}

// A revolt in another country's province names that country.
TEST(MessageSlots, ARevoltAbroadNamesWhomTheRebelsRoseAgainst) {
  const test::SavedHookTables hookTables;
  const MessageCenterHooks savedCenter = GetMessageCenterHooks();
  const EconomyHooks savedEconomy = GetEconomyHooks();
  const UiHooks savedUi = GetUiHooks();
  const auto previousRoot = DataRoot();
  SetDataRoot(test::TestDataDir());
  TextDB().Load(0);
  GetMessageCenterHooks() = {};
  GetEconomyHooks() = {};
  GetUiHooks().countryName = [](i32 country) { return country == 4 ? "Portugal" : "?"; };
  GetMessageCenterHooks().addLogItem = [](std::string_view line, i32 province, i32, i32 type) {
    gSlotLines.push_back({std::string(line), province, type});
  };
  GetMessageCenterHooks().dateText = [] { return std::string("1 February 1492"); };
  ResetMessageTypeTable();
  gSlotLines.clear();
  InstallMessages();
  ASSERT_NE(GetEconomyHooks().postProvinceMessage, nullptr);
  ApplyMessageMode(*FindMessageType(120), kModeLog);
  GetEconomyHooks().postProvinceMessage(120, 4, "Minho", 210);
  ASSERT_EQ(gSlotLines.size(), 1u);
  EXPECT_EQ(gSlotLines[0].text, "1 February 1492 : Rebels have risen in Minho against Portugal.");
  EXPECT_EQ(gSlotLines[0].province, 210);
  EXPECT_EQ(gSlotLines[0].type, 120);
  GetMessageCenterHooks() = savedCenter;
  GetEconomyHooks() = savedEconomy;
  GetUiHooks() = savedUi;
  ResetMessageTypeTable();
  SetDataRoot(previousRoot);
}

// A unit wiped out, a revolt at home and pirates off the coast give the box
// an empty subject: its header stands alone and the line names the province.
TEST(MessageSlots, AWipedOutArmyGivesTheBoxAnEmptySubject) {
  const test::SavedHookTables hookTables;
  const MessageCenterHooks savedCenter = GetMessageCenterHooks();
  const EconomyHooks savedEconomy = GetEconomyHooks();
  const auto previousRoot = DataRoot();
  SetDataRoot(test::TestDataDir());
  TextDB().Load(0);
  GetMessageCenterHooks() = {};
  GetEconomyHooks() = {};
  static std::vector<std::string> boxes;
  boxes.clear();
  GetMessageCenterHooks().addLogItem = [](std::string_view, i32, i32, i32) {};
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest& request) { boxes.push_back(request.text); };
  GetMessageCenterHooks().dateText = [] { return std::string("1 February 1492"); };
  ResetMessageTypeTable();
  InstallMessages();
  ASSERT_NE(GetEconomyHooks().postProvinceMessage, nullptr);
  ApplyMessageMode(*FindMessageType(123), kModeBox);
  GetEconomyHooks().postProvinceMessage(123, 1, "Kent", 236);
  ASSERT_EQ(boxes.size(), 1u);
  // The type's name, its heading (the empty subject), then the line.
  EXPECT_EQ(boxes[0], "An army is destroyed;ARMY DESTROYED;Our army in Kent has been destroyed.");
  GetMessageCenterHooks() = savedCenter;
  GetEconomyHooks() = savedEconomy;
  ResetMessageTypeTable();
  SetDataRoot(previousRoot);
}

// The interface names countries by their display names; an id of no
// country has none.
TEST(MessageSlots, TheInterfaceNamesCountriesByTheirDisplayNames) {
  const test::SavedHookTables hookTables;
  const UiHooks savedUi = GetUiHooks();
  const auto previousRoot = DataRoot();
  SetDataRoot(test::TestDataDir());
  TextDB().Load(0);
  GetUiHooks().countryName = nullptr;
  InstallMessages();
  ASSERT_NE(GetUiHooks().countryName, nullptr);
  EXPECT_STREQ(UiCountryName(static_cast<i32>(TagToCountryId("ENG"))), "England");
  EXPECT_STREQ(UiCountryName(static_cast<i32>(TagToCountryId("POR"))), "Portugal");
  for (const i32 none : {-1, 0, 99, 1000}) EXPECT_EQ(UiCountryName(none), nullptr) << none;
  GetUiHooks() = savedUi;
  ResetMessageTypeTable();
  SetDataRoot(previousRoot);
}

}  // namespace
}  // namespace qz
