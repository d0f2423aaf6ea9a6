#include <algorithm>
#include <vector>

#include "reports/messages/MessageProperties.h"
#include "reports/messages/MessageTypes.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/Button.h"

namespace qz {
namespace {

std::vector<CDrawable*> gPropertiesWindows;

class MessagePropertiesTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetMessageTypeTable();
    gPropertiesWindows.clear();
    GetUiHooks().addWindow = [](CDrawable* window) { gPropertiesWindows.push_back(window); };
    GetUiHooks().removeWindow = [](CDrawable* window) { std::erase(gPropertiesWindows, window); };
  }
  void TearDown() override {
    while (!gPropertiesWindows.empty()) delete gPropertiesWindows.back();
    ResetMessageTypeTable();
    UiTest::TearDown();
  }
  template <class Box>
  int ClickOn(Box& box, CPictureButton* button) {
    return Click(box, button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2);
  }
  static CRadioButton* Radio(CMessagePropertiesBox& box, i32 mode) {
    for (auto& button : box.Group().buttons) {
      if (button->id == mode) return button.get();
    }
    return nullptr;
  }
  static int ModeOf(u32 type) { return ReadMessageMode(*FindMessageType(type)); }
};

TEST_F(MessagePropertiesTest, OpensOnTheTypesModeWithoutHidingForOffers) {
  CMessagePropertiesBox* mercs = OpenMessageProperties(20, 300, 200);
  ASSERT_NE(mercs, nullptr);
  EXPECT_EQ(mercs->Group().selectedId, 4u);
  EXPECT_EQ(mercs->Group().GetCount(), 4);
  CMessagePropertiesBox* loan = OpenMessageProperties(10, 300, 200);
  EXPECT_EQ(loan->Group().selectedId, 2u);
  EXPECT_EQ(loan->Group().GetCount(), 3);
  EXPECT_EQ(Radio(*loan, 1), nullptr);
}

TEST_F(MessagePropertiesTest, CancelRestoresOkKeeps) {
  CMessagePropertiesBox* box = OpenMessageProperties(7, 300, 200);
  EXPECT_EQ(ClickOn(*box, Radio(*box, 4)), kConsumed);
  EXPECT_EQ(ModeOf(7), 4);  // at once, for the coming messages
  EXPECT_EQ(ClickOn(*box, box->Cancel()), kRemoveAndDelete);
  EXPECT_EQ(ModeOf(7), 3);
  CMessagePropertiesBox* again = OpenMessageProperties(7, 300, 200);
  ClickOn(*again, Radio(*again, 2));
  EXPECT_EQ(ClickOn(*again, again->Ok()), kRemoveAndDelete);
  EXPECT_EQ(ModeOf(7), 2);
  EXPECT_EQ(FindMessageType(7)->box, 0);
}

TEST_F(MessagePropertiesTest, DefaultBringsBackTheTypesDefaults) {
  struct Case {
    u32 type;
    int mode;
  };
  for (const Case c : {Case{20, 4}, Case{10, 2}, Case{15, 1}}) {
    CMessagePropertiesBox* box = OpenMessageProperties(static_cast<i32>(c.type), 300, 200);
    ApplyMessageMode(*FindMessageType(c.type), 3);
    EXPECT_EQ(ClickOn(*box, box->Default()), kConsumed);
    EXPECT_EQ(ModeOf(c.type), c.mode) << c.type;
    EXPECT_EQ(box->Group().selectedId, static_cast<u32>(c.mode)) << c.type;
  }
}

TEST_F(MessagePropertiesTest, PausedTypesReadAsPausedFirst) {
  MessageTypeRecord record = *FindMessageType(20);
  record.log = 0;
  record.pause = 1;
  EXPECT_EQ(ReadPropertiesMode(record), 4);
  record.pause = 0;
  EXPECT_EQ(ReadPropertiesMode(record), 1);
  record.log = 1;
  record.box = 0;
  EXPECT_EQ(ReadPropertiesMode(record), 2);
}

TEST_F(MessagePropertiesTest, UnknownTypesOpenNothing) {
  EXPECT_EQ(OpenMessageProperties(-1, 0, 0), nullptr);
  EXPECT_EQ(OpenMessageProperties(151, 0, 0), nullptr);
  EXPECT_TRUE(gPropertiesWindows.empty());
}

}  // namespace
}  // namespace qz
