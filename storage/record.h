// Record layouts and the record buffer. A layout is a table of fields (name,
// offset, width, encoding), declared once per file and used for reading,
// writing and tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/source_location.h"

namespace tb {

enum class Encoding { kText, kFlag, kByte, kInt16, kSingle, kDouble };

struct Field {
  std::string_view name;
  int offset;
  int width;
  Encoding encoding;
};

// True when the fields lie end to end from offset 0, their widths suit
// their encodings and they add up to the record length. For static_assert.
constexpr bool LayoutIsSound(std::span<const Field> fields, int record_length) {
  int offset = 0;
  for (const Field& field : fields) {
    if (field.offset != offset) return false;
    switch (field.encoding) {
      case Encoding::kFlag:
      case Encoding::kByte:
        if (field.width != 1) return false;
        break;
      case Encoding::kInt16:
        if (field.width != 2) return false;
        break;
      case Encoding::kSingle:
        if (field.width != 4) return false;
        break;
      case Encoding::kDouble:
        if (field.width != 8) return false;
        break;
      case Encoding::kText:
        if (field.width < 1) return false;
        break;
    }
    offset += field.width;
  }
  return offset == record_length;
}

// One record's bytes with typed field access. Setters of 1- and 2-byte
// fields round to a whole number first and fail when it does not fit
// ("ILLEGAL FUNCTION CALL " and "OVERFLOW").
class Record {
 public:
  explicit Record(int length) : bytes_(static_cast<size_t>(length), 0) {}

  int Length() const { return static_cast<int>(bytes_.size()); }
  std::span<uint8_t> Bytes() { return bytes_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  void Clear() { std::fill(bytes_.begin(), bytes_.end(), 0); }

  // All the characters of the field, padding included.
  std::string GetText(const Field& field) const;
  // Left-justified, padded with blanks, cut to the width.
  void SetText(const Field& field, std::string_view text);
  int GetByte(const Field& field) const;
  void SetByte(const Field& field, double value, SourceLocation where = SourceLocation::current());
  int GetInt16(const Field& field) const;
  void SetInt16(const Field& field, double value, SourceLocation where = SourceLocation::current());
  float GetSingle(const Field& field) const;
  void SetSingle(const Field& field, double value, SourceLocation where = SourceLocation::current());
  double GetDouble(const Field& field) const;
  void SetDouble(const Field& field, double value, SourceLocation where = SourceLocation::current());

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace tb
