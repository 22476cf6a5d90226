#!/usr/bin/env bash
# One working session with the ledger in a real terminal, through every
# function of its menus, on the demo company: five transactions entered
# (a check printed on the way), one viewed, corrected and printed, a scan
# on paper with the class subtotals, a bank statement reconciled with the
# payroll checks, the car log, the contractor totals and a 1099 form. Each
# step is checked on the screen, in the printer file and in the data files.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook make_demo
data=$TB_TMP/data
tb_ledger_folder "$data"
printer=$data/printer.txt
# The payroll program's checks: one to clear, one still out, one after the
# statement date.
tb_payck "$data/Payck" 2/10/400/501 2/15/350/502 3/3/410/503
mkdir -p "$TB_TMP/before"
cp "$data/Payck" "$TB_TMP/before/Payck"

TB_DATE=02-20-1987 tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu

# --- Entry ---------------------------------------------------------------
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_at "Maximum Record Number 0" a

# Answers the seven items of one transaction: record number, description,
# payee, amount, class, bank, then the check number when a bank is given,
# then the contractor.
enter_items() {
  local record=$1 description=$2 payee=$3 amount=$4 class=$5 bank=$6 check=$7 contractor=$8
  tb_answer "Record# $record" "$description"
  tb_answer "Enter the Name of the Person or Company Paid." "$payee"
  tb_answer "Enter the Dollar Amount of the Transaction" "$amount"
  tb_answer "Enter The Class of Transaction." "$class"
  tb_answer "Enter Bank Number." "$bank"
  [ "$bank" = 0 ] || tb_answer "Enter Check Number." "$check"
  tb_answer "Enter Contractor Number For 1099 Forms." "$contractor"
}

changes="Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check"

enter_items 1 "Opening deposit" "Owner" "1,000.00" 1 1 0 0
tb_expect "$changes"
tb_expect_row 6 "6 Deposit Old balance        \$0.00 New Balance     \$1000.00"
tb_type 0
tb_expect_row 1 "                                       Last entry: Opening deposit"
tb_expect_row 2 "                                                    \$1000.00"
tb_expect_row 25 "    \$1000.00       \$0.00"

# A check to a contractor picked in the browse (the letter shows the next
# one, Enter keeps it), printed before it is saved.
enter_items 2 "Washroom plumbing" "Dale Hendricks Plumbing" "250.50" 7 1 101 -1
# The browse reads each key afresh, dropping keys typed ahead: one at a
# time, round the five contractors and back to the first.
tb_expect_row 7 "7 Contractor: 1 Dale Hendricks Plumbing"
for shown in "2 Rosa Alvarez Electric" "3 Kim Lee Painting" "4 Bert Olson Roofing" \
  "5 Northside Lumber Hauling" "1 Dale Hendricks Plumbing"; do
  tb_keys x
  tb_expect_row 7 "7 Contractor: $shown"
done
tb_keys Enter
tb_expect "$changes"
tb_expect_row 6 "6 Check Number  101 Old balance     \$1000.00 New Balance      \$749.50"
tb_type -2
tb_at " Do you want to print a check  Y/N" y
tb_at " Do you want to change the check number  Y/N" n
tb_answer " Enter Street Address.  Just press return for none." "88 Canal Road"
tb_mark "$printer"
tb_answer " Enter City State Zip Code.  Just press return for none." "Springfield, IL 62702"
tb_expect "$changes"
check_form=$(
  printf '\n\n\n\n'
  echo "Washroom plumbing     \$250.50"
  for _ in $(seq 26); do echo; done
  printf '%64s%s\n' "" '******$250.50**'
  printf '%49s%s\n' "" ' 20 Feb 1987 '
  echo "    ---- Two Hundred Fifty Dollars and 50 Cents----"
  echo
  echo "        Dale Hendricks Plumbing"
  echo "        88 Canal Road"
  echo "        Springfield, IL 62702"
  printf '\n\n\n\n'
  echo "<end>"
)
tb_expect_text "the printed check" "$(tb_printed "$printer"; echo "<end>")" "$check_form"
[ -s "$data/TRANSACT" ] && [ "$(stat -c %s "$data/TRANSACT")" = 80 ] ||
  tb_fail "printing the check wrote to TRANSACT"
tb_type 0

