// Text buttons and their styles, scrolled lists, the text entry and the
// drop-down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/DropDown.h"
#include "ui/toolkit/ScrollList.h"
#include "ui/toolkit/TextEntry.h"

namespace qz {
namespace {

using test::UiTest;

CBitmapFont* FontNamed(const char* name) { return CFontCache::GetFont(name); }
CBitmapFont* Garamond14() { return FontNamed("gfx\\fonts\\garamond14.bmp"); }

TEST_F(UiTest, ButtonStyleFollowsTheFontHeight) {
  // 15 pixels and more take "tb" (24 high in the sample world), less "tbsmall" (18).
  const CButton small("OK", Garamond14(), 0);
  EXPECT_EQ(small.GetHeight(), 18);
  const CButton large("OK", FontNamed("gfx\\fonts\\garamond18bold.bmp"), 0);
  EXPECT_EQ(large.GetHeight(), 24);
}

TEST_F(UiTest, AutomaticWidthAlwaysKeepsOneSparePiece) {
  CBitmapFont* font = Garamond14();
  const i32 cw = GetButtonStyle(false).c[0]->GetWidth();
  const i32 caps = 2 * GetButtonStyle(false).l[0]->GetWidth();
  const std::string caption = "Declare war";
  const CButton b(caption, font, 0);
  const i32 n = font->GetTextWidth(caption) / cw + 1;
  EXPECT_EQ(b.centrePieces, n);
  EXPECT_EQ(b.GetWidth(), n * cw + caps);
  EXPECT_EQ(b.frameCount, 4);
  // A fixed width rounds the piece count up to cover it.
  const CButton fixed(caption, font, caps + 3 * cw + 1);
  EXPECT_EQ(fixed.centrePieces, 4);
  EXPECT_EQ(fixed.GetWidth(), caps + 3 * cw + 1);
}

class ListTest : public UiTest {
 protected:
  std::unique_ptr<CScrollList> MakeList(int rows = 3) {
    return std::make_unique<CScrollList>(100, 100, 200, rows, "Title", Garamond14(), Garamond14(),
                                         "gfx\\interface\\menu\\scrollbar_bottom.bmp",
                                         "gfx\\interface\\menu\\scrollbar_top.bmp");
  }
  i32 RowY(const CScrollList& list, int visibleIndex) const {
    return list.itemsTop + list.titleFont->GetCellHeight() + 10 + visibleIndex * list.rowHeight + 2;
  }
};

TEST_F(ListTest, NothingSelectedGivesMinusOneAndNull) {
  auto list = MakeList();
  list->AddItem("a", 5, 1, nullptr, nullptr);
  EXPECT_EQ(list->GetSelectedValue(), -1);
  EXPECT_EQ(list->GetSelectedFullText(), nullptr);
}

TEST_F(ListTest, OneRowTooManyShowsTheBarAndFollowsTheNewest) {
  auto list = MakeList(3);
  for (int i = 0; i < 3; ++i) list->AddItem("row" + std::to_string(i), i, 1, nullptr, nullptr);
  EXPECT_FALSE(list->needsBar);
  EXPECT_EQ(list->top, 0);
  list->AddItem("row3", 3, 1, nullptr, nullptr);
  EXPECT_TRUE(list->needsBar);
  EXPECT_EQ(list->top, 1);
}

TEST_F(ListTest, WrapKeepsThePrefixAndEndsWordsWithASpace) {
  auto list = MakeList();
  list->SetText("one two", "%777", 0);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Item(0).text, "%777one two ");
  EXPECT_FALSE(list->selectable);
}

TEST_F(ListTest, WordWiderThanTheListSplitsAtTheOverflowingCharacter) {
  CBitmapFont* font = Garamond14();
  auto list = MakeList();
  std::string word;
  i32 w = 0;
  while (w <= list->width) {
    word.push_back('m');
    w += font->GetAdvance('m');
  }
  list->SetText(word, "", 0);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(0).text, word.substr(0, word.size() - 1));
  EXPECT_EQ(list->Item(1).text, "m ");
}

