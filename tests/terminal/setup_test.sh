#!/usr/bin/env bash
# A new company from an empty folder, as a new user starts one: the set-up
# program's walk-through with the sole proprietor's classes, a class and a
# contractor of the user's own; then the ledger in the same folder saves and
# prints a check with them, and the 1099 form shows the company's city line
# with its comma where it belongs.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require setup ledger tallybook
data=$TB_TMP/company
mkdir -p "$data"
printer=$data/printer.txt

TB_DATE=01-02-2024 tb_start "$data" "$TB_BIN/setup"
tb_at "TALLYBOOK-PRO  SET-UP PROGRAM" Space
tb_at "This folder holds no company yet." Space

# --- The company, its banks and opening balances -------------------------
tb_answer " Company name" "Prairie Glass Works"
tb_answer " Street address" "9 Elm Street"
tb_answer " City, state and ZIP code" "Galesburg, IL 61401"
# A number of neither form is asked about, and may be typed again.
tb_answer " Federal identification number (EIN 12-3456789 or SSN 123-45-6789)" "123456789"
tb_at " That is not the form of an EIN or an SSN. Keep it?  Y/N" n
tb_keys C-a C-a C-a C-a C-a C-a C-a C-a C-a
tb_type "12-3456789"
tb_answer " Kind of business (the fifth company line)" "Stained glass"

tb_expect " Up to 5 banks. Banks 1 and 2 keep running balances in the book;"
tb_answer " How many banks?  1 - 5" 2
tb_answer " Name of bank 1" "Knox County Bank"
# A double quote cannot be kept in the tables: the field is asked again.
tb_answer " Name of bank 2" 'Prairie "Savings"'
tb_expect " That text holds a double quote, which the tables cannot hold: type it again"
tb_type "Prairie Savings"

tb_answer " Opening balance of bank 1, Knox County Bank" "2,500.00"
tb_answer " Opening balance of bank 2, Prairie Savings" "400"
tb_answer " Month of the opening balances  1 - 12" 1
tb_answer " Day of the opening balances  1 - 31" 2
# The book's year, this year's when Enter alone is typed.
tb_answer " Year of the opening balances  Enter for 2024" ""

# --- Classes: the sole proprietor's, and one of the user's own ------------
tb_at "    A - A sole proprietor's business (the lines of Schedule C)" a
tb_expect_row 12 "  CLASSES"
tb_expect_row 13 "  1 Gross receipts        9 Mortgage interest      17 Taxes and licenses"
tb_expect_row 22 "  Revenue 1-2   Expense 3-22   Neither 23-24"
tb_answer " Number of the class to change, 25 to add one, -24 to take it away, 0 when done" 25
tb_answer " Name of class 25" "Glass stock"
tb_answer "   1 - Expense   2 - Revenue   3 - Neither Expense or Revenue" 1
# 25 classes take nine rows of three columns.
tb_expect_row 19 "  7 Contract labor       16 Supplies               25 Glass stock"
tb_expect_row 23 "  Revenue 1-2   Expense 3-22, 25   Neither 23-24"
tb_answer " Number of the class to change, 26 to add one, -25 to take it away, 0 when done" 0

# --- A contractor ----------------------------------------------------------
tb_answer " Number of the contractor to change, 1 to add one, 0 when done" 1
tb_answer " Name of contractor 1" "Lakeside Sandblasting"
tb_answer " Street address" "14 Harbor Road"
tb_answer " City, state and ZIP code" "Monmouth, IL 61462"
tb_answer " Identification number" "900-55-0300"
tb_expect " 1 Lakeside Sandblasting"
tb_answer " Number of the contractor to change, 2 to add one, 0 when done" 0

tb_expect " THE NEW COMPANY IS WRITTEN"
tb_expect "   TRANSACT   2 opening balances"
tb_expect "   CONTRACT   1 contractor"
tb_expect " Start the ledger in this folder:  tallybook-ledger"
tb_keys Space
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status of the set-up"