# A check whose amount is put right at the changes prompt.
enter_items 3 "Paint for the cafe" "Kim Lee Painting" "12" 7 1 102 3
tb_expect_row 6 "6 Check Number  102 Old balance      \$749.50 New Balance      \$737.50"
tb_answer "$changes" 3
tb_answer "Enter the Dollar Amount of the Transaction" "120"
tb_expect "$changes"
tb_expect_row 3 "3          \$120.00"
tb_expect_row 6 "6 Check Number  102 Old balance      \$749.50 New Balance      \$629.50"
tb_type 0

enter_items 4 "March sales" "Springfield Hardware" "300" 1 1 0 0
tb_answer "$changes" 0
enter_items 5 "Savings transfer" "Farmers Savings" "50" 12 2 0 0
tb_expect "$changes"
tb_expect_row 6 "6 Deposit Old Balance        \$0.00 New Balance       \$50.00"
tb_type 0
tb_expect_row 25 "     \$929.50      \$50.00"
# An empty description leaves the entry.
tb_answer "Record# 6" ""
tb_expect "Maximum Record Number 5"

book="1|month=2|day=20|description=Opening deposit|payee=Owner|amount=1000|class_number=1|contractor_number=0|check_number=0|cleared=N|bank_number=1|bank1_balance=1000|bank2_balance=0
2|month=2|day=20|description=Washroom plumbing|payee=Dale Hendricks Plumbing|amount=250.5|class_number=7|contractor_number=1|check_number=101|cleared=N|bank_number=1|bank1_balance=749.5|bank2_balance=0
3|month=2|day=20|description=Paint for the cafe|payee=Kim Lee Painting|amount=120|class_number=7|contractor_number=3|check_number=102|cleared=N|bank_number=1|bank1_balance=629.5|bank2_balance=0
4|month=2|day=20|description=March sales|payee=Springfield Hardware|amount=300|class_number=1|contractor_number=0|check_number=0|cleared=N|bank_number=1|bank1_balance=929.5|bank2_balance=0
5|month=2|day=20|description=Savings transfer|payee=Farmers Savings|amount=50|class_number=12|contractor_number=0|check_number=0|cleared=N|bank_number=2|bank1_balance=929.5|bank2_balance=50"
tb_expect_records "$data/TRANSACT" "$book"

# --- View, corrections, a record on paper --------------------------------
tb_keys b
tb_answer "Maximum Record is  5" 4
options=" Options :     0 -  Return to Transaction Menu  C - Make Corrections"
tb_expect "$options"
tb_expect_row 1 "$(printf '%-49s%s' "March sales" "Feb 20 Record Number 4")"
tb_keys c
tb_answer " 0-no change 1-description" 7
tb_answer " Enter the new month for this transaction" 3
tb_at "$options" c
tb_answer " 0-no change 1-description" 6
tb_answer " Enter the new day for this transaction" 5
tb_expect "$options"
tb_expect_row 1 "$(printf '%-49s%s' "March sales" "Mar 5 Record Number 4")"
book=${book/4|month=2|day=20|/4|month=3|day=5|}
tb_expect_records "$data/TRANSACT" "$book"

tb_keys b
tb_expect "Record Number 3"
tb_expect "$options"
tb_expect_text "record 3 on the screen" "$(tb_screen | sed -n 1,7p)" "$(printf '%-49s%s' "Paint for the cafe" "Feb 20 Record Number 3")
Paid To:  Kim Lee Painting
           \$120.00
Class:  7 Contract Labor Expense
First National Bank
Check Number  102 Not Cleared  Bank Balances     \$629.50       \$0.00
Contractor: 3 Kim Lee Painting"
tb_keys d
tb_mark "$printer"
tb_at "Do want to print this record on paper Y/N" y
tb_expect "$options"
tb_expect_text "record 3 on paper" "$(tb_printed "$printer")" "$(
  printf '%-49s%s\n' "Paint for the cafe" "Feb 20 Record Number 3 "
  printf 'Paid To:  %-23s\n' "Kim Lee Painting"
  echo "           \$120.00"
  echo "Class:  7 Contract Labor Expense "
  echo "First National Bank"
  echo "Check Number  102 Not Cleared Yet Bank Balances     \$629.50       \$0.00"
  printf 'Contractor: 3 %-30s\n' "Kim Lee Painting"
)"
tb_keys 0