TEST_F(ListTest, EscapesAtTheEndOfTheTextStopThere) {
  auto list = MakeList();
  list->SetText("abc %07", "", 0);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Item(0).text, "abc %07 ");
}

TEST_F(ListTest, ClicksSelectOnlySelectableRowsAndDoubleClickActivatesOnce) {
  auto list = MakeList();
  list->AddItem("%057plain", 10, 0, nullptr, nullptr);
  list->AddItem("%057chosen", 11, 1, nullptr, nullptr);
  EXPECT_EQ(Send(*list, CQZEVT_MOUSELBUP, 150, RowY(*list, 0)), kNotConsumed);
  EXPECT_EQ(list->GetSelectedValue(), -1);
  EXPECT_EQ(Send(*list, CQZEVT_MOUSELBDOUBLECLICK, 150, RowY(*list, 1)), kConsumed);
  EXPECT_EQ(list->GetSelectedValue(), 11);
  EXPECT_TRUE(list->activated);
  Send(*list, CQZEVT_MOUSEMOVE, 150, RowY(*list, 1));
  EXPECT_FALSE(list->activated);
  // The selected row's own code gives way to the highlight.
  EXPECT_EQ(list->RowText(1), "%777chosen");
  // A row whose code is cut short keeps its characters.
  list->AddItem("%05", 12, 1, nullptr, nullptr);
  list->selected = 2;
  EXPECT_EQ(list->RowText(2), "%777%05");
}

TEST_F(ListTest, RowColoursFollowTheListThenTheRow) {
  auto list = MakeList();
  list->AddItem("%057grey", 1, 0, nullptr, nullptr);
  list->AddItem("pick", 2, 1, nullptr, nullptr);
  list->AddItem("other", 3, 1, nullptr, nullptr);
  // The mouse over a row that takes no clicks still lights it.
  Send(*list, CQZEVT_MOUSEMOVE, 150, RowY(*list, 0));
  EXPECT_EQ(list->hover, 0);
  EXPECT_EQ(list->RowText(0), "%777grey");
  EXPECT_EQ(list->RowText(1), "%057pick");
  Send(*list, CQZEVT_MOUSEMOVE, 150, RowY(*list, 1));
  EXPECT_EQ(list->RowText(0), "%333%057grey");
  EXPECT_EQ(list->RowText(1), "%777pick");
  // A list that takes no clicks greys every row, the hovered one too.
  list->selectable = 0;
  EXPECT_EQ(list->RowText(1), "%333pick");
  EXPECT_EQ(list->RowText(2), "%333other");
}

TEST_F(ListTest, TruncatedRowsKeepTheirFullText) {
  auto list = MakeList();
  const std::string text(100, 'w');
  list->AddItemTruncated(text, 1, nullptr);
  const std::string& shown = list->Item(0).text;
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_LT(Garamond14()->GetTextWidth(shown.substr(0, shown.size() - 3)), list->width - 30);
  EXPECT_EQ(list->Item(0).fullText, text);
}

class EntryTest : public UiTest {
 protected:
  void Type(CTextEntry& entry, const std::string& text) {
    for (char c : text) Key(entry, static_cast<u8>(c));
  }
};

TEST_F(EntryTest, FullFieldIgnoresKeysAndEnterAtTheStartDoesNothing) {
  CTextEntry entry(10, 10, 200, 5, Garamond14(), Back(), nullptr);
  Key(entry, 13);
  EXPECT_FALSE(entry.entered);
  Type(entry, "abcdefgh");
  EXPECT_STREQ(entry.GetText(), "abcde");
  Key(entry, 13);
  EXPECT_TRUE(entry.entered);
}

