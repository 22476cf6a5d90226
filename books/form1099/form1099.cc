/*
 * Runs the 1099 report from threshold to files. The threshold is settled first because the filing
 * is gathered with it; payer, contractors, deadlines and problems are then printed from that one
 * filing. The number of problems printed decides whether the run goes on: any at all ends it
 * before the PDF or IRIS step. The PDF comes before the IRIS file, and a failure in either gives
 * 1. The report goes to run.out, and unreadable templates or unwritable files are told on run.err.
 */
#include "books/form1099/form1099.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include "books/form1099/copy_b_pdf.h"
#include "books/form1099/filing_year.h"
#include "books/form1099/iris_csv.h"
#include "books/tables/csv_rows.h"

namespace tb::books {
namespace {

// Widths count bytes, not characters. Text already as wide as the column is returned whole, so a
// long name pushes the rest of its row to the right instead of being cut.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string TinText(const TinReading& tin) {
  if (tin.kind == TinKind::kNone) return "-";
  return std::string(tin_kind_name(tin.kind)) + ' ' + tin.Dashed();
}

void WritePayer(std::ostream& out, const NecParty& payer) {
  out << "Payer: " << (payer.name.empty() ? "(no name)" : payer.name);
  if (payer.tin.kind != TinKind::kNone) out << ", " << TinText(payer.tin);
  out << '\n';
  if (!payer.street.empty() || !payer.city_state_zip.empty())
    out << "       " << payer.street << (payer.street.empty() ? "" : ", ") << payer.city_state_zip << '\n';
}

void WriteContractors(std::ostream& out, const NecFiling& filing) {
  if (filing.contractors.empty()) {
    out << "No contractors in CONTRACT.\n";
    return;
  }
  // The widths here must match the rows below: 4 for the number, 2 spaces, 31 for the name, 13 for
  // the amount, then the 7 of "not due" with 2 spaces on each side.
  out << " No.  " << Padded("Contractor", 31) << RightAligned("Paid", 13) << "  Form     TIN\n";
  for (const NecReturn& r : filing.contractors) {
    out << RightAligned(std::to_string(r.number), 4) << "  " << Padded(r.recipient.name, 31)
        << RightAligned(Dollars(r.cents), 13) << "  " << (r.due ? "due    " : "not due") << "  "
        << TinText(r.recipient.tin) << '\n';
  }
}

// What keeps the forms from being made, one line each.
long WriteProblems(std::ostream& out, const NecFiling& filing) {
  // Counts the lines written. The caller takes 0 as leave to make the files, so whatever must hold
  // them back has to go through the helper below.
  long count = 0;
  const auto line = [&](const std::string& who, const std::string& what) {
    // The heading is printed with the first problem only, so a filing without problems prints
    // nothing here.
    if (count++ == 0) out << "\nTo put right before the forms are made:\n";
    out << "  " << who << ": " << what << '\n';
  };
  // The payer's details matter only on a form, so with no form due its problems are neither shown
  // nor counted.
  if (filing.DueCount() > 0) {
    for (const std::string& problem : filing.payer.problems) line("payer (company)", problem);
  }
  for (const NecReturn& r : filing.contractors) {
    const std::string who = "contractor " + std::to_string(r.number) + " " + r.recipient.name;
    // Tested before the due check, so a negative total holds the files back whether or not the
    // contractor is marked due.
    if (r.cents < 0) {
      line(who, "a negative total, " + Dollars(r.cents) +
                    ": more came back by deposit than was paid; no form can report it, see the book");
    }
    if (!r.due) continue;
    for (const std::string& problem : r.recipient.problems) line(who, problem);
  }
  return count;
}

void WriteDeadlines(std::ostream& out, const NecFiling& filing) {
  const CalendarDate due = NecDueDate(filing.year);
  const long returns = filing.DueCount();
  out << '\n'
      << returns << (returns == 1 ? " form" : " forms") << " due, " << returns
      << (returns == 1 ? " information return" : " information returns") << " of Form 1099-NEC.\n";
  out << "Due to the recipients (Copy B) and to the IRS (Copy A): " << LongDate(due);
  // NecDueDate leaves the day at 31 unless it moved the date, so another day means a weekend. The
  // moved date is still in the same year, which makes due.year right for 31 January too.
  if (due.day != 31) out << " (31 January " << due.year << " falls on a weekend)";
  out << ".\n";
  // Only this book's returns are counted here. The limit covers returns of all kinds together, so
  // below it the other branch states the rule instead of saying that paper is allowed.
  if (returns >= kElectronicFilingFrom) {
    out << "Copy A must be filed electronically: " << returns
        << " returns, and 10 or more information returns must go through IRIS (--iris).\n";
  } else {
    out << "Copy A through IRIS (--iris), or on paper on the red scannable form with Form 1096; "
           "10 or more information returns of all kinds together must be filed electronically.\n";
  }
  out << "The ledger's own forms (main menu D, B) print the lines of the older pre-printed 1099-MISC\n"
         "stock; payments from 2020 on are reported on Form 1099-NEC, made here.\n";
}

// Replaces whatever the path held. The file is closed before the state is read because buffered
// bytes may reach the disk only then, and a full disk would otherwise pass as success.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

// The header row of the portal's template: the first row of the file.
std::optional<std::vector<std::string>> ReadTemplateHeader(BooksRun& run, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), {});
  if (!file.good() && !file.eof()) text.clear();
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first column's name
  // and be copied into the header of the IRIS file.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::optional<CsvProblem> problem;
  const std::vector<CsvRow> rows = ReadCsvRows(text, problem);
  if (problem) {
    run.err << "tallybook: " << path << ": line " << problem->line << ", column " << problem->column << ": "
            << problem->message << '\n';
    return std::nullopt;
  }
  if (rows.empty() || rows[0].cells.empty()) {
    run.err << "tallybook: " << path << ": no header row to lay the IRIS file out by\n";
    return std::nullopt;
  }
  return rows[0].cells;
}