# --- Scan on paper, with the class subtotals -----------------------------
tb_at "C - Scan Transactions" c
tb_answer "Enter the record number you want to start at." 1
tb_at "Do you want to see bank balance after each transaction  Y/N" y
tb_at "C - Only one Contractor" 0
tb_mark "$printer"
tb_at "Options: A - Show on Screen Only   B - Print on Paper and on screen" b
pause="A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals D-View last"
tb_expect "$pause"
tb_expect "total     \$1720.50"
# A block: date, description, payee and amount; class and bank; the
# contractor when there is one; the balances.
block() {
  printf '%-7s%-25s Paid To: %-23s%11s\n' "$1" "$2" "$3" "$4"
  printf '%-27s %s\n' "$5" "$6"
  [ -z "$7" ] || printf ' Contractor%s %-30s\n' "$7" "$8"
  printf ' Bank Balances %12s%12s\n' "$9" "${10}"
}
scan_blocks=$(
  block "Feb 20" "Opening deposit" "Owner" '$1000.00' " 1  Sales" " 1 First National Bank Deposit" "" "" '$1000.00' '$0.00'
  block "Feb 20" "Washroom plumbing" "Dale Hendricks Plumbing" '$250.50' " 7  Contract Labor" \
    " 1 First National Bank Check no. 101 Not Cleared" " 1 " "Dale Hendricks Plumbing" '$749.50' '$0.00'
  block "Feb 20" "Paint for the cafe" "Kim Lee Painting" '$120.00' " 7  Contract Labor" \
    " 1 First National Bank Check no. 102 Not Cleared" " 3 " "Kim Lee Painting" '$629.50' '$0.00'
  block "Mar 5" "March sales" "Springfield Hardware" '$300.00' " 1  Sales" " 1 First National Bank Deposit" "" "" '$929.50' '$0.00'
  block "Feb 20" "Savings transfer" "Farmers Savings" '$50.00' " 12 Transfer" \
    " 2 Farmers Savings and Loan Deposit" "" "" '$929.50' '$50.00'
  echo 'Total:     $1720.50'
)
tb_expect_text "the scan on paper" "$(tb_printed "$printer")" "$scan_blocks"

tb_keys c
tb_mark "$printer"
tb_at "Press any key to start printing" Space
tb_wait_printed "$printer" 29
tb_expect "$pause"
# One line a class: number, name from column 5, subtotal from column 25,
# type word from column 50.
subtotal_line() { printf '%-4s%-20s%12s%13s%s\n' " $1" "$2" "$3" "" "$4"; }
subtotals="$(
  subtotal_line 1 "Sales" '$1300.00' "Revenue"
  subtotal_line 2 "Service Income" '$0.00' "Revenue"
  subtotal_line 3 "Interest Income" '$0.00' "Revenue"
  subtotal_line 4 "Rent" '$0.00' "Expense"
  subtotal_line 5 "Utilities" '$0.00' "Expense"
  subtotal_line 6 "Office Supplies" '$0.00' "Expense"
  subtotal_line 7 "Contract Labor" '$370.50' "Expense"
  subtotal_line 8 "Car Expense" '$0.00' "Expense"
  subtotal_line 9 "Insurance" '$0.00' "Expense"
  subtotal_line 10 "Advertising" '$0.00' "Expense"
  subtotal_line 11 "Owner Draw" '$0.00' "Not Expense or Revenue"
  subtotal_line 12 "Transfer" '$50.00' "Not Expense or Revenue"
  subtotal_line 13 "Materials" '$0.00' "Expense"
  subtotal_line 14 "Tools and Equipment" '$0.00' "Expense"
  subtotal_line 15 "Wages" '$0.00' "Expense"
  subtotal_line 16 "Bank Charges" '$0.00' "Expense"
  subtotal_line 17 "Licenses and Taxes" '$0.00' "Expense"
  subtotal_line 18 "Loan Received" '$0.00' "Not Expense or Revenue"
  subtotal_line 19 "Loan Payment" '$0.00' "Not Expense or Revenue"
)

 Total Revenue        \$1300.00
 Total Deductions      \$370.50
 Profit or Loss        \$929.50

 Neither Revenue or Expense       \$50.00

 Total Deposits      \$1350.00
 Total Checks         \$370.50
"
tb_expect_text "the class subtotals on paper" "$(tb_printed "$printer"; echo "<end>")" "$subtotals
<end>"
tb_keys b
tb_expect "Total Deposits, Withdraws, Change     \$1350.00     \$370.50     \$979.50"
tb_expect "Sales    \$1300.00"
tb_at "$pause" 0
tb_at "C - Scan Transactions" 0
tb_expect "D - Contractor End of Year Summary"