TEST_F(EntryTest, EditingKeysAndRefusedCharacters) {
  CTextEntry entry(10, 10, 200, 20, Garamond14(), Back(), nullptr);
  entry.fileNameSafe = 1;
  Type(entry, "sa,v.e/:;\\%|");
  EXPECT_STREQ(entry.GetText(), "save");
  Key(entry, 16);  // Home
  Key(entry, 7);   // Delete
  Key(entry, 4);   // right
  Key(entry, 8);   // Backspace
  EXPECT_STREQ(entry.GetText(), "ve");
  Key(entry, 17);  // End
  Type(entry, "s");
  EXPECT_STREQ(entry.GetText(), "ves");
  EXPECT_EQ(entry.caret, 3);
  CTextEntry digits(10, 40, 200, 20, Garamond14(), Back(), nullptr);
  digits.digitsOnly = 1;
  Type(digits, "a1b2");
  EXPECT_STREQ(digits.GetText(), "12");
}

TEST_F(EntryTest, SetTextPastTheMaximumIsCut) {
  CTextEntry entry(10, 10, 200, 4, Garamond14(), Back(), "abcdefgh");
  EXPECT_STREQ(entry.GetText(), "abcd");
  entry.SetColourCode("%777");
  EXPECT_EQ(entry.colour, RgbTo16(224, 224, 224));
  entry.SetColourCode("%77");
  EXPECT_EQ(entry.colour, RgbTo16(224, 224, 224));
}

// The save dialog's proposed name: clicked, then End, the field edits at
// its end.
TEST_F(EntryTest, AFieldOpenedWithATextEditsAtItsEnd) {
  CTextEntry entry(10, 10, 200, 40, Garamond14(), Back(), "England 1492");
  EXPECT_EQ(entry.caret, 12);
  EXPECT_EQ(Send(entry, CQZEVT_MOUSELBUP, 20, 15), kConsumed);
  Key(entry, 17);                             // End
  for (int i = 0; i < 4; ++i) Key(entry, 8);  // Backspace
  Type(entry, "1500");
  EXPECT_STREQ(entry.GetText(), "England 1500");
  // A long one keeps the caret in sight.
  CTextEntry narrow(10, 40, 40, 100, Garamond14(), Back(), std::string(30, 'w').c_str());
  EXPECT_EQ(narrow.caret, 30);
  EXPECT_GT(narrow.firstVisible, 0);
}

// A proposed text stands selected: what the player does first decides
// whether it is replaced, emptied or kept for editing at one end.
TEST_F(EntryTest, AnOfferedTextIsReplacedEmptiedOrKept) {
  constexpr u32 kClick = 0xFFFF;  // a left-button release inside the field
  const struct {
    std::vector<u32> keys;
    const char* text;
    i32 caret;
  } cases[] = {
      {{'n', 'e', 'w', 'c', 'o', 'm', 'e', 'r', '1'}, "newcomer1", 9},
      {{kClick, 'n', 'e', 'w', 'c', 'o', 'm', 'e', 'r', '1'}, "newcomer1", 9},
      {{kClick, 8}, "", 0},                                        // Backspace
      {{7}, "", 0},                                                // Delete
      {{16, 'X'}, "XEngland December 1492", 1},                    // Home
      {{3, 'X'}, "XEngland December 1492", 1},                     // left
      {{17, 8}, "England December 149", 20},                       // End, Backspace
      {{4, 'X'}, "England December 1492X", 22},                    // right
      {{'.', 'a'}, "a", 1},                                        // refused, still selected
      {{kClick, kClick, 'X'}, "XEngland December 1492", 1},        // a second click places the caret
  };
  for (const auto& c : cases) {
    CTextEntry entry(10, 10, 300, 40, Garamond14(), Back(), "England December 1492");
    entry.fileNameSafe = 1;
    for (u32 key : c.keys) {
      if (key == kClick) Send(entry, CQZEVT_MOUSELBUP, 11, 15);
      else Key(entry, key);
    }
    EXPECT_STREQ(entry.GetText(), c.text) << c.keys.size();
    EXPECT_EQ(entry.caret, c.caret) << c.text;
  }
}

