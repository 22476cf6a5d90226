#!/usr/bin/env bash
# Three desks on one book change records the others have on screen: a
# check printed from a view read before another desk's correction and
# reconciliation, a stored entry changed again after another desk saved
# behind it, check numbers moved across zero, and the book and car log
# replaced under open desks (`cp -a F x && mv x F`). After each step the
# book holds every desk's change, `tallybook check` finds it consistent,
# and the file's records are as expected.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook make_demo
data=$TB_TMP/data
tb_ledger_folder "$data"

tb_write_records "$data/TRANSACT" <<'EOF'
record,month,day,description,payee,amount,class_number,contractor_number,check_number,cleared,bank_number,bank1_balance,bank2_balance
1,1,2,Opening deposit,,1000,2,0,0,N,1,1000,50
2,1,5,Office rent,Landlord,400,1,0,3078,N,1,600,50
3,1,9,Takings,,250,2,0,0,N,1,850,50
EOF

fields="description payee amount check_number cleared bank_number bank1_balance bank2_balance"
expect_book() {
  tb_expect_records "$data/TRANSACT" "$1" $fields
  "$TB_BIN/tallybook" --dir "$data" check >"$TB_TMP/check.out" 2>&1 ||
    tb_fail "tallybook check $2: $(cat "$TB_TMP/check.out")"
}

describe="Just Press Return To Exit.    Record#"
changes="Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check"
options=" Options :     0 -  Return to Transaction Menu  C - Make Corrections"

# To the transaction sub menu of desk NAME.
to_transactions() {
  tb_desk "$1"
  tb_at "D - Contractor End of Year Summary" a
  tb_at "A - Default Disk Drive" a
  tb_expect "Maximum Record Number"
}
# From the sub menu to record N on the view.
view_record() {
  tb_keys b
  tb_answer "Maximum Record is" "$1"
  tb_expect "$options"
}
# Check printing from the view or an entry, with a new check number.
print_with_number() {
  tb_at " Do you want to print a check  Y/N" y
  tb_at " Do you want to change the check number  Y/N" y
  tb_answer " Enter the new check number" "$1"
  tb_answer " Enter Street Address." ""
  tb_answer " Enter City State Zip Code." ""
}
# An entry's items, up to its changes prompt.
enter_items() {
  tb_answer "$describe" "$1"
  tb_answer "Enter the Name of the Person or Company Paid." "$2"
  tb_answer "Enter the Dollar Amount of the Transaction" "$3"
  tb_answer "Enter The Class of Transaction." "$4"
  tb_answer "Enter Bank Number." 1
  tb_answer "Enter Check Number." "$5"
  tb_answer "Enter Contractor Number For 1099 Forms." 0
  tb_expect "$changes"
}
save_entry() {
  tb_type 0
  tb_wait_gone "$changes" || tb_fail "the entry was not saved"
  tb_expect "$describe"
}

for desk in one two three; do
  tb_start_desk "$desk" "$data" "$TB_BIN/ledger"
  tb_ledger_to_menu
done

# --- 1. A check printed from a view read before two other desks' changes --
to_transactions one
view_record 2
tb_expect "Check Number  3078 Not Cleared"
to_transactions two
view_record 2
tb_keys c
tb_answer " 0-no change 1-description" 1
tb_answer "Enter Description." "Office rent January"
tb_expect "$options"
tb_keys 0
tb_at "C - Scan Transactions" 0
tb_desk three
tb_at "D - Contractor End of Year Summary" b
tb_at "A - Default Disk Drive" a
tb_answer " Enter the Month of the bank statement. Enter 0 to return." 1
tb_answer " Enter the number of the last day of the bank statement." 31
tb_answer " Enter the end of statement balance on your bank statement." 0
tb_answer "Enter the number of the bank account you are balancing." 1
tb_at "Press any key to start printing" Space
tb_expect "Office rent January"
tb_at " Has check cleared  Y/N  Y-Cleared  N-Not Cleared" y
tb_at "  Put the payroll disk in the default disk drive then press Y else press N" n
tb_at " Current Balance if no difference" Space
tb_expect "D - Contractor End of Year Summary"
tb_desk one
tb_keys e
print_with_number 3079
tb_expect "$options"
# The view shows the record as stored now, the others' changes included.
tb_expect "Office rent January"
tb_expect "Check Number  3079 Check Cleared"
expect_book "1|description=Opening deposit|payee=|amount=1000|check_number=0|cleared=N|bank_number=1|bank1_balance=1000|bank2_balance=50
2|description=Office rent January|payee=Landlord|amount=400|check_number=3079|cleared=Y|bank_number=1|bank1_balance=600|bank2_balance=50
3|description=Takings|payee=|amount=250|check_number=0|cleared=N|bank_number=1|bank1_balance=850|bank2_balance=50" \
  "after the check printed from the view"
tb_keys 0
tb_at "C - Scan Transactions" 0

