#include "console/field_editor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/value_parse.h"

namespace tb {
namespace {

// Editing codes; extended keys are translated to these first.
constexpr int kDeleteCode = 1;  // Ctrl-A, Delete
constexpr int kRightCode = 4;   // Ctrl-D, Right arrow
constexpr int kInsertCode = 6;  // Ctrl-F, Insert
constexpr int kEraseCode = 17;  // Ctrl-Q, like Backspace
constexpr int kLeftCode = 19;   // Ctrl-S, Left arrow
constexpr int kSpaceCode = 32;

// A text field must fit on its row between its brackets.
constexpr int kMaxTextLength = kColumns - 2;

constexpr int kEmpty = -1;  // a cell holding no character
constexpr int kBlank = ' ';

int Translate(const Key& key) {
  if (key.code != 0) return key.code;
  switch (key.scan) {
    case kScanDelete: return kDeleteCode;
    case kScanInsert: return kInsertCode;
    case kScanLeft: return kLeftCode;
    case kScanRight: return kRightCode;
    default: return 0;
  }
}

std::string_view AcceptedCharacters(int width) {
  if (width <= 2) return "1234567890";
  if (width <= 8) return "1234567890-+,";
  return "1234567890+-,.%$";
}

// One field being edited: cells 1..limit plus the always-empty spare cell
// limit+1. The screen cursor stands on cell edit_pos between keys; every
// action moves it relative to where it is, as the field may have wrapped or
// scrolled while it was drawn.
class FieldEditor {
 public:
  enum class Kind { kNumber, kText };

  FieldEditor(Screen& screen, Kind kind, int limit, int first_last_cell, int initial_cell)
      : screen_(screen),
        kind_(kind),
        limit_(limit),
        cells_(static_cast<size_t>(limit) + 2, initial_cell),
        last_cell_(first_last_cell) {}

  int& Cell(int i) { return cells_[static_cast<size_t>(i)]; }
  int last_cell() const { return last_cell_; }
  void set_last_cell(int n) { last_cell_ = n; }

  // Returns false when the key finished the field.
  bool Act(int code, bool space_deletes, std::string_view accepted) {
    switch (code) {
      case kEnter: return false;
      case kBackspace:
      case kEraseCode: BackErase(); break;
      case kLeftCode: Left(); break;
      case kRightCode: Right(); break;
      case kInsertCode: Insert(); break;
      case kDeleteCode: Delete(); break;
      default:
        if (code == kSpaceCode && space_deletes) {
          Delete();
        } else {
          Store(code, accepted);
        }
    }
    return true;
  }

  // The cells 1..upto joined; an empty cell adds nothing.
  std::string Joined(int upto) const {
    std::string text;
    for (int i = 1; i <= upto; ++i) {
      int c = cells_[static_cast<size_t>(i)];
      if (c != kEmpty) text += static_cast<char>(c);
    }
    return text;
  }

 private:
  // Shows a cell's content; an empty cell shows as its underscore, so every
  // cell printed moves the cursor exactly one place.
  void Show(int i) {
    int c = Cell(i);
    screen_.PutGlyph(c == kEmpty ? '_' : static_cast<unsigned char>(c));
  }
  void Back(int times) {
    for (int i = 0; i < times; ++i) screen_.CursorLeft();
  }

  void Store(int code, std::string_view accepted) {
    if (code <= 0 || code > 255 || edit_pos_ > limit_) return;
    if (kind_ == Kind::kNumber && accepted.find(static_cast<char>(code)) == std::string_view::npos) {
      return;
    }
    Cell(edit_pos_) = code;
    Show(edit_pos_);
    last_cell_ = std::max(last_cell_, edit_pos_);
    ++edit_pos_;
  }

  // The erased cell stays part of the typed text as a blank.
  void BackErase() {
    if (edit_pos_ == 1) return;
    --edit_pos_;
    Cell(edit_pos_) = kBlank;
    screen_.CursorLeft();
    screen_.PutGlyph('_');
    screen_.CursorLeft();
  }

  void Left() {
    if (edit_pos_ == 1) return;
    --edit_pos_;
    screen_.CursorLeft();
  }