TEST_F(EntryTest, TheCaretGoesWhereTheFieldIsClicked) {
  CTextEntry entry(10, 10, 300, 40, Garamond14(), Back(), nullptr);
  Type(entry, "abcdef");
  CBitmapFont* font = Garamond14();
  const i32 afterB = 10 + font->GetAdvance('a') + font->GetAdvance('b');
  const struct {
    i32 x;
    i32 caret;
  } cases[] = {{11, 0}, {afterB + 1, 2}, {afterB - 1, 2}, {250, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(Send(entry, CQZEVT_MOUSELBUP, c.x, 15), kConsumed);
    EXPECT_EQ(entry.caret, c.caret) << c.x;
  }
  Send(entry, CQZEVT_MOUSELBUP, afterB + 1, 15);
  Type(entry, "X");
  EXPECT_STREQ(entry.GetText(), "abXcdef");
  Key(entry, 7);  // Delete
  Key(entry, 8);  // Backspace
  EXPECT_STREQ(entry.GetText(), "abdef");
  EXPECT_EQ(entry.caret, 2);
}

// A text put in later (a file picked from the list) is offered again; a
// click outside drops the selection with the focus.
TEST_F(EntryTest, SetTextOffersTheTextToTheNextClick) {
  CTextEntry entry(10, 10, 300, 40, Garamond14(), Back(), nullptr);
  entry.SetText("third");
  EXPECT_FALSE(entry.selected);
  Send(entry, CQZEVT_MOUSELBUP, 500, 500);
  Send(entry, CQZEVT_MOUSELBUP, 11, 15);
  EXPECT_TRUE(entry.selected);
  EXPECT_EQ(entry.caret, 5);
  Send(entry, CQZEVT_MOUSELBUP, 500, 500);
  EXPECT_FALSE(entry.selected);
  Send(entry, CQZEVT_MOUSELBUP, 11, 15);
  Type(entry, "Z");
  EXPECT_STREQ(entry.GetText(), "Zthird");
}

TEST_F(EntryTest, ReleaseOutsideTakesTheFocusAndIsConsumed) {
  CTextEntry entry(10, 10, 200, 20, Garamond14(), Back(), nullptr);
  EXPECT_EQ(Send(entry, CQZEVT_MOUSELBUP, 500, 500), kConsumed);
  EXPECT_FALSE(entry.focused);
  EXPECT_EQ(Key(entry, 'a'), kNotConsumed);
  EXPECT_EQ(Send(entry, CQZEVT_MOUSELBUP, 20, 15), kConsumed);
  EXPECT_TRUE(entry.focused);
}

TEST_F(EntryTest, LongTextScrollsSoTheCaretStaysInTheField) {
  CTextEntry entry(10, 10, 40, 100, Garamond14(), Back(), nullptr);
  Type(entry, std::string(30, 'w'));
  EXPECT_GT(entry.firstVisible, 0);
  i32 sum = 0;
  for (i32 i = entry.firstVisible; i < entry.caret; ++i) sum += Garamond14()->GetAdvance('w') + 1;
  EXPECT_LE(sum, 40);
}

TEST_F(UiTest, DropDownTakesTheFirstEntryAndIgnoresRepeats) {
  CDropDown drop;
  EXPECT_EQ(drop.GetSelectedValue(), -1);
  drop.AddEntry("Game one", 7);
  drop.AddEntry("Game two", 8);
  drop.AddEntry("Game one", 9);
  drop.AddNote("No more games");
  EXPECT_EQ(drop.list->LineCount(), 3);
  EXPECT_EQ(drop.GetSelectedValue(), 7);
}

TEST_F(UiTest, OpenDropDownClosesOnAClickOutsideAndConsumesIt) {
  CDropDown drop;
  drop.SetPosition(100, 100);
  drop.AddEntry("Game one", 7);
  EXPECT_EQ(Click(drop, 132 + 100 + 4, 108), kConsumed);
  EXPECT_FALSE(drop.IsClosed());
  EXPECT_EQ(Send(drop, CQZEVT_MOUSEMOVE, 600, 500), kConsumed);
  EXPECT_TRUE(drop.IsClosed());
}

TEST_F(UiTest, ClickOnAnEntryChoosesItAndClosesTheDropDown) {
  CDropDown drop;
  drop.SetPosition(100, 100);
  drop.AddEntry("Game one", 7);
  drop.AddEntry("Game two", 8);
  drop.AddNote("Full game");
  Click(drop, 236, 108);  // the open button
  ASSERT_FALSE(drop.IsClosed());
  drop.Draw(0);
  const CWidget* second = drop.list->Line(1);
  EXPECT_EQ(Send(drop, CQZEVT_MOUSELBUP, second->x + 5, second->y + 8), kConsumed);
  EXPECT_EQ(drop.GetSelectedValue(), 8);
  EXPECT_TRUE(drop.IsClosed());
  // A note cannot be chosen.
  Click(drop, 236, 108);
  drop.Draw(0);
  const CWidget* note = drop.list->Line(2);
  Send(drop, CQZEVT_MOUSELBUP, note->x + 5, note->y + 8);
  EXPECT_EQ(drop.GetSelectedValue(), 8);
}

TEST_F(ListTest, ADraggedThumbIsDrawnAtTheRowReached) {
  auto list = MakeList(3);
  for (int i = 0; i < 13; ++i) list->AddItem("row" + std::to_string(i), i, 1, nullptr, nullptr);
  ASSERT_TRUE(list->needsBar);
  list->top = 4;
  list->dragging = 1;
  list->Draw(0);
  // The bar runs from below the title to 8 below the rows; ten rows to travel.
  const i32 upY = list->itemsTop + list->titleFont->GetCellHeight();
  const i32 upHeight = list->upButton->GetHeight();
  const i32 travel = list->bottom + 8 - upY - upHeight;
  const i32 step = travel * 65536 / 10;
  const i32 rowFour = upY + upHeight / 2 + ((4 * step) >> 16);
  EXPECT_EQ(list->travel, travel);
  EXPECT_EQ(list->thumb->y, rowFour);
  // Half a row further the drag has not reached row five yet.
  list->dragY = rowFour + (step >> 17);
  list->Draw(0);
  EXPECT_EQ(list->thumb->y, rowFour);
}

TEST_F(ListTest, ArrowsAndWheelScrollWithinTheRows) {
  auto list = MakeList(3);
  for (int i = 0; i < 6; ++i) list->AddItem("row" + std::to_string(i), i, 1, nullptr, nullptr);
  ASSERT_EQ(list->top, 3);
  list->Draw(0);
  const CPictureButton& up = *list->upButton;
  InputState().leftButton = 1;
  Send(*list, CQZEVT_MOUSELBDOWN, up.x + 4, up.y + 4);
  EXPECT_EQ(list->top, 2);
  InputState().leftButton = 0;
  Send(*list, CQZEVT_MOUSELBUP, up.x + 4, up.y + 4);
  Send(*list, CQZEVT_UNNAMED_12, 150, RowY(*list, 0), 0, static_cast<u32>(-10));
  EXPECT_EQ(list->top, 0);
  Send(*list, CQZEVT_UNNAMED_12, 150, RowY(*list, 0), 0, 10);
  EXPECT_EQ(list->top, 3);
}

TEST_F(UiTest, DropDownWithoutSelectionShowsTheRedNotice) {
  CDropDown drop;
  drop.SetPosition(100, 100);
  Back()->Fill(0);
  drop.Draw(0);
  bool red = false;
  for (int y = 100; y < 130; ++y)
    for (int x = 105; x < 230; ++x) red |= Pixel(x, y) == RgbTo16(255, 0, 0);
  EXPECT_TRUE(red);
}

}  // namespace
}  // namespace qz