# --- 2. A stored entry changed again after another desk saved behind it ---
to_transactions one
tb_keys a
enter_items "Paint" "Paint shop" 50 1 3100
tb_type -2
print_with_number 3101
tb_expect "$changes"
to_transactions two
tb_keys a
enter_items "Sale" "Walk-in" 75 2 0
save_entry
tb_desk one
tb_type 3
tb_answer "Enter the Dollar Amount of the Transaction" 200
tb_expect "$changes"
save_entry
expect_book "1|description=Opening deposit|payee=|amount=1000|check_number=0|cleared=N|bank_number=1|bank1_balance=1000|bank2_balance=50
2|description=Office rent January|payee=Landlord|amount=400|check_number=3079|cleared=Y|bank_number=1|bank1_balance=600|bank2_balance=50
3|description=Takings|payee=|amount=250|check_number=0|cleared=N|bank_number=1|bank1_balance=850|bank2_balance=50
4|description=Paint|payee=Paint shop|amount=200|check_number=3101|cleared=N|bank_number=1|bank1_balance=650|bank2_balance=50
5|description=Sale|payee=Walk-in|amount=75|check_number=0|cleared=N|bank_number=1|bank1_balance=725|bank2_balance=50" \
  "after the stored entry's new amount"

# --- 3. Check numbers moved across zero: a correction and a printed check -
tb_desk two
tb_answer "$describe" ""
tb_expect "Maximum Record Number"
view_record 4
tb_keys c
tb_answer " 0-no change 1-description" 4
tb_answer "Enter Check Number.  May not be changed" -3101
tb_expect "$options"
tb_keys 0
tb_at "C - Scan Transactions" 0
to_transactions three
view_record 2
tb_keys e
print_with_number -3079
tb_expect "$options"
tb_expect " Bank Balances    \$1000.00      \$50.00"
tb_keys 0
tb_at "C - Scan Transactions" 0
expect_book "1|description=Opening deposit|payee=|amount=1000|check_number=0|cleared=N|bank_number=1|bank1_balance=1000|bank2_balance=50
2|description=Office rent January|payee=Landlord|amount=400|check_number=-3079|cleared=Y|bank_number=1|bank1_balance=1000|bank2_balance=50
3|description=Takings|payee=|amount=250|check_number=0|cleared=N|bank_number=1|bank1_balance=1250|bank2_balance=50
4|description=Paint|payee=Paint shop|amount=200|check_number=-3101|cleared=N|bank_number=1|bank1_balance=1250|bank2_balance=50
5|description=Sale|payee=Walk-in|amount=75|check_number=0|cleared=N|bank_number=1|bank1_balance=1325|bank2_balance=50" \
  "after the check numbers moved across zero"

# --- 4. The book replaced under two open desks ------------------------------
tb_desk one
enter_items "Brushes" "Paint shop" 20 1 3102
to_transactions two
tb_keys a
enter_items "Stamps" "Post office" 5 1 3103
before=$(cat "$data/TRANSACT" | od -An -tx1)
(cd "$data" && ln TRANSACT OLD && cp -a TRANSACT x && mv x TRANSACT) || tb_fail "cannot replace the book"
for desk in one two; do
  tb_desk "$desk"
  save_entry
done
tb_expect_equal "$(od -An -tx1 <"$data/OLD")" "$before" "the replaced book's old file"
tb_expect_text "the book after the replacement" \
  "$(tb_records "$data/TRANSACT" description bank1_balance | tail -n 3)" \
  "5|description=Sale|bank1_balance=1325
6|description=Brushes|bank1_balance=1305
7|description=Stamps|bank1_balance=1300"
"$TB_BIN/tallybook" --dir "$data" check >"$TB_TMP/check.out" 2>&1 ||
  tb_fail "tallybook check after the replacement: $(cat "$TB_TMP/check.out")"
# A desk that opens the book now locks the same file as the open ones.
tb_desk three
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_expect "Maximum Record Number 7"
tb_keys 0

# --- 5. The car log replaced under an open desk -----------------------------
trip_prompt="                  Just Press Return to Exit"
mileage_prompt="Enter Approximate Mileage.    Enter 0 to Exit."
tb_at "D - Contractor End of Year Summary" c
tb_at "     B - Scan entries" a
tb_answer "$trip_prompt" "Bank run"
tb_answer "$mileage_prompt" 12
tb_expect "$trip_prompt"
(cd "$data" && mkdir old && ln CARLOG old/CARLOG && cp -a CARLOG x && mv x CARLOG) || tb_fail "cannot replace the car log"
tb_answer "$trip_prompt" "Post office"
tb_answer "$mileage_prompt" 3
tb_expect "$trip_prompt"
tb_expect_records "$data/CARLOG" "1|trip_text=Bank run
2|trip_text=Post office" trip_text
tb_expect_records "$data/old/CARLOG" "1|trip_text=Bank run" trip_text

# --- The desks leave --------------------------------------------------------
tb_desk three
tb_answer "$trip_prompt" ""
tb_at "     B - Scan entries" 0
tb_desk one
tb_answer "$describe" ""
tb_at "C - Scan Transactions" 0
tb_desk two
tb_answer "$describe" ""
tb_at "C - Scan Transactions" 0
for desk in one two three; do
  tb_desk "$desk"
  tb_at "D - Contractor End of Year Summary" 0
  tb_at "Do you want to exit? Y/N" y
  tb_wait_exit
  tb_expect_equal "$(tb_exit_status)" 0 "exit status at desk $desk"
done

echo "desk changes: ok"