// The IRIS file or files; 0 when written, 1 when not.
int WriteIris(BooksRun& run, const NecFiling& filing, const Form1099Options& options) {
  // Left empty without a template, which makes MakeIrisFiles use its built-in header.
  std::vector<std::string> header;
  if (options.iris_template) {
    const auto given = ReadTemplateHeader(run, *options.iris_template);
    if (!given) return 1;
    header = *given;
  }
  const IrisFiles iris = MakeIrisFiles(filing, header, *options.iris);
  // Warnings are shown even when problems follow, and do not stop the files; a single problem
  // does.
  for (const std::string& warning : iris.warnings) run.out << "IRIS warning: " << warning << '\n';
  for (const std::string& problem : iris.problems) run.out << "IRIS: " << problem << '\n';
  if (!iris.problems.empty()) {
    run.out << "No IRIS file written.\n";
    return 1;
  }
  for (const IrisFiles::File& file : iris.files) {
    if (!WriteWholeFile(file.path, file.bytes)) {
      run.err << "tallybook: " << file.path << ": cannot be written\n";
      return 1;
    }
    run.out << "Wrote " << file.path << ": " << file.returns << (file.returns == 1 ? " return" : " returns")
            << " for the IRIS portal (Copy A).\n";
  }
  return 0;
}

}  // namespace

int RunForm1099(BooksRun& run, const Form1099Options& options) {
  std::ostream& out = run.out;
  const std::optional<long long> table = NecThresholdCents(options.year);
  // Ends before the book is gathered. For 2027 without --threshold this returns 2; with it, the
  // run goes on under a notice.
  if (!table && !options.threshold_cents) {
    run.err << "tallybook: the threshold table has no entry for " << options.year
            << " (it knows 2020 to 2026); give the year's threshold with --threshold AMOUNT\n";
    return 2;
  }
  // The option wins over the table. For 2026, --threshold 600.00 gives 60000 cents against the
  // table's 200000 and brings the second notice; giving 2000.00 brings none.
  const long long threshold = options.threshold_cents ? *options.threshold_cents : *table;
  if (!table) {
    out << "Notice: the threshold table has no entry for " << options.year << "; " << Dollars(threshold)
        << " is --threshold's.\n";
  } else if (threshold != *table) {
    out << "Notice: --threshold " << Dollars(threshold) << " instead of the table's " << Dollars(*table)
        << " for " << options.year << ".\n";
  }

  const NecFiling filing = GatherNecFiling(run, options.sources, options.year, threshold);
  out << "Form 1099-NEC for payments made in " << filing.year << ", from the book "
      << options.sources.transact << '\n';
  out << "A form is due for " << Dollars(threshold) << " or more.\n";
  WritePayer(out, filing.payer);
  out << '\n';
  WriteContractors(out, filing);
  WriteDeadlines(out, filing);
  const long problems = WriteProblems(out, filing);
  // Returns 1 even when no file was asked for, so a plain report also tells by its exit code that
  // something must be put right.
  if (problems > 0) {
    if (options.pdf || options.iris) out << "No file written until each is put right.\n";
    return 1;
  }
  if (options.pdf) {
    // An empty string from WriteCopyBPdf means the PDF was made; other text is the reason it was
    // not.
    if (const std::string problem = WriteCopyBPdf(filing, *options.pdf); !problem.empty()) {
      run.err << "tallybook: " << *options.pdf << ": cannot be written: " << problem << '\n';
      return 1;
    }
    const long due = filing.DueCount();
    out << "Wrote " << *options.pdf << ": Copy B for " << due << (due == 1 ? " recipient" : " recipients")
        << ", one form a page, for plain paper.\n";
  }
  if (options.iris && WriteIris(run, filing, options) != 0) return 1;
  return 0;
}

}  // namespace tb::books
