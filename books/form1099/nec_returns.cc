/*
 * Turns the payments book, the contractor table and the company file into one NecFiling.
 * GatherNecFiling totals the payments first, then pairs each contractor record with its total by
 * number, and reads the payer last; DueCount and Sound judge the result without touching a file.
 * What is wrong with a party's texts is collected as problems rather than thrown. Amounts are
 * whole cents from the pairing on, until PlainAmount or Dollars writes them.
 */
#include "books/form1099/nec_returns.h"

#include <algorithm>
#include <cmath>

#include "book/contractor_totals.h"
#include "book/form_lines.h"
#include "books/transact_book.h"
#include "formats/company_file.h"
#include "formats/contract.h"
#include "formats/text_table_names.h"
#include "formats/text_table_reader.h"
#include "storage/failure.h"

namespace tb::books {
namespace {

// The company's lines, a text table of the data folder.

NecParty ReadParty(std::string_view name, std::string_view street, std::string_view city_state_zip,
                   std::string_view id_number) {
  // Each text is converted from code page 437 and trimmed first, since the place, the tin and the
  // problems are all worked out from the cleaned texts.
  NecParty party;
  party.name = Trimmed(utf8_from_cp437(name));
  party.street = Trimmed(utf8_from_cp437(street));
  party.city_state_zip = Trimmed(utf8_from_cp437(city_state_zip));
  party.place = split_city_state_zip(party.city_state_zip);
  party.tin_text = Trimmed(utf8_from_cp437(id_number));
  party.tin = read_tin(party.tin_text);
  party.problems = form_line_problems(party.name, party.street, party.city_state_zip, party.tin_text);
  return party;
}

// A missing company file, or a Failure while reading it, gives a payer holding only a problem, so
// the contractors gathered before it are kept.
NecParty ReadPayer(BooksRun& run) {
  if (!DataFileExists(run.access, run.settings, kCompanyFile)) {
    NecParty payer;
    payer.problems.emplace_back("the company file is missing (tallybook-setup writes it)");
    return payer;
  }
  try {
    const CompanyInfo company = read_company_file(run.access, run.settings);
    NecParty payer = ReadParty(company.company_name, company.company_street, company.company_city_state_zip,
                               company.company_id_number);
    return payer;
  } catch (const Failure& failure) {
    NecParty payer;
    payer.problems.push_back("the company file cannot be read: " + Trimmed(ErrorMessage(failure.code)));
    return payer;
  }
}

// Rounds rather than cuts: 0.29 * 100 comes out just under 29 in a double, and a plain cast would
// make it 28.
long long Cents(double dollars) { return std::llround(dollars * 100); }

}  // namespace

long NecFiling::DueCount() const {
  long count = 0;
  for (const NecReturn& r : contractors) count += r.due ? 1 : 0;
  return count;
}

bool NecFiling::Sound() const {
  const long due = DueCount();
  // The payer's problems count only when a form is due.
  if (due > 0 && !payer.problems.empty()) return false;
  for (const NecReturn& r : contractors) {
    // A negative total fails the filing even for a contractor who is not due.
    if (r.cents < 0 || (r.due && !r.recipient.problems.empty())) return false;
  }
  return true;
}

NecFiling GatherNecFiling(BooksRun& run, const NecSources& sources, int year, long long threshold_cents) {
  NecFiling filing;
  filing.year = year;
  filing.threshold_cents = threshold_cents;

  // run.file follows the file being read and is cleared only at the end, so an exception on the
  // way leaves it naming the file in hand.
  run.file = sources.transact;
  ContractorTotals totals;
  {
    TransactBook book(run.access, run.settings, sources.transact);
    totals = total_contractor_payments(book, book.Records());
  }

  if (DataFileExists(run.access, run.settings, kContractFileName)) {
    run.file = std::string(kContractFileName);
    BookFile contract(run.access, HostPath(run.settings, kContractFileName), contract_layout::kLength);
    // A book names contractors 1 to 100 only; records past them are paid
    // nothing.
    const long count = std::min<long>(contract.RecordCount(), kLargestTableNumber);
    for (long n = 1; n <= count; ++n) {
      const ContractRecord c = decode_contract(contract.Read(n));
      NecReturn r;
      r.number = n;
      r.recipient = ReadParty(c.name, c.street, c.city_state_zip, c.id_number);
      r.cents = Cents(totals.of(n));
      // A total equal to the threshold is due: at 60000 cents, 600.00 is due and 599.99 is not.
      r.due = r.cents >= threshold_cents;
      filing.contractors.push_back(std::move(r));
    }
  }
  run.file = std::string(kCompanyFile);
  filing.payer = ReadPayer(run);
  run.file.clear();
  return filing;
}

std::string PlainAmount(long long cents) {
  const long long whole = std::llabs(cents);
  std::string text = std::to_string(whole / 100) + '.';
  // The two digits are written apart to keep a leading zero: 5 cents gives 0.05.
  text += static_cast<char>('0' + whole % 100 / 10);
  text += static_cast<char>('0' + whole % 10);
  return text;
}

std::string Dollars(long long cents) {
  const std::string plain = PlainAmount(cents);
  const size_t point = plain.find('.');
  std::string grouped;
  for (size_t i = 0; i < point; ++i) {
    // A comma goes where a multiple of three digits remains: in 2450 before the 4, while i > 0
    // keeps 245 from starting with one.
    if (i > 0 && (point - i) % 3 == 0) grouped += ',';
    grouped += plain[i];
  }
  return (cents < 0 ? "-$" : "$") + grouped + plain.substr(point);
}

}  // namespace tb::books
