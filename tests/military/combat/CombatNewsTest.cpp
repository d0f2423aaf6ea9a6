// The news of a battle or siege beginning names the place where it is
// fought: in the heading and the text of every kind, and beside the
// attacker in the kinds that tell who attacks us.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/object/MessageSlots.h"
#include "military/combat/CombatNews.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

struct Posted {
  u32 type = 0;
  i32 country = 0;
  std::vector<std::string> values;
  i32 province = 0;
};

std::vector<Posted>& Log() {
  static std::vector<Posted> log;
  return log;
}

std::string Text(TextArg arg) { return std::string(arg.Text()); }

class CombatNewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetMessageSlots();
    Log().clear();
    GetMessageSlots().post2At = [](u32 type, i32 country, TextArg a1, TextArg a2, i32 province) {
      Log().push_back({type, country, {Text(a1), Text(a2)}, province});
      return 1;
    };
    GetMessageSlots().post3At = [](u32 type, i32 country, TextArg a1, TextArg a2, TextArg a3, i32 province) {
      Log().push_back({type, country, {Text(a1), Text(a2), Text(a3)}, province});
      return 1;
    };
    GetProvince(281).SetName("Picardie");
  }
  void TearDown() override {
    GetProvince(281).SetName("");
    GetMessageSlots() = saved_;
  }
  MessageSlots saved_;
};

TEST_F(CombatNewsTest, EveryKindNamesThePlaceAndTheAttackerWhereItsTextDoes) {
  struct Case {
    u32 type;
    std::vector<std::string> values;
  };
  // The texts: 127 "Our fleet engages the enemy off %s.", 129 "Our army
  // engages the enemy in %s.", 131 "Our army lays siege to %s." (heading
  // and text, one place each); 128 "Our ships off %s are attacked by %s.",
  // 130 "Our troops in %s are attacked by %s.", 132 "%s is besieged by %s."
  // (heading, then place and attacker).
  const Case cases[] = {
      {127, {"Picardie", "Picardie"}},
      {128, {"Picardie", "Picardie", "England"}},
      {129, {"Picardie", "Picardie"}},
      {130, {"Picardie", "Picardie", "England"}},
      {131, {"Picardie", "Picardie"}},
      {132, {"Picardie", "Picardie", "England"}},
  };
  for (const Case& c : cases) {
    Log().clear();
    PostCombatNews(c.type, 12, "England", GetProvince(281));
    ASSERT_EQ(Log().size(), 1u) << c.type;
    EXPECT_EQ(Log()[0].type, c.type);
    EXPECT_EQ(Log()[0].country, 12) << c.type;
    EXPECT_EQ(Log()[0].values, c.values) << c.type;
    EXPECT_EQ(Log()[0].province, 281) << c.type;
  }
}

TEST_F(CombatNewsTest, NothingIsPostedWithoutTheMessageCentre) {
  GetMessageSlots().post2At = nullptr;
  GetMessageSlots().post3At = nullptr;
  PostCombatNews(129, 12, "England", GetProvince(281));
  PostCombatNews(130, 12, nullptr, GetProvince(281));
  EXPECT_TRUE(Log().empty());
}

TEST_F(CombatNewsTest, AnAttackerWithoutANameIsAnEmptyText) {
  PostCombatNews(130, 0, nullptr, GetProvince(281));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].values, (std::vector<std::string>{"Picardie", "Picardie", ""}));
}

}  // namespace
}  // namespace qz