# --- Bank statement reconciliation with the payroll checks ----------------
# Statement of February 28th: the first two checks are on it, the payroll
# check 501 too; check 102 and payroll check 502 are still out; the
# deposit of March 5th and payroll check 503 come after it.
tb_keys b
tb_at "A - Default Disk Drive" a
tb_answer " Enter the Month of the bank statement. Enter 0 to return." 2
tb_answer " Enter the number of the last day of the bank statement." 28
tb_answer " Enter the end of statement balance on your bank statement." "1,099.50"
tb_expect "1-First National Bank  2-Farmers Savings and Loan"
tb_answer "Enter the number of the bank account you are balancing." 1
tb_mark "$printer"
tb_at "Press any key to start printing" Space
tb_expect " Has check cleared  Y/N  Y-Cleared  N-Not Cleared"
tb_expect "$(printf ' 20 Feb %-25s%-23s%12s' "Washroom plumbing" "Dale Hendricks Plumbing" '$250.50')"
tb_keys y
tb_at "Paint for the cafe" n
tb_expect "$(printf ' Deposits after statement date %12s' '$300.00')"
tb_expect "$(printf ' Checks after statement date   %12s' '$0.00')"
tb_at "  Put the payroll disk in the default disk drive then press Y else press N" y
tb_at "Check Number  501  10 Feb     \$400.00" y
tb_at "Check Number  502  15 Feb     \$350.00" n
# The summary stays on the screen until a key.
tb_expect "$(printf '%-40s%12s' " Difference, Should be Zero" '$0.00')"
tb_expect "$(printf '%-40s%12s' " Current Balance if no difference" '$519.50')"
tb_keys Space
tb_expect "D - Contractor End of Year Summary"
summary_line() { printf '%-40s%12s\n' "$1" "$2"; }
tb_expect_text "the reconciliation on paper" "$(tb_printed "$printer"; echo "<end>")" "$(
  echo "Checks Not Cleared:"
  printf ' 102  20 Feb%-25s%-23s%12s\n' "Paint for the cafe" "Kim Lee Painting" '$120.00'
  echo 'Payroll Check Number  502  15 Feb    $350.00'
  echo
  summary_line " Bank Balance on Computer Statement Date" '$629.50'
  summary_line " + Checks not cashed" '$120.00'
  summary_line " + Payroll Checks not cashed" '$350.00'
  summary_line " Adjusted Balance" '$1099.50'
  echo " "
  summary_line " Bank Statement" '$1099.50'
  summary_line " Difference, Should be Zero" '$0.00'
  echo
  summary_line " Deposits after statement date" '$300.00'
  summary_line " Checks withdrawn after statement date" '$0.00'
  summary_line " Payroll Checks after statement date" '$410.00'
  summary_line " Current Balance if no difference" '$519.50'
  echo "<end>"
)"
book=${book/check_number=101|cleared=N|/check_number=101|cleared=Y|}
tb_expect_records "$data/TRANSACT" "$book"
# Only the check number of payroll check 501 changed, to -501: the file
# before with that one field changed, byte for byte.
"$TB_BIN/tallybook" dump "$TB_TMP/before/Payck" | sed '2s/,501\r$/,-501\r/' | tb_write_records "$TB_TMP/Payck"
cmp "$TB_TMP/Payck" "$data/Payck" >&2 || tb_fail "Payck is not the file before with check 501 marked cleared"

