// tallybook 1099: who is due a Form 1099-NEC for the year's payments, what
// must be put right first, the recipients' copies as PDF and the IRIS file.
#pragma once

#include <optional>
#include <string>

#include "books/book_files.h"
#include "books/form1099/nec_returns.h"

namespace tb::books {

struct Form1099Options {
  // The year the book's payments were made in.
  int year = 0;
  // --threshold, in cents.
  std::optional<long long> threshold_cents;
  NecSources sources;
  std::optional<std::string> pdf;
  std::optional<std::string> iris;
  std::optional<std::string> iris_template;
};

// Writes the report on run.out and the files asked for. Returns 0 when
// every due form can be made, 1 when something must be put right first
// (each named; then no file is written), 2 when the year's threshold is
// not known.
int RunForm1099(BooksRun& run, const Form1099Options& options);

}  // namespace tb::books
