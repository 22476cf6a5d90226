// Typed values: the parser on any text, and both field editors driven by any
// key stream, in both programs' forms. Nothing may be written outside the
// screen or the field, and every field ends on Enter.
#include <cmath>
#include <string>

#include "console/console.h"
#include "console/field_editor.h"
#include "console/scripted_terminal.h"
#include "console/value_parse.h"
#include "fuzz/fuzz_support.h"
#include "launcher/launcher_forms.h"
#include "storage/settings.h"

namespace {

constexpr int kWidths[] = {2, 8, 10, 20};

// One input byte as a key: a few bytes stand for the extended keys, 0 for
// Enter; the rest are the character codes themselves.
std::string KeyFor(uint8_t byte) {
  switch (byte) {
    case 0: return "<ret>";
    case 0xF0: return "<left>";
    case 0xF1: return "<right>";
    case 0xF2: return "<ins>";
    case 0xF3: return "<del>";
    default: return "<" + std::to_string(byte) + ">";
  }
}

void CheckParsed(std::string_view typed) {
  const double value = tb::ParseEnteredValue(typed);
  TB_FUZZ_CHECK(!std::isnan(value));
  TB_FUZZ_CHECK(!(value == 0 && std::signbit(value)));
  // A field holds at most 20 cells, and 20 digits are far from overflow.
  if (typed.size() <= 20) TB_FUZZ_CHECK(std::isfinite(value));
  if (value != 0) TB_FUZZ_CHECK(std::signbit(value) == (typed.front() == '-'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CheckParsed(std::string_view(reinterpret_cast<const char*>(data), size));

  // Byte 0 picks the field and form, byte 1 where it starts on the screen.
  const uint8_t choice = data[0];
  const int start_row = 1 + data[1] % 25;
  const int start_column = 1 + (data[1] / 25) % 80;
  std::string script;
  for (size_t i = 2; i < size; ++i) script += KeyFor(data[i]);

  tb::ScriptedTerminal terminal(script);
  tb::Console con(terminal, tb::SettingsForDirectory(tb::fuzz::DataDir()));
  con.number_fields = (choice & 0x80) != 0 ? tb::kLauncherNumberFields : tb::NumberFieldForm{};
  con.screen.MoveCursor(start_row, start_column);
  try {
    // Fields one after another until the keys run out.
    for (int round = 0; round < 1000; ++round) {
      if ((choice & 0x40) != 0) {
        const int length = 1 + (choice + round) % 78;
        const std::string initial((choice & 0x20) != 0 ? static_cast<size_t>(length) : 0, 'x');
        const std::string text =
            (choice & 0x20) != 0 ? tb::TextField(con, length, initial) : tb::TextField(con, length);
        TB_FUZZ_CHECK(text.size() <= static_cast<size_t>(length));
      } else {
        const int width = kWidths[(choice + round) % 4];
        const tb::TypedNumber typed = tb::InputNumber(con, width);
        const double value = typed.value;
        TB_FUZZ_CHECK(typed.typed || value == 0);
        TB_FUZZ_CHECK(std::isfinite(value));
        TB_FUZZ_CHECK(!(value == 0 && std::signbit(value)));
      }
      TB_FUZZ_CHECK(con.screen.Row() >= 1 && con.screen.Row() <= tb::kRows);
      TB_FUZZ_CHECK(con.screen.Column() >= 1 && con.screen.Column() <= tb::kColumns);
    }
  } catch (const tb::InputClosed&) {
  }
  return 0;
}