  // A number may step one blank cell past its text, a text only onto the
  // cell after it; neither past the last cell.
  void Right() {
    int reach = kind_ == Kind::kNumber ? last_cell_ + 1 : last_cell_;
    if (edit_pos_ >= limit_ || edit_pos_ > reach) return;
    Show(edit_pos_);
    ++edit_pos_;
  }

  void Insert() {
    if (kind_ == Kind::kNumber && edit_pos_ > last_cell_) return;
    if (edit_pos_ > limit_) return;
    for (int i = limit_; i > edit_pos_; --i) Cell(i) = Cell(i - 1);
    Cell(edit_pos_) = kBlank;
    last_cell_ = std::min(last_cell_ + 1, limit_);
    for (int i = edit_pos_; i <= last_cell_; ++i) Show(i);
    Back(last_cell_ - edit_pos_ + 1);
  }

  // A single character is removed by back-erase, not by Delete.
  void Delete() {
    if (edit_pos_ > last_cell_ || last_cell_ == 1) return;
    // A number shifts every cell to the end; a text only up to its last cell.
    int end = kind_ == Kind::kNumber ? limit_ : last_cell_;
    for (int i = edit_pos_; i <= end; ++i) Cell(i) = Cell(i + 1);
    --last_cell_;
    for (int i = edit_pos_; i <= last_cell_; ++i) Show(i);
    screen_.PutGlyph('_');
    Back(last_cell_ - edit_pos_ + 2);
  }

  Screen& screen_;
  Kind kind_;
  int limit_;
  std::vector<int> cells_;
  int last_cell_;
  int edit_pos_ = 1;
};

void DrawBrackets(Screen& screen, int width) {
  screen.PrintText(">");
  screen.PrintText(std::string(static_cast<size_t>(width), '_'));
  screen.PrintText("<");
  for (int i = 0; i < width + 1; ++i) screen.CursorLeft();
}

}  // namespace

double InputField(Console& con, int width) { return InputNumber(con, width).value; }

TypedNumber InputNumber(Console& con, int width) {
  width = std::clamp(width, 1, 20);
  const NumberFieldForm& form = con.number_fields;
  int limit = form.cells > 0 ? form.cells : width;
  std::string_view accepted = AcceptedCharacters(width);

  Screen& screen = con.screen;
  DrawBrackets(screen, width);
  screen.ShowCursor();
  FieldEditor field(screen, FieldEditor::Kind::kNumber, limit, 0, kBlank);
  field.Cell(limit + 1) = kEmpty;
  con.DiscardTypedAhead();

  while (field.Act(Translate(con.WaitFieldKey()), form.space_deletes, accepted)) {
  }

  screen.HideCursor();
  if (field.last_cell() == 0) {
    screen.PrintText("0");
    screen.EndLine();
    return TypedNumber{0, false};
  }
  // A cell emptied by Delete still stands in its place, as a blank, so that
  // only a minus really in the first cell negates.
  std::string typed;
  for (int i = 1; i <= field.last_cell(); ++i) {
    int c = field.Cell(i);
    typed += c == kEmpty ? ' ' : static_cast<char>(c);
  }
  screen.EndLine();
  return TypedNumber{ParseEnteredValue(typed), true};
}

std::string TextField(Console& con, int length, std::optional<std::string_view> initial_text) {
  length = std::clamp(length, 1, kMaxTextLength);
  Screen& screen = con.screen;
  screen.ShowCursor();
  DrawBrackets(screen, length);
  FieldEditor field(screen, FieldEditor::Kind::kText, length, 1, kEmpty);
  if (initial_text) {
    std::string_view text = initial_text->substr(0, static_cast<size_t>(length));
    for (size_t i = 0; i < text.size(); ++i) {
      auto c = static_cast<unsigned char>(text[i]);
      screen.PutGlyph(c);
      field.Cell(static_cast<int>(i) + 1) = c;
    }
    for (size_t i = 0; i < text.size(); ++i) screen.CursorLeft();
    field.set_last_cell(static_cast<int>(text.size()));
  }

  // An extended key with no editing meaning translates to 0, never stored.
  while (field.Act(Translate(con.WaitFieldKey()), false, {})) {
  }

  screen.HideCursor();
  std::string text = field.Joined(length);
  screen.EndLine();
  return text;
}

}  // namespace tb
