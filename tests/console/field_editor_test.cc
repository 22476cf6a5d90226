#include "console/field_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

constexpr NumberFieldForm kLedger{};
// A program's form of numeric fields that edits 12 cells whatever the width
// and deletes with the space bar, as the launcher's does.
constexpr NumberFieldForm kLauncher{12, true};

struct NumberCase {
  NumberFieldForm form;
  int width;
  const char* keys;  // Enter is added at the end
  const char* row;   // row 3 after the field returns, prompt "Q " included
  double value;
  bool typed;
};

// Each case types into a field after a prompt on row 3 and finishes with
// Enter; the row shows what stays in the brackets.
TEST(InputFieldTest, EditingSequences) {
  const NumberCase cases[] = {
      // Untouched: "0" in the first cell; a typed-then-erased digit is not.
      {kLedger, 8, "", "Q >0_______<", 0, false},
      {kLedger, 20, "", "Q >0___________________<", 0, false},
      {kLedger, 8, "1<bs>", "Q >________<", 0, true},
      {kLedger, 8, "0", "Q >0_______<", 0, true},
      {kLedger, 8, "<bs><c-q>", "Q >0_______<", 0, false},
      // Accepted characters by width.
      {kLedger, 2, "1a.-5", "Q >15<", 15, true},
      {kLedger, 2, "123", "Q >12<", 12, true},
      {kLedger, 8, "1.5", "Q >15______<", 15, true},
      {kLedger, 8, "$%5", "Q >5_______<", 5, true},
      {kLedger, 8, "-12,000", "Q >-12,000_<", -12000, true},
      {kLedger, 8, "+7", "Q >+7______<", 7, true},
      {kLedger, 10, "$1,2.5%", "Q >$1,2.5%___<", 12.5, true},
      {kLedger, 10, "12 <tab><esc>", "Q >12________<", 12, true},
      // A full field ignores more until back-erase frees its last cell.
      {kLedger, 2, "12345", "Q >12<", 12, true},
      {kLedger, 2, "123<bs>4", "Q >14<", 14, true},
      {kLedger, 8, "123456789", "Q >12345678<", 12345678, true},
      // Back-erase leaves a blank that stays part of the text.
      {kLedger, 8, "123<bs><bs>", "Q >1_______<", 1, true},
      {kLedger, 8, "123<bs><bs>5", "Q >15______<", 15, true},
      {kLedger, 8, "12<c-q>9", "Q >19______<", 19, true},
      // Cursor left: overwriting, and never before the first cell.
      {kLedger, 8, "12<left><left>3", "Q >32______<", 32, true},
      {kLedger, 8, "1<left><left><left>2", "Q >2_______<", 2, true},
      {kLedger, 8, "12<c-s>5", "Q >15______<", 15, true},
      // Cursor right reaches one blank cell past the text, never past cell w.
      {kLedger, 8, "1<right><right><right>2", "Q >1 2_____<", 12, true},
      {kLedger, 8, "1<c-d><c-d>2", "Q >1 2_____<", 12, true},
      {kLedger, 2, "<right><right><right>5", "Q > 5<", 5, true},
      {kLedger, 2, "1<left><right><right>5", "Q >15<", 15, true},
      {kLedger, 8, "123<left><left><left><right><right>9", "Q >129_____<", 129, true},
      // Insert a blank at the cursor; refused on an empty field and past the text.
      {kLedger, 8, "15<left><ins>2", "Q >125_____<", 125, true},
      {kLedger, 8, "<ins>", "Q >0_______<", 0, false},
      {kLedger, 8, "12<ins>3", "Q >123_____<", 123, true},
      {kLedger, 2, "12<left><left><ins>", "Q > 1<", 1, true},
      {kLedger, 8, "12<left><left><c-f>9", "Q >912_____<", 912, true},
      // Delete at the cursor; refused with one character and past the text.
      {kLedger, 8, "123<left><left><del>", "Q >13______<", 13, true},
      {kLedger, 8, "5<left><del>", "Q >5_______<", 5, true},
      {kLedger, 8, "12<del>", "Q >12______<", 12, true},
      {kLedger, 2, "12<left><left><c-a>", "Q >2_<", 2, true},
      {kLedger, 8, "123<c-s><c-s><c-a><c-f>9", "Q >193_____<", 193, true},
      {kLedger, 8, "1234<left><left><left><left><del><del><del>", "Q >4_______<", 4, true},
      // The space bar is no editing key in the ledger; other extended keys do nothing.
      {kLedger, 10, "12<left><sp>", "Q >12________<", 12, true},
      {kLedger, 8, "<up>1<home><f1><pgdn>", "Q >1_______<", 1, true},
      // The launcher edits 12 cells whatever the width, over the bracket.
      {kLauncher, 2, "123456789012", "Q >123456789012", 123456789012, true},
      {kLauncher, 2, "1234567890123", "Q >123456789012", 123456789012, true},
      {kLauncher, 2, "1.a5", "Q >15<", 15, true},
      {kLauncher, 8, "", "Q >0_______<", 0, false},
      {kLauncher, 2, "1<left><right><right>5", "Q >1 5", 15, true},
      {kLauncher, 2, "12345678901<right>2", "Q >123456789012", 123456789012, true},
      {kLauncher, 2, "123456789012<left><left><left><left><left><left><left><left><left><left><left><ins>",
       "Q >1 2345678901", 12345678901, true},
      // The space bar deletes at the cursor, as Delete does.
      {kLauncher, 2, "123<left><left><sp>", "Q >13_", 13, true},
      {kLauncher, 10, "12<left><sp>", "Q >1_________<", 1, true},
      {kLauncher, 2, "7<left><sp>", "Q >7_<", 7, true},
      // A paste fills the field, its line ends dropped: only the Enter typed finishes it.
      {kLedger, 20, "<paste>1,2\r\n00.50\r</paste>", "Q >1,200.50____________<", 1200.5, true},
      {kLedger, 2, "<paste>1\r2\r3\r</paste>", "Q >12<", 12, true},
      {kLedger, 8, "<paste>0\r</paste>", "Q >0_______<", 0, true},
      {kLedger, 8, "1<paste>\r</paste>2", "Q >12______<", 12, true},
      {kLauncher, 10, "<paste>5\r6</paste>", "Q >56________<", 56, true},
  };
  for (const auto& c : cases) {
    std::string label =
        std::string(c.form == kLauncher ? "launcher " : "ledger ") + std::to_string(c.width) + " " + c.keys;
    Session s(std::string(c.keys) + "<ret>");
    s.con.number_fields = c.form;
    s.con.screen.MoveCursor(3, 1);
    s.con.screen.PrintText("Q ");
    const TypedNumber returned = InputNumber(s.con, c.width);
    EXPECT_EQ(s.Row(3), c.row) << label;
    EXPECT_EQ(returned.value, c.value) << label;
    EXPECT_EQ(returned.typed, c.typed) << label;
    EXPECT_EQ(s.terminal.Remaining(), 0u) << label;
    EXPECT_EQ(s.con.screen.Row(), 4) << label;
    EXPECT_EQ(s.con.screen.Column(), 1) << label;
    EXPECT_FALSE(s.con.screen.CursorVisible()) << label;
  }
}

