// The save and load dialog over a temporary user folder: what it lists, how
// it walks folders, and the dialog and a confirmation box driven by scripted
// window messages through a headless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "UiFixture.h"
#include "app/ShellFixture.h"
#include "app/headless/HeadlessRun.h"
#include "app/shell/WindowProc.h"
#include "core/events/Scheduler.h"
#include "os/display/HeadlessWindow.h"
#include "platform/fonts/BitmapFont.h"
#include "ui/toolkit/ConfirmDialog.h"
#include "ui/toolkit/FileDialog.h"

namespace qz {
namespace {

using os::InputKind;
using os::KeyMessage;
using os::MouseMessage;

constexpr const char* kSaves = "scenarios\\save games";

void MakeSaveFolder(const std::filesystem::path& user) {
  const auto saves = user / "scenarios" / "save games";
  test::WriteFile(saves / "first.qzg", "x");
  test::WriteFile(saves / "second.autumn.qzg", "x");
  test::WriteFile(saves / "notes.txt", "x");
  test::WriteFile(saves / "Armada" / "third.QZG", "x");
  test::WriteFile(saves / ".hidden" / "fourth.qzg", "x");
}

std::set<std::string> Rows(const CFileDialog& dialog) {
  std::set<std::string> rows;
  for (i32 i = 0; i < dialog.List().Count(); ++i) rows.insert(dialog.List().Item(i).text);
  return rows;
}

class FileDialogListTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    previousUser_ = UserRoot();
    SetUserRoot(user_.Path());
    MakeSaveFolder(user_.Path());
    background_ = std::make_unique<CSurfaceImage>("gfx\\interface\\iw_mecenatplacement.bmp");
    background_->SetPosition(100, 40);
  }
  void TearDown() override {
    SetUserRoot(previousUser_);
    UiTest::TearDown();
  }
  test::TempDir user_;
  std::filesystem::path previousUser_;
  std::unique_ptr<CSurfaceImage> background_;
};

TEST_F(FileDialogListTest, ListsFoldersAndFilesOfTheExtensionOnly) {
  CFileDialog dialog("Load", background_.get(), "", kSaves, "qzg");
  EXPECT_EQ(Rows(dialog), (std::set<std::string>{"%070[ . . ]", "%070[Armada]", "%067first", "%067second"}));
  EXPECT_EQ(dialog.List().Item(0).value, CFileDialog::kParentValue);
}

TEST_F(FileDialogListTest, NoParentEntryAtAFolderWithoutAnInnerSeparator) {
  CFileDialog dialog("Load", background_.get(), "", "scenarios", "qzg");
  EXPECT_EQ(Rows(dialog), (std::set<std::string>{"%070[save games]"}));
}

TEST_F(FileDialogListTest, OkWithoutSelectionTakesTheTypedName) {
  CFileDialog dialog("Save", background_.get(), "mygame", kSaves, "qzg");
  Click(dialog, dialog.okButton->x + 20, dialog.okButton->y + 10);
  EXPECT_TRUE(dialog.done);
  EXPECT_TRUE(dialog.accepted);
  EXPECT_STREQ(dialog.GetFileName().get(), "scenarios\\save games\\mygame");
  Back()->Fill(RgbTo16(40, 50, 70));
  background_->Draw(0);
  dialog.Draw(0);
  Dump("ui-file-dialog");
}

// A headless run of the game whose input events reach the dialog under test.
class ScriptedDialogTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    MakeSaveFolder(user_.Path());
    ASSERT_TRUE(Run().StartUp());
    window_ = run_->Window();
    GetRouterHooks().inputHandler = [](CQZEvent& event) { return target_ ? target_(event) : kNotConsumed; };
  }
  void TearDown() override {
    target_ = nullptr;
    openDialog_ = nullptr;
    dialog_.reset();
    background_.reset();
    ShellTest::TearDown();
  }
  void Deliver() {
    PumpAllMessages();
    GetScheduler().RouteInputEvents();
  }
  void ClickAt(i32 x, i32 y, bool twice = false) {
    window_->PushInput(MouseMessage(InputKind::kLeftButtonDown, x, y, os::mk::kLeftButton));
    window_->PushInput(MouseMessage(InputKind::kLeftButtonUp, x, y));
    if (twice) window_->PushInput(MouseMessage(InputKind::kLeftDoubleClick, x, y, os::mk::kLeftButton));
    Deliver();
  }
  // A load dialog on the save folder that receives the run's input.
  CFileDialog& OpenDialog() {
    background_ = std::make_unique<CSurfaceImage>("gfx\\interface\\iw_mecenatplacement.bmp");
    background_->SetPosition(100, 40);
    dialog_ = std::make_unique<CFileDialog>("Load", background_.get(), "", kSaves, "qzg");
    target_ = [](CQZEvent& e) { return openDialog_->HandleEvent(e); };
    openDialog_ = dialog_.get();
    return *dialog_;
  }
  static inline int (*target_)(CQZEvent&) = nullptr;
  static inline CFileDialog* openDialog_ = nullptr;
  os::HeadlessWindow* window_ = nullptr;
  std::unique_ptr<CSurfaceImage> background_;
  std::unique_ptr<CFileDialog> dialog_;
};

