// The print position shared by the screen and the printer, so that a print
// statement (items, tab, zone, end of line) is written the same way to either.
#pragma once

#include <string>
#include <string_view>

namespace tb {

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  // Writes the bytes at the print position.
  virtual void Write(std::string_view bytes) = 0;
  // Ends the line: the next item starts in column 1 of the next line.
  virtual void EndLine() = 0;
  // The column (1-based) the next byte will be written to.
  virtual int Column() const = 0;
};

// Moves the print position to the column: blanks up to it, or on the next
// line when the position is already past it.
void TabTo(PrintTarget& target, int column);

inline constexpr int kPrintZoneWidth = 14;
// Moves the print position to the start of the next 14-column print zone.
void NextZone(PrintTarget& target);

// A print statement: Out(screen).Text("Record ").Plain(n).Tab(30).End();
// Leaving without End() is the continuation form (the position stays).
class Out {
 public:
  explicit Out(PrintTarget& target) : target_(target) {}
  Out& Text(std::string_view text);
  Out& Plain(int value);
  Out& Plain(long value);
  Out& Plain(long long value);
  Out& Plain(float value);
  Out& Plain(double value);
  Out& Picture(std::string_view picture, double value);
  Out& Tab(int column);
  Out& Zone();
  void End();

 private:
  PrintTarget& target_;
};

}  // namespace tb
