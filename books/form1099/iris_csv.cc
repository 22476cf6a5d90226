/*
 * Lays the due returns out as CSV for the IRIS portal under whatever header is given, or a
 * built-in one. Each heading is folded and matched to a field once; every row is then filled by
 * walking those columns in order, so cells stay aligned with the header. Missing key columns and
 * negative totals are problems and yield no files, while unknown columns, split names and
 * shortened text are only warnings. Large filings are spread over numbered files, each with its
 * own header row.
 */
#include "books/form1099/iris_csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace tb::books {
namespace {

// Used when the caller gives no header. ColumnOf recognises each of these names, so this header
// brings no warning about unknown columns; a name added here needs a match there too.
constexpr std::array<std::string_view, 54> kBuiltInHeader{
    "Form Type",
    "Tax Year",
    "Payer TIN Type",
    "Payer Taxpayer ID Number",
    "Payer Name Type",
    "Payer Business or Entity Name Line 1",
    "Payer Business or Entity Name Line 2",
    "Payer First Name",
    "Payer Middle Name",
    "Payer Last Name (Surname)",
    "Payer Suffix",
    "Payer Address Line 1",
    "Payer Address Line 2",
    "Payer City/Town",
    "Payer State/Province/Territory",
    "Payer ZIP/Postal Code",
    "Payer Country",
    "Recipient TIN Type",
    "Recipient Taxpayer ID Number",
    "Recipient Name Type",
    "Recipient Business or Entity Name Line 1",
    "Recipient Business or Entity Name Line 2",
    "Recipient First Name",
    "Recipient Middle Name",
    "Recipient Last Name (Surname)",
    "Recipient Suffix",
    "Recipient Address Line 1",
    "Recipient Address Line 2",
    "Recipient City/Town",
    "Recipient State/Province/Territory",
    "Recipient ZIP/Postal Code",
    "Recipient Country",
    "Office Code",
    "Account Number",
    "Second TIN Notice",
    "Box 1 - Nonemployee Compensation",
    "Box 2 - Direct Sales Indicator",
    "Box 3 - Excess Golden Parachute Payments",
    "Box 4 - Federal Income Tax Withheld",
    "Combined Federal/State Filing",
    "State 1",
    "State 1 - Payer State Number",
    "State 1 - State Income",
    "State 1 - State Tax Withheld",
    "State 1 - Local Income",
    "State 1 - Local Tax Withheld",
    "State 1 - Locality",
    "State 2",
    "State 2 - Payer State Number",
    "State 2 - State Income",
    "State 2 - State Tax Withheld",
    "State 2 - Local Income",
    "State 2 - Local Tax Withheld",
    "State 2 - Locality",
};

// What a column holds. Those marked empty are known and left empty: the
// book holds no direct sales, withholding, state filing, tips or overtime.
enum class Field {
  // Left empty like kEmpty, but MakeIrisFiles also warns of it, so that a heading the portal has
  // changed or added is noticed.
  kUnknown,
  kEmpty,
  kFormType,
  kTaxYear,
  kTinType,
  kTin,
  kNameType,
  kNameLine1,
  kNameLine2,
  kFirstName,
  kMiddleName,
  kLastName,
  kSuffix,
  kAddressLine1,
  kAddressLine2,
  kCity,
  kState,
  kZip,
  kCountry,
  kBox1,
};

// The recipient flag tells whose name, TIN or address goes in. It stays false for columns that
// belong to neither party, such as the tax year and box 1, and the search for needed columns
// relies on that.
struct Column {
  Field field = Field::kUnknown;
  bool recipient = false;
};

// The longest text each field takes, as the IRS's electronic forms take
// them.
size_t LengthOf(Field field) {
  switch (field) {
    case Field::kNameLine1:
    case Field::kNameLine2: return 75;
    case Field::kFirstName:
    case Field::kMiddleName:
    case Field::kLastName: return 20;
    case Field::kSuffix: return 4;
    case Field::kAddressLine1:
    case Field::kAddressLine2: return 35;
    case Field::kCity: return 22;
    default: return 0;
  }
}

// Words for the warning about shortened text. Second lines need none, since they are filled empty
// and so never cut.
std::string_view FieldName(Field field) {
  switch (field) {
    case Field::kNameLine1: return "name line 1";
    case Field::kFirstName: return "first name";
    case Field::kMiddleName: return "middle name";
    case Field::kLastName: return "last name";
    case Field::kSuffix: return "suffix";
    case Field::kAddressLine1: return "address line 1";
    case Field::kCity: return "city";
    default: return "text";
  }
}

// Letters and digits only, lower case: "Box 1 - Nonemployee Compensation"
// is "box1nonemployeecompensation".
std::string Folded(std::string_view header) {
  std::string folded;
  for (char c : header) {
    // The cast matters: isalnum and tolower are undefined for negative values, which bytes above
    // 127 can be where char is signed.
    if (std::isalnum(static_cast<unsigned char>(c)) != 0)
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

Field PartyField(std::string_view rest) {
  if (Has(rest, "tintype")) return Field::kTinType;
  if (Has(rest, "nametype")) return Field::kNameType;
  if (rest == "tin" || Has(rest, "taxpayerid") || Has(rest, "identificationnumber")) return Field::kTin;
  if (Has(rest, "firstname")) return Field::kFirstName;
  if (Has(rest, "middlename")) return Field::kMiddleName;
  if (Has(rest, "lastname") || Has(rest, "surname")) return Field::kLastName;
  if (Has(rest, "suffix")) return Field::kSuffix;
  if (Has(rest, "address")) return Has(rest, "2") ? Field::kAddressLine2 : Field::kAddressLine1;
  if (Has(rest, "name")) return Has(rest, "2") ? Field::kNameLine2 : Field::kNameLine1;
  if (Has(rest, "city") || Has(rest, "town")) return Field::kCity;
  if (Has(rest, "state") || Has(rest, "province")) return Field::kState;
  if (Has(rest, "zip") || Has(rest, "postal")) return Field::kZip;
  if (Has(rest, "country")) return Field::kCountry;
  return Field::kUnknown;
}

Column ColumnOf(std::string_view header) {
  const std::string folded = Folded(header);
  const std::string_view name = folded;
  for (const auto& [prefix, recipient] :
       {std::pair<std::string_view, bool>{"payer", false}, {"recipient", true}, {"payee", true}}) {
    // Only a prefix names the party. "State 1 - Payer State Number" starts with "state", so it
    // falls through to the state columns below and is left empty.
    if (name.starts_with(prefix)) return {PartyField(name.substr(prefix.size())), recipient};
  }
  if (Has(name, "formtype")) return {Field::kFormType};
  if (Has(name, "taxyear")) return {Field::kTaxYear};
  if (Has(name, "nonemployeecompensation")) return {Field::kBox1};
  for (std::string_view known :
       {"officecode", "accountnumber", "secondtinnotice", "2ndtinnotice", "directsales", "goldenparachute",
        "federalincometaxwithheld", "combinedfederalstate", "cashtips", "tippedoccupation", "overtime"}) {
    if (Has(name, known)) return {Field::kEmpty};
  }
  // Comes last and looks at the start only, so it catches the numbered state and local columns
  // without taking headings that merely mention a state.
  if (name.starts_with("state") || name.starts_with("local")) return {Field::kEmpty};
  return {Field::kUnknown};
}

bool IsSuffix(std::string_view word) {
  // Folding drops case and punctuation, so "Jr." and "JR" both match "jr".
  std::string folded = Folded(word);
  for (std::string_view suffix : {"jr", "sr", "ii", "iii", "iv", "v"}) {
    if (folded == suffix) return true;
  }
  return false;
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: Smith, "Al" becomes "Smith, ""Al""".
std::string Quoted(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string Row(const std::vector<std::string>& cells) {
  std::string row;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) row += ',';
    row += Quoted(cells[i]);
  }
  return row + "\r\n";
}

// Cuts the text to the field's length, at a character's start.
std::string Cut(const std::string& text, Field field, bool& cut) {
  const size_t most = LengthOf(field);
  if (most == 0 || text.size() <= most) return text;
  // Steps back over UTF-8 continuation bytes so that no character is split. With a limit of 20 and
  // a two-byte character at bytes 19 and 20, byte 20 is a continuation, so end drops to 19 and the
  // whole character is left out.
  size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  cut = true;
  return text.substr(0, end);
}

// Fills rows for one filing and one set of columns. It holds references only, so all three must
// outlive it; its const methods still add to the caller's warnings through the reference.
struct Filler {
  const NecFiling& filing;
  const std::vector<Column>& columns;
  std::vector<std::string>& warnings;

  std::string Value(const NecReturn& r, Column column) const {
    const NecParty& party = column.recipient ? r.recipient : filing.payer;
    const bool person = party.tin.kind == TinKind::kSsn || party.tin.kind == TinKind::kItin;
    const PersonName names = person ? SplitPersonName(party.name) : PersonName{};
    switch (column.field) {
      case Field::kFormType: return "1099-NEC";
      case Field::kTaxYear: return std::to_string(filing.year);
      case Field::kTinType: return std::string(tin_kind_name(party.tin.kind));
      case Field::kTin: return party.tin.Dashed();
      case Field::kNameType: return person ? "I" : "B";
      case Field::kNameLine1: return person ? "" : party.name;
      case Field::kFirstName: return names.first;
      case Field::kMiddleName: return names.middle;
      case Field::kLastName: return names.last;
      case Field::kSuffix: return names.suffix;
      case Field::kAddressLine1: return party.street;
      case Field::kCity: return party.place.city;
      case Field::kState: return party.place.state;
      case Field::kZip: return party.place.zip;
      case Field::kCountry: return "US";
      case Field::kBox1: return PlainAmount(r.cents);
      default: return "";
    }
  }

  std::vector<std::string> Cells(const NecReturn& r) const {
    std::vector<std::string> cells;
    for (const Column& column : columns) {
      bool cut = false;
      cells.push_back(Cut(Value(r, column), column.field, cut));
      if (cut) {
        const std::string who = column.recipient
                                    ? "contractor " + std::to_string(r.number) + " " + r.recipient.name
                                    : "the payer";
        const std::string warning = who + ": " + std::string(FieldName(column.field)) + " cut to " +
                                    std::to_string(LengthOf(column.field)) + " characters, '" + cells.back() +
                                    "'";
        // The payer's cells are the same in every row, so without this check a long payer name
        // would be warned of once for each return.
        if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
          warnings.push_back(warning);
      }
    }
    return cells;
  }
};

// Puts the number before the extension: "out/iris.csv" with 2 gives "out/iris-2.csv". A dot before
// the last slash belongs to a directory, so "forms.d/iris" gives "forms.d/iris-2".
std::string NumberedPath(const std::string& path, size_t n) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = has_extension ? path.substr(0, dot) : path;
  const std::string extension = has_extension ? path.substr(dot) : "";
  return stem + '-' + std::to_string(n) + extension;
}

}  // namespace

std::span<const std::string_view> BuiltInIrisHeader() { return kBuiltInHeader; }

// Splits at spaces, and runs of them count as one. "John Q Public, Jr." gives first "John", middle
// "Q", last "Public" and suffix "Jr."; "Mary Ann Lee Jones" gives middle "Ann Lee". A single word
// becomes the last name, and an empty name gives four empty parts.
PersonName SplitPersonName(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  PersonName person;
  // A suffix is taken only from three words or more, so that a first and a last name remain; in
  // "Ann V" the V is the last name.
  if (words.size() > 2 && IsSuffix(words.back())) {
    person.suffix = words.back();
    words.pop_back();
    // Removes the comma that stood between the last name and the suffix.
    if (!words.back().empty() && words.back().back() == ',') words.back().pop_back();
  }
  if (words.empty()) return person;
  person.last = words.back();
  if (words.size() > 1) person.first = words.front();
  for (size_t i = 1; i + 1 < words.size(); ++i)
    person.middle += (person.middle.empty() ? "" : " ") + words[i];
  return person;
}

IrisFiles MakeIrisFiles(const NecFiling& filing, const std::vector<std::string>& given_header,
                        const std::string& path) {
  IrisFiles result;
  std::vector<std::string> header = given_header;
  if (header.empty()) header.assign(kBuiltInHeader.begin(), kBuiltInHeader.end());

  std::vector<Column> columns;
  for (size_t i = 0; i < header.size(); ++i) {
    // One entry for each heading, unknown ones included, because rows are filled by position.
    columns.push_back(ColumnOf(header[i]));
    if (columns.back().field == Field::kUnknown) {
      result.warnings.push_back("column " + std::to_string(i + 1) + " '" + header[i] +
                                "' is not one tallybook fills: left empty");
    }
  }
  const auto found = [&](Field field, bool recipient) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](const Column& c) { return c.field == field && c.recipient == recipient; });
  };
  struct Needed {
    Field field;
    bool recipient;
    const char* what;
  };
  for (const Needed& needed :
       {Needed{Field::kTaxYear, false, "the tax year"}, Needed{Field::kTin, false, "the payer's TIN"},
        Needed{Field::kTin, true, "the recipient's TIN"},
        Needed{Field::kBox1, false, "box 1's nonemployee compensation"}}) {
    // Each missing column is noted without stopping, so a bad template shows all its gaps at once.
    if (!found(needed.field, needed.recipient))
      result.problems.push_back(std::string("the header has no column for ") + needed.what);
  }
  if (!found(Field::kNameLine1, true) && !found(Field::kLastName, true))
    result.problems.emplace_back("the header has no column for the recipient's name");
  for (const NecReturn& r : filing.contractors) {
    if (r.cents < 0) {
      result.problems.push_back("contractor " + std::to_string(r.number) + " " + r.recipient.name +
                                ": a negative total, " + Dollars(r.cents) + ", cannot be filed");
    }
  }
  // Returns with no files but with the warnings so far, before names are split or rows are built.
  if (!result.problems.empty()) return result;

  std::vector<const NecReturn*> due;
  for (const NecReturn& r : filing.contractors) {
    if (r.due) due.push_back(&r);
  }
  for (const NecReturn* r : due) {
    const TinKind kind = r->recipient.tin.kind;
    if (kind != TinKind::kSsn && kind != TinKind::kItin) continue;
    // CONTRACT keeps one name line; a person's is filed in its parts.
    const PersonName person = SplitPersonName(r->recipient.name);
    result.warnings.push_back("contractor " + std::to_string(r->number) + " " + r->recipient.name + ": an " +
                              std::string(tin_kind_name(kind)) + "'s name goes in as first '" + person.first +
                              "', middle '" + person.middle + "', last '" + person.last +
                              "': see that it is the person's name");
  }
  const Filler filler{filing, columns, result.warnings};
  // Rounds up: with N returns to a file, 2N due gives 2 files and 2N + 1 gives 3. When nothing is
  // due, one file is still made, holding the header alone.
  const size_t file_count = due.empty() ? 1 : (due.size() + kIrisReturnsPerFile - 1) / kIrisReturnsPerFile;
  for (size_t f = 0; f < file_count; ++f) {
    // A single file keeps the path as given; numbers from 1 are added only when there are several.
    IrisFiles::File file{file_count == 1 ? path : NumberedPath(path, f + 1), Row(header), 0};
    for (size_t i = f * kIrisReturnsPerFile; i < due.size() && i < (f + 1) * kIrisReturnsPerFile; ++i) {
      file.bytes += Row(filler.Cells(*due[i]));
      ++file.returns;
    }
    result.files.push_back(std::move(file));
  }
  return result;
}

}  // namespace tb::books