i32 RowY(const CScrollList& list, i32 row) {
  return list.itemsTop + list.titleFont->GetCellHeight() + 10 + (row - list.top) * list.rowHeight + 3;
}

i32 RowOf(const CFileDialog& dialog, const std::string& text) {
  for (i32 i = 0; i < dialog.List().Count(); ++i)
    if (dialog.List().Item(i).text == text) return i;
  return -1;
}

TEST_F(ScriptedDialogTest, StartUpLoadsTheButtonStylesAndFramePieces) {
  for (bool large : {true, false}) {
    const CButtonStyle& style = GetButtonStyle(large);
    ASSERT_TRUE(style.IsLoaded());
    EXPECT_GT(style.c[0]->GetWidth(), 0);
  }
  const CWindowFrame::Position at{300, 200};
  const CWindowFrame frame(&at, 64, 64, 8);
  ASSERT_NE(frame.pieces, nullptr);
  EXPECT_NE((*frame.pieces)[0], nullptr);
  EXPECT_TRUE(IsScreenPointFree(10, 10));
  run_->Finish();
  EXPECT_FALSE(GetButtonStyle(true).IsLoaded());
}

TEST_F(ScriptedDialogTest, WalkIntoAFolderPickAFileAndConfirmWithEnter) {
  CFileDialog& d = OpenDialog();
  const i32 armada = RowOf(d, "%070[Armada]");
  ASSERT_GE(armada, 0);
  ClickAt(150, RowY(d.List(), armada), true);
  EXPECT_EQ(d.Folder(), "scenarios\\save games\\Armada");
  const i32 third = RowOf(d, "%067third");
  ASSERT_GE(third, 0);
  ClickAt(150, RowY(d.List(), third));
  EXPECT_STREQ(d.NameField().GetText(), "third");
  EXPECT_FALSE(d.done);
  window_->PushInput(KeyMessage(InputKind::kChar, 13));  // caret at the start: nothing
  Deliver();
  EXPECT_FALSE(d.done);
  window_->PushInput(KeyMessage(InputKind::kKeyDown, os::vk::kEnd));
  window_->PushInput(KeyMessage(InputKind::kChar, '2'));
  window_->PushInput(KeyMessage(InputKind::kChar, 13));
  Deliver();
  EXPECT_TRUE(d.done);
  EXPECT_TRUE(d.accepted);
  EXPECT_FALSE(d.picked);
  EXPECT_STREQ(d.GetFileName().get(), "scenarios\\save games\\Armada\\third2");
  // The parent entry leads back up.
  ClickAt(150, RowY(d.List(), RowOf(d, "%070[ . . ]")), true);
  EXPECT_EQ(d.Folder(), kSaves);
}

// A folder whose name holds a dot is listed whole, so that entering it
// reaches it (cut at the dot it would lead to a folder that is not there).
TEST_F(ScriptedDialogTest, AFolderWithADotInItsNameIsListedWholeAndEntered) {
  test::WriteFile(user_.Path() / "scenarios" / "save games" / "Campaign 1.5" / "fifth.qzg", "x");
  CFileDialog& d = OpenDialog();
  EXPECT_EQ(RowOf(d, "%070[Campaign 1]"), -1);
  const i32 campaign = RowOf(d, "%070[Campaign 1.5]");
  ASSERT_GE(campaign, 0);
  ClickAt(150, RowY(d.List(), campaign), true);
  EXPECT_EQ(d.Folder(), "scenarios\\save games\\Campaign 1.5");
  EXPECT_GE(RowOf(d, "%067fifth"), 0);
}

TEST_F(ScriptedDialogTest, CancelButtonAndDoubleClickOnAFile) {
  CFileDialog& d = OpenDialog();
  ClickAt(d.cancelButton->x + 10, d.cancelButton->y + 10);
  EXPECT_TRUE(d.done);
  EXPECT_FALSE(d.accepted);
  d.done = 0;
  ClickAt(150, RowY(d.List(), RowOf(d, "%067first")), true);
  EXPECT_TRUE(d.done);
  EXPECT_TRUE(d.accepted);
  EXPECT_TRUE(d.picked);
  EXPECT_STREQ(d.GetFileName().get(), "scenarios\\save games\\first");
}

TEST_F(ScriptedDialogTest, ConfirmationDialogByKeysAndClicks) {
  static CConfirmDialog* dialog;
  static int answer;
  CConfirmDialog escape("Disband the army?", 3, nullptr);
  dialog = &escape;
  target_ = [](CQZEvent& e) {
    answer = dialog->HandleEvent(e);
    return answer;
  };
  answer = 0;
  window_->PushInput(KeyMessage(InputKind::kKeyDown, os::vk::kEscape));
  Deliver();
  EXPECT_EQ(answer, kRemoveAndDelete);
  static std::vector<i32> done;
  done.clear();
  GetUiHooks().executeConfirmedAction = [](i32 action) { done.push_back(action); };
  CConfirmDialog click("Build a barracks?", 5, nullptr);
  dialog = &click;
  answer = 0;
  ClickAt(click.okButton->x + click.okButton->GetWidth() / 2, click.okButton->y + click.okButton->GetHeight() / 2);
  EXPECT_EQ(answer, kRemoveAndDelete);
  EXPECT_EQ(done, (std::vector<i32>{5}));
  GetUiHooks() = {};
}

}  // namespace
}  // namespace qz
