// Damaged versions of good data files, made the ways files really go bad:
// cut short, a partial last record, random bytes, stray 0 and Ctrl-Z bytes,
// MBF numbers with impossible exponents, absurd counts and endless lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/record.h"

namespace tb::test {

struct Fixture {
  std::string name;
  std::string bytes;
};

// A small deterministic generator (splitmix64), the same on every library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. bound-1.
  size_t Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(Next() % bound); }
  bool Chance(int percent) { return Below(100) < static_cast<size_t>(percent); }
  uint8_t Byte() { return static_cast<uint8_t>(Next()); }
  std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(Byte());
    return bytes;
  }

 private:
  uint64_t state_;
};

inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Every way a small text file goes bad, from a good one. With every_cut, a
// cut at each length; otherwise about a dozen cuts spread over the file.
inline std::vector<Fixture> TextVariants(std::string_view good, bool every_cut = true) {
  std::vector<Fixture> out;
  const std::string text(good);
  out.push_back({"empty", ""});
  const size_t cut_step = every_cut ? 1 : std::max<size_t>(1, text.size() / 12);
  for (size_t cut = 0; cut < text.size(); cut += cut_step) {
    out.push_back({"cut at " + std::to_string(cut), text.substr(0, cut)});
  }
  out.push_back({"line feeds only", Replaced(text, "\r\n", "\n")});
  out.push_back({"carriage returns only", Replaced(text, "\r\n", "\r")});
  for (size_t at = 0; at < text.size(); at += cut_step) {
    std::string zero = text;
    zero.insert(at, 1, '\0');
    out.push_back({"byte 0 at " + std::to_string(at), zero});
    std::string mark = text;
    mark.insert(at, 1, '\x1a');
    out.push_back({"Ctrl-Z at " + std::to_string(at), mark});
  }
  // Lines of 100,000 characters: before the first line, and inside each
  // line in turn (which makes its item that long).
  out.push_back({"long first line", std::string(100000, 'x') + "\r\n" + text});
  size_t line = 0;
  for (size_t at = 0; at < text.size() && line < 16; ++line) {
    std::string long_line = text;
    long_line.insert(at, std::string(100000, 'y'));
    out.push_back({"long line " + std::to_string(line + 1), long_line});
    at = text.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
  }
  out.push_back({"long quoted item", "\"" + std::string(100000, 'q') + "\"," + text});
  out.push_back({"unclosed quote", "\"" + text});
  out.push_back({"only separators", std::string(5000, ',') + "\r\n\r\n" + std::string(5000, ' ')});
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    Random random(seed);
    out.push_back({"random bytes " + std::to_string(seed), random.Bytes(1 + random.Below(3000))});
    std::string mutated = text;
    for (char& c : mutated) {
      if (random.Chance(5)) c = static_cast<char>(random.Byte());
    }
    out.push_back({"mutated " + std::to_string(seed), mutated});
  }
  return out;
}

// A count line in front of the rest of a CLASS or BANK file.
inline std::vector<Fixture> CountVariants(std::string_view entries) {
  std::vector<Fixture> out;
  for (const char* count :
       {"0", "-1", "1000000000", "abc", "", "2.7", "-0", "1e9", "99999999999999999999999", "\"3\"", " 3 "}) {
    out.push_back({std::string("count ") + count, std::string(count) + "\r\n" + std::string(entries)});
  }
  return out;
}

inline void SetBytes(std::string& file, size_t at, std::string_view bytes) {
  if (at + bytes.size() <= file.size()) file.replace(at, bytes.size(), bytes);
}

// Every way a record file goes bad, from a good one with its layout.
inline std::vector<Fixture> RecordVariants(std::string_view good, int length, std::span<const Field> fields,
                                           bool every_cut = true) {
  std::vector<Fixture> out;
  const std::string file(good);
  const size_t records = file.size() / static_cast<size_t>(length);
  const size_t cut_step = every_cut ? 1 : static_cast<size_t>(length) / 3 + 1;
  for (size_t cut = 0; cut < file.size(); cut += cut_step) {
    out.push_back({"cut at " + std::to_string(cut), file.substr(0, cut)});
  }
  out.push_back({"partial record after", file + std::string(static_cast<size_t>(length) / 2, 'P')});
  out.push_back({"zero record last", file + std::string(static_cast<size_t>(length), '\0')});
  out.push_back({"zero record first", std::string(static_cast<size_t>(length), '\0') + file});
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Random random(seed * 7919);
    out.push_back({"random records " + std::to_string(seed),
                   random.Bytes(static_cast<size_t>(length) * (1 + random.Below(6)))});
    out.push_back({"random tail " + std::to_string(seed),
                   file + random.Bytes(random.Below(2 * static_cast<size_t>(length)))});
    std::string mutated = file;
    for (char& c : mutated) {
      if (random.Chance(8)) c = static_cast<char>(random.Byte());
    }
    out.push_back({"mutated " + std::to_string(seed), mutated});
  }
  // Each numeric field of every record at its extremes; MBF numbers with
  // exponent 0 (zero, whatever the mantissa) and 255 (the largest there are)
  // and any mantissa.
  for (const Field& field : fields) {
    std::vector<std::pair<std::string, std::string>> values;
    switch (field.encoding) {
      case Encoding::kByte:
        values = {{"0", std::string(1, '\0')}, {"255", "\xff"}, {"101", "\x65"}, {"13", "\x0d"}};
        break;
      case Encoding::kInt16:
        values = {{"-32768", std::string("\x00\x80", 2)}, {"32767", "\xff\x7f"}, {"-1", "\xff\xff"}};
        break;
      case Encoding::kSingle:
      case Encoding::kDouble: {
        const size_t width = static_cast<size_t>(field.width);
        Random random(static_cast<uint64_t>(field.offset) + 17);
        std::string any = random.Bytes(width - 1);
        values = {{"exponent 0", any + std::string(1, '\0')},
                  {"exponent 255", any + "\xff"},
                  {"largest", std::string(width - 2, '\xff') + "\x7f\xff"},
                  {"most negative", std::string(width - 1, '\xff') + "\xff"},
                  {"smallest", std::string(width - 1, '\0') + "\x01"},
                  {"exponent 255 zero mantissa", std::string(width - 1, '\0') + "\xff"}};
        break;
      }
      case Encoding::kText:
      case Encoding::kFlag:
        values = {{"zeros", std::string(static_cast<size_t>(field.width), '\0')},
                  {"control bytes", std::string(static_cast<size_t>(field.width), '\x1a')},
                  {"high bytes", std::string(static_cast<size_t>(field.width), '\xff')}};
        break;
    }
    for (const auto& [label, bytes] : values) {
      std::string variant = file;
      for (size_t r = 0; r < records; ++r)
        SetBytes(variant, r * static_cast<size_t>(length) + static_cast<size_t>(field.offset), bytes);
      out.push_back({std::string(field.name) + " " + label, variant});
    }
  }
  return out;
}

}  // namespace tb::test