# --- Car log: two trips, a scan on paper, one trip changed ----------------
trip1="Chatham, Rosa Alvarez, wiring bid, Feb 20"
trip2="Hardware store, shelving, Feb 21"
tb_keys c
tb_at "     B - Scan entries" a
tb_answer "                  Just Press Return to Exit" "$trip1"
tb_answer "Enter Approximate Mileage.    Enter 0 to Exit." 42.5
tb_expect "$(printf ' Last Entry: %-60s 42.5' "$trip1")"
tb_answer "                  Just Press Return to Exit" "$trip2"
tb_answer "Enter Approximate Mileage.    Enter 0 to Exit." 12
tb_expect "$(printf ' Last Entry: %-60s 12' "$trip2")"
tb_answer "                  Just Press Return to Exit" ""
tb_at "     B - Scan entries" b
tb_answer " Enter the record number you want to start scanning at" 1
tb_mark "$printer"
tb_at " Do you want the Log print on paper also Y-paper N-screen only" y
tb_expect " END OF LOG"
tb_expect " Total Mileage  54.5"
log_line() { printf ' %-2s%-60s%6s %s \n' "$1" "$2" "" "$3"; }
tb_expect_text "the car log on paper" "$(tb_printed "$printer"; echo "<end>")" "$(
  echo "Record                Description                                    Mileage"
  log_line 1 "$trip1" 42.5
  log_line 2 "$trip2" 12
  echo "<end>"
)"
tb_at " A - continue scanning  B - single record  0 - return" b
tb_answer " Enter the record number you want to change." 2
# The trip is offered as it is: Enter keeps it.
tb_expect ">$trip2"
tb_answer " Enter Destination, Persons Seen, Business Discussed, Day or Date" ""
tb_answer " Enter Mileage" 14
tb_at "     B - Scan entries" 0
tb_expect "D - Contractor End of Year Summary"
tb_expect_records "$data/CARLOG" "1|trip_text=$trip1|mileage=42.5
2|trip_text=$trip2|mileage=14"

# --- Contractor totals and a 1099 form -----------------------------------
tb_keys d
tb_at "  B - Print 1099 Tax Forms" a
tb_at "A - Default Disk Drive" a
tb_expect " Press any key to continue"
total_line() { printf '%-42s%12s' "$1" "$2"; }
tb_expect "$(total_line "Dale Hendricks Plumbing" '$250.50')"
tb_expect "$(total_line "Rosa Alvarez Electric" '$0.00')"
tb_expect "$(total_line "Kim Lee Painting" '$120.00')"
tb_expect "$(total_line "Northside Lumber Hauling" '$0.00')"
tb_keys Space
tb_at "D - Contractor End of Year Summary" d
tb_at "  B - Print 1099 Tax Forms" b
tb_expect "$(printf ' 1 %-30s%6s 2 %s' "Dale Hendricks Plumbing" "" "Rosa Alvarez Electric")"
tb_mark "$printer"
tb_answer " Enter the number of the Contractor do you want to print  0-Exit  -1 All" 1
tb_wait_printed "$printer" 22
tb_wait_gone ">1_" || tb_fail "the forms screen did not come back"
tb_answer " Enter the number of the Contractor do you want to print  0-Exit  -1 All" 0
tb_expect "D - Contractor End of Year Summary"
tb_expect_text "the 1099 form" "$(tb_printed "$printer"; echo "<end>")" "$(
  printf '\n\n\n\n\n'
  echo "   Maple Street Carpentry"
  echo "   412 Maple Street"
  echo "   Springfield, IL 62704"
  printf '\n\n'
  printf '%-22s%-20s\n' "   37-1234567" "900-55-0101"
  echo
  printf '   %-30s\n' "Dale Hendricks Plumbing"
  printf '\n\n'
  printf '   %-35s%11s\n' "88 Canal Road" '$250.50'
  echo
  printf '   %-30s\n' "Springfield, IL 62702"
  printf '\n\n\n\n'
  echo "<end>"
)"
tb_expect_records "$data/CONTRACT" "1|name=Dale Hendricks Plumbing|street=88 Canal Road|city_state_zip=Springfield, IL 62702|id_number=900-55-0101|total_paid=250.5
2|name=Rosa Alvarez Electric|street=1430 Lincoln Avenue|city_state_zip=Chatham, IL 62629|id_number=37-5550142|total_paid=0
3|name=Kim Lee Painting|street=27 Orchard Lane|city_state_zip=Springfield, IL 62711|id_number=900-55-0177|total_paid=120
4|name=Bert Olson Roofing|street=5 Prairie View Drive|city_state_zip=Rochester, IL 62563|id_number=37-5550199|total_paid=0
5|name=Northside Lumber Hauling|street=2201 Industrial Way|city_state_zip=Sherman, IL 62684|id_number=37-5550230|total_paid=0"

# --- Leaving ---------------------------------------------------------------
tb_keys 0
tb_at "Do you want to exit? Y/N" y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status"
tb_expect_equal "$(tb_row 1)" " -BYE, Have a nice day" "the goodbye line"
tb_expect_settings_restored
# Nothing after the session changed the book.
tb_expect_records "$data/TRANSACT" "$book"

echo "ledger flow: ok"