// Where the cursor stands while the field waits for the next key.
TEST(InputFieldTest, CursorShownOnTheEditCellWhileEditing) {
  const struct {
    NumberFieldForm form;
    int width;
    const char* keys;
    int column;  // field drawn from column 1: cell i is in column i + 1
  } cases[] = {
      {kLedger, 8, "", 2},
      {kLedger, 8, "12", 4},
      {kLedger, 2, "12", 4},  // full: on the closing bracket
      {kLedger, 2, "1234", 4},
      {kLedger, 2, "12<left>", 3},
      {kLedger, 8, "1<right><right><right>", 4},
      {kLedger, 8, "123<left><left><ins>", 3},
      {kLedger, 8, "123<left><left><del>", 3},
      {kLedger, 8, "123<bs>", 4},
      {kLauncher, 2, "123456789012345", 14},
      {kLauncher, 2, "12345678901<right><right>", 13},
  };
  for (const auto& c : cases) {
    Session s(c.keys);
    s.con.number_fields = c.form;
    s.con.screen.MoveCursor(5, 1);
    EXPECT_EQ(s.Run([&](Console& con) { return static_cast<int>(InputField(con, c.width)); }), -1) << c.keys;
    EXPECT_TRUE(s.con.screen.CursorVisible()) << c.keys;
    EXPECT_EQ(s.con.screen.Row(), 5) << c.keys;
    EXPECT_EQ(s.con.screen.Column(), c.column) << c.keys;
  }
}

