// The year's Forms 1099-NEC as plain values: the payer from company, and
// each contractor with the year's total, whether a form is due and what
// keeps it from being made. The report, the recipients' copies and the
// IRIS file are all made from this.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/tin.h"
#include "book/us_address.h"
#include "books/book_files.h"

namespace tb::books {

// The payer or a recipient as the boxes of the form take them; texts in
// UTF-8 without their padding.
struct NecParty {
  std::string name;
  std::string street;
  // The city, state and ZIP line as stored, and its parts.
  std::string city_state_zip;
  CityStateZip place;
  std::string tin_text;
  TinReading tin;
  // What must be put right before a form can name this party.
  std::vector<std::string> problems;
};

struct NecReturn {
  // The contractor's number in CONTRACT.
  long number = 0;
  NecParty recipient;
  // What the book paid over the year, less refunds, in cents.
  long long cents = 0;
  bool due = false;
};

struct NecFiling {
  int year = 0;
  long long threshold_cents = 0;
  NecParty payer;
  // Every contractor of CONTRACT that a book can name, in number order.
  std::vector<NecReturn> contractors;

  long DueCount() const;
  // Nothing to put right in a form that is due, nor a negative total.
  bool Sound() const;
};

// Where the year's files are: the book (TRANSACT of the year), its
// contractors and the company's lines.
struct NecSources {
  std::string transact = "TRANSACT";
};

// Reads the book, CONTRACT and company of run.settings' folder.
NecFiling GatherNecFiling(BooksRun& run, const NecSources& sources, int year, long long threshold_cents);

// "$2,450.00", "-$50.00".
std::string Dollars(long long cents);
// "2450.00"; the cents as they are, without a sign for a negative amount.
std::string PlainAmount(long long cents);

}  // namespace tb::books