tb_expect_text "company" "$(tr -d '\r' <"$data/company")" 'Prairie Glass Works
9 Elm Street
"Galesburg, IL 61401"
12-3456789
Stained glass'
tb_expect_text "BANK" "$(tr -d '\r' <"$data/BANK")" '2
Knox County Bank,0,0
Prairie Savings,0,0'
tb_expect_text "YEAR" "$(tr -d '\r' <"$data/YEAR")" '2024'
tb_expect_text "the last classes" "$(tr -d '\r' <"$data/CLASS" | tail -n 3)" 'Owner draw,3,0
Transfer,3,0
Glass stock,1,0'
"$TB_BIN/tallybook" check --dir "$data" >"$TB_TMP/check.txt" 2>&1 ||
  tb_fail "tallybook check finds the new book inconsistent: $(cat "$TB_TMP/check.txt")"

# --- The ledger in the same folder ------------------------------------------
TB_DATE=01-15-2024 tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_at "Maximum Record Number 2" a
tb_answer "Record# 3" "Kiln glass"
tb_answer "Enter the Name of the Person or Company Paid." "Lakeside Sandblasting"
tb_answer "Enter the Dollar Amount of the Transaction" "120.00"
tb_expect "25 Glass stock"
tb_answer "Enter The Class of Transaction." 25
tb_answer "Enter Bank Number." 1
tb_answer "Enter Check Number." 1001
tb_answer "Enter Contractor Number For 1099 Forms." 1
changes="Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check"
tb_expect "$changes"
tb_expect_row 4 "4 Class: 25 Glass stock  Expense"
tb_expect_row 6 "6 Check Number  1001 Old balance     \$2500.00 New Balance     \$2380.00"
tb_type -2
tb_at " Do you want to print a check  Y/N" y
tb_at " Do you want to change the check number  Y/N" n
tb_answer " Enter Street Address.  Just press return for none." "14 Harbor Road"
tb_mark "$printer"
tb_answer " Enter City State Zip Code.  Just press return for none." "Monmouth, IL 61462"
tb_expect "$changes"
tb_wait_printed "$printer" 30
tb_printed "$printer" | grep -qF "Lakeside Sandblasting" || tb_fail "the check does not name the contractor"
tb_type 0
tb_answer "Record# 4" ""
tb_at "A - Enter New Transaction" 0
tb_expect "D - Contractor End of Year Summary"
tb_expect_records "$data/TRANSACT" "1|month=1|day=2|description=Opening balance|amount=2500|class_number=0|bank_number=1|bank1_balance=2500|bank2_balance=0
2|month=1|day=2|description=Opening balance|amount=400|class_number=0|bank_number=2|bank1_balance=2500|bank2_balance=400
3|month=1|day=15|description=Kiln glass|amount=120|class_number=25|bank_number=1|bank1_balance=2380|bank2_balance=400" \
  month day description amount class_number bank_number bank1_balance bank2_balance
"$TB_BIN/tallybook" check --dir "$data" >"$TB_TMP/check.txt" 2>&1 ||
  tb_fail "tallybook check finds the book inconsistent: $(cat "$TB_TMP/check.txt")"

# --- The contractor's total and 1099 form -----------------------------------
tb_keys d
tb_at "  B - Print 1099 Tax Forms" a
tb_at "A - Default Disk Drive" a
tb_expect " Press any key to continue"
tb_keys Space
tb_at "D - Contractor End of Year Summary" d
tb_at "  B - Print 1099 Tax Forms" b
tb_mark "$printer"
tb_answer " Enter the number of the Contractor do you want to print  0-Exit  -1 All" 1
tb_wait_printed "$printer" 22
tb_wait_gone ">1_" || tb_fail "the forms screen did not come back"
tb_answer " Enter the number of the Contractor do you want to print  0-Exit  -1 All" 0
tb_expect "D - Contractor End of Year Summary"
tb_expect_text "the 1099 form" "$(tb_printed "$printer"; echo "<end>")" "$(
  printf '\n\n\n\n\n'
  echo "   Prairie Glass Works"
  echo "   9 Elm Street"
  echo "   Galesburg, IL 61401"
  printf '\n\n'
  printf '%-22s%-20s\n' "   12-3456789" "900-55-0300"
  echo
  printf '   %-30s\n' "Lakeside Sandblasting"
  printf '\n\n'
  printf '   %-35s%11s\n' "14 Harbor Road" '$120.00'
  echo
  printf '   %-30s\n' "Monmouth, IL 61462"
  printf '\n\n\n\n'
  echo "<end>"
)"
tb_keys 0
tb_at "Do you want to exit? Y/N" y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status of the ledger"