TEST(InputFieldTest, KeysTypedAheadAreDiscarded) {
  Session s("{9}5<ret>");
  EXPECT_EQ(InputField(s.con, 8), 5);
  EXPECT_EQ(s.Row(1), ">5_______<");
}

// A field that wraps past column 80, or scrolls the screen as it is drawn,
// still edits its own cells.
TEST(InputFieldTest, FieldThatWrapsOrScrolls) {
  {
    Session s("123<left><ins><ret>");
    s.con.screen.MoveCursor(5, 75);
    EXPECT_EQ(InputField(s.con, 10), 123);
    EXPECT_EQ(s.con.screen.RowText(5).substr(74), ">12 3_");
    EXPECT_EQ(s.Row(6), "_____<");
    EXPECT_EQ(s.con.screen.Row(), 6);
  }
  {
    Session s("5<ret>");
    s.con.screen.MoveCursor(25, 1);
    s.con.screen.PrintText(std::string(69, 'x'));
    EXPECT_EQ(InputField(s.con, 20), 5);
    EXPECT_EQ(s.con.screen.RowText(24).substr(69), ">5_________");
    EXPECT_EQ(s.Row(25), "__________<");  // the wrapped part; Enter moved onto it
    EXPECT_EQ(s.con.screen.Row(), 25);
  }
}

struct TextCase {
  int length;
  std::optional<const char*> initial;
  const char* keys;  // Enter is added at the end
  const char* row;   // row 2 after the field returns
  std::string text;
};

TEST(TextFieldTest, EditingSequences) {
  const TextCase cases[] = {
      {5, {}, "", ">_____<", ""},
      {5, {}, "Hello", ">Hello<", "Hello"},
      {5, {}, "Hello!", ">Hello<", "Hello"},
      {5, {}, "a b", ">a b__<", "a b"},
      // Back-erase leaves blanks, and the cell under the cursor alone.
      {5, {}, "ab<bs><bs>", ">_____<", "  "},
      {5, {}, "abc<left><bs>", ">a_c__<", "a c"},
      {5, {}, "ab<c-q>x", ">ax___<", "ax"},
      {5, {}, "<bs>", ">_____<", ""},
      // Cursor right goes onto the cell after the text only.
      {5, {}, "ab<right><right>c", ">abc__<", "abc"},
      {5, {}, "<right>x", ">_x___<", "x"},
      {5, {}, "<right><right>x", ">_x___<", "x"},
      {5, "", "<right>x", ">x____<", "x"},
      {5, {}, "abc<c-s><c-s><c-d>x", ">abx__<", "abx"},
      {3, {}, "abc<left><left><right><right><right>d", ">abd<", "abd"},
      // Insert: always allowed, the last cell's content is lost.
      {5, {}, "<ins>", "> ____<", " "},
      {5, {}, "ac<left><ins>b", ">abc__<", "abc"},
      {3, {}, "abc<left><left><left><c-f>", "> ab<", " ab"},
      {3, {}, "abc<ins>", ">abc<", "abc"},
      // Delete: refused past the text and with a single character.
      {5, {}, "abc<left><left><del>", ">ac___<", "ac"},
      {5, {}, "a<left><del>", ">a____<", "a"},
      {5, {}, "ab<del>", ">ab___<", "ab"},
      {5, {}, "abc<left><left><left><c-a><c-a>", ">c____<", "c"},
      {5, {}, "ab <left><sp>", ">ab __<", "ab "},
      // Initial text is shown and edited.
      {25, "abc", "", ">abc______________________<", "abc"},
      {5, "abcd", "<right><del>", ">acd__<", "acd"},
      {5, "abc", "<right><right><right><right>d", ">abcd_<", "abcd"},
      {5, "abc", "X", ">Xbc__<", "Xbc"},
      {3, "abcdef", "", ">abc<", "abc"},
      {5, "", "", ">_____<", ""},
      {5, "", "<del><ins>", "> ____<", " "},
      // Any character is stored, control keys included; other extended keys are not.
      {5, {}, "a<esc><tab>b", ">a\x1b\tb_<", "a\x1b\tb"},
      {5, {}, "<up>a<f1><home>", ">a____<", "a"},
      // A paste fills the field, its line ends dropped; what does not fit is ignored.
      {25,
       {},
       "<paste>Lumber\r\nfor the deck\r</paste>",
       ">Lumberfor the deck_______<",
       "Lumberfor the deck"},
      {5, {}, "ab<paste>cd\refgh\r</paste>", ">abcde<", "abcde"},
      {5, "xy", "<paste>\r</paste>", ">xy___<", "xy"},
  };
  for (const auto& c : cases) {
    std::string label = std::to_string(c.length) + " " + (c.initial ? *c.initial : "(none)") + " " + c.keys;
    Session s(std::string(c.keys) + "<ret>");
    s.con.screen.MoveCursor(2, 1);
    std::optional<std::string_view> initial;
    if (c.initial) initial = *c.initial;
    const std::string returned = TextField(s.con, c.length, initial);
    EXPECT_EQ(s.Row(2), c.row) << label;
    EXPECT_EQ(returned, c.text) << label;
    EXPECT_EQ(s.terminal.Remaining(), 0u) << label;
    EXPECT_EQ(s.con.screen.Row(), 3) << label;
    EXPECT_EQ(s.con.screen.Column(), 1) << label;
    EXPECT_FALSE(s.con.screen.CursorVisible()) << label;
  }
}

