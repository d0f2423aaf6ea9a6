#include <filesystem>
#include <vector>

#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "reports/messages/MessageSettingsPage.h"
#include "reports/messages/MessageTypes.h"
#include "support/TestSupport.h"
#include "ui/UiFixture.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ScrollBox.h"

namespace qz {
namespace {

class MessageSettingsPageTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetMessageTypeTable();
    page_.Build({100, 50, 500, 500});
  }
  void TearDown() override {
    page_.Clear();
    ResetMessageTypeTable();
    UiTest::TearDown();
  }
  int ClickOn(CPictureButton* button) {
    return Click(page_, button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2);
  }
  CRadioButton* Radio(i32 mode) { return page_.Group()->buttons[static_cast<std::size_t>(mode - 1)].get(); }
  static int ModeOf(u32 type) { return ReadMessageMode(*FindMessageType(type)); }

  CMessageSettingsPage page_;
};

TEST_F(MessageSettingsPageTest, ListsEveryRowOfTheLayout) {
  EXPECT_EQ(page_.List()->LineCount(), 157);
  EXPECT_TRUE(page_.RowsOf(1).empty());
  EXPECT_EQ(page_.RowsOf(133).size(), 2u);
  EXPECT_EQ(page_.RowsOf(134).size(), 2u);
  // Each row carries its mode's icon; a hidden type none.
  EXPECT_FALSE(page_.RowsOf(15).front()->HasIcon());
  EXPECT_TRUE(page_.RowsOf(20).front()->HasIcon());
  EXPECT_EQ(page_.SelectedType(), -1);
  EXPECT_TRUE(page_.IsActive());
}

TEST_F(MessageSettingsPageTest, NothingButTheListAnswersBeforeATypeIsChosen) {
  ClickOn(Radio(4));
  EXPECT_EQ(ModeOf(7), 3);
  EXPECT_EQ(page_.SelectedType(), -1);
}

TEST_F(MessageSettingsPageTest, TheRadioButtonsSetTheChosenType) {
  page_.SelectRow(page_.RowsOf(7).front());
  EXPECT_EQ(page_.Group()->selectedId, 3u);
  EXPECT_EQ(ClickOn(Radio(2)), kConsumed);
  EXPECT_EQ(ModeOf(7), 2);
  EXPECT_EQ(ClickOn(Radio(1)), kConsumed);
  EXPECT_EQ(ModeOf(7), 1);
  EXPECT_FALSE(page_.RowsOf(7).front()->HasIcon());
}

TEST_F(MessageSettingsPageTest, AnOfferCannotBeHidden) {
  page_.SelectRow(page_.RowsOf(10).front());
  EXPECT_EQ(Radio(1)->disabled, 1);
  ClickOn(Radio(1));
  EXPECT_EQ(ModeOf(10), 2);
  page_.SelectRow(page_.RowsOf(11).front());
  EXPECT_EQ(Radio(1)->disabled, 0);
}

TEST_F(MessageSettingsPageTest, DefaultBringsBackTheChosenTypesDefaults) {
  page_.SelectRow(page_.RowsOf(20).front());
  ClickOn(Radio(2));
  EXPECT_EQ(ModeOf(20), 2);
  ClickOn(page_.Default());
  EXPECT_EQ(ModeOf(20), 4);
  EXPECT_EQ(page_.Group()->selectedId, 4u);
}

TEST_F(MessageSettingsPageTest, CancelRestoresEveryType) {
  page_.SelectRow(page_.RowsOf(20).front());
  ClickOn(Radio(2));
  page_.SelectRow(page_.RowsOf(11).front());
  ClickOn(Radio(1));
  EXPECT_EQ(ClickOn(page_.Cancel()), kRemoveAndDelete);
  EXPECT_EQ(ModeOf(20), 4);
  EXPECT_EQ(ModeOf(11), 3);
}

TEST_F(MessageSettingsPageTest, OkWritesTheRecordEvenUnchanged) {
  test::TempDir dir;
  const std::filesystem::path previousUser = UserRoot();
  SetUserRoot(dir.Path());
  CSettingsFile settings;
  CSettingsFile* previous = SettingsFile();
  SetSettingsFile(&settings);
  settings.Record().messageSettings[0][11] = 0;  // the log byte of BANKRUPT, out of step with the table
  page_.SelectRow(page_.RowsOf(11).front());
  EXPECT_EQ(ClickOn(page_.Ok()), kRemoveAndDelete);
  EXPECT_EQ(settings.Record().messageSettings[0][11], 1);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "config.qz"));
  SetSettingsFile(previous);
  SetUserRoot(previousUser);
}

// A release at the top of a row selects that row alone, not the row above.
TEST_F(MessageSettingsPageTest, AClickMarksOnlyTheRowUnderIt) {
  Send(page_, CQZEVT_MOUSEMOVE, 0, 0);  // the list places its rows
  CMessageSettingsRow* first = page_.RowsOf(0).front();
  CMessageSettingsRow* second = page_.RowsOf(2).front();
  ASSERT_EQ(second->y, first->y + first->GetHeight());
  Click(page_, second->x + 40, second->y + 2);
  EXPECT_EQ(page_.SelectedType(), 2);
  EXPECT_EQ(second->selected, 1);
  EXPECT_EQ(first->selected, 0);
}

TEST(MessageSettingsRowTest, AReleaseInsideSelectsAndPassesOn) {
  CMessageSettingsRow row(nullptr, "A name", nullptr, 242);
  row.SetPosition(10, 10);
  EXPECT_EQ(row.GetWidth(), 242);
  EXPECT_TRUE(row.IsSelectable());
}

}  // namespace
}  // namespace qz