TEST(TextFieldTest, CursorOnTheEditCellWhileEditing) {
  const struct {
    int length;
    const char* initial;
    const char* keys;
    int column;
  } cases[] = {
      {5, nullptr, "", 2},
      {5, "abc", "", 2},
      {5, nullptr, "abc", 5},
      {3, nullptr, "abcd", 5},
      {5, nullptr, "<right><right>", 3},
      {5, nullptr, "abc<left><ins>", 4},
      {5, "abcd", "<del>", 2},
  };
  for (const auto& c : cases) {
    Session s(c.keys);
    s.con.screen.MoveCursor(7, 1);
    std::optional<std::string_view> initial;
    if (c.initial) initial = c.initial;
    EXPECT_EQ(s.Run([&](Console& con) { return static_cast<int>(TextField(con, c.length, initial).size()); }),
              -1);
    EXPECT_TRUE(s.con.screen.CursorVisible()) << c.keys;
    EXPECT_EQ(s.con.screen.Row(), 7) << c.keys;
    EXPECT_EQ(s.con.screen.Column(), c.column) << c.keys;
  }
}

// Keys typed before the field opens are kept, unlike the numeric field's.
TEST(TextFieldTest, KeysTypedAheadCount) {
  Session s("{x}y<ret>");
  EXPECT_EQ(TextField(s.con, 4), "xy");
}

// A stored cursor-left code shows as its glyph; the cursor is not moved by it.
TEST(TextFieldTest, StoredControlCodeShowsAsAGlyph) {
  Session s("a<29>b<ret>");
  EXPECT_EQ(TextField(s.con, 4),
            "a\x1d"
            "b");
  EXPECT_EQ(s.con.screen.At(1, 2), 'a');
  EXPECT_EQ(s.con.screen.At(1, 3), 29);
  EXPECT_EQ(s.con.screen.At(1, 4), 'b');
  EXPECT_EQ(s.Row(1),
            ">a\x1d"
            "b_<");
}

// A rejected value is asked again on a fresh field on the next row.
TEST(InputFieldTest, CalledAgainDrawsAFreshFieldOnTheNextRow) {
  Session s("45<ret>7<ret>");
  s.con.screen.MoveCursor(9, 1);
  InputField(s.con, 2);
  EXPECT_EQ(InputField(s.con, 2), 7);
  EXPECT_EQ(s.Rows(9, 10), ">45<\n>7_<");
}

}  // namespace
}  // namespace tb
