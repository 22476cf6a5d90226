#!/usr/bin/env bash
# One session with the launcher in a real terminal, on the demo suite: a new
# date set on the date screen, the journal of one contractor with every
# detail line, a second journal of one AR/AP account, then a suite program
# started. Checked on the screen, in the printer file, in what the started
# program finds (its date, its folder, a terminal given back in its usual
# settings) and in the data files, which the launcher only reads.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require launcher make_demo
data=$TB_TMP/data
mkdir -p "$data"
# The demo of a year whose transactions up to 30 June are all written.
TALLYBOOK_DATE=06-30-2024 "$TB_SOURCE/demo/launcher/setup" "$data" || tb_fail "demo/launcher/setup failed"
printer=$data/printer.txt
# A stand-in for SECOND that writes down what it was given.
cat >"$data/SECOND" <<EOF
#!/bin/sh
{
  echo "TALLYBOOK_DATE=\$TALLYBOOK_DATE"
  echo "arguments=\$#"
  echo "folder=\$(pwd)"
} >$(printf %q "$TB_TMP/seen")
stty -a >$(printf %q "$TB_TMP/stty.seen")
EOF
chmod 755 "$data/SECOND"
suite_files="trans dbcr INVENT accounts arap CONTRACT"
(cd "$data" && md5sum $suite_files) >"$TB_TMP/files.md5"

tb_start "$data" "$TB_BIN/launcher"

# --- The date ----------------------------------------------------------------
tb_at "Is the Date Correct?  Y/N" n
tb_answer "Enter the month" 3
tb_answer "Enter Today's Date   1 - 31" 5
tb_answer "Enter Today's Year  1986 to 2099" 1987
tb_expect "Sequential day number 64"
tb_expect_row 1 " 5  Mar 1987"
tb_at "Is the Date Correct?  Y/N" y
tb_expect "F - Print Journal, Transactions (Part of Start Program)"
tb_expect_row 25 "Note: All Programs can be run directly from DOS."

# --- The journal of contractor 4, every detail line --------------------------
tb_keys f
tb_answer "Maximum Transaction Number  12" 1
tb_at "Print Accounts Receivables/ Payable  Y/N" y
tb_at "Print Contractors?  Y/N" y
tb_at "Print Inventory Items? Y/N" y
tb_at "Print Accounts? Y/N" y
tb_answer " 10 - Only One AR/AP Account" 6
tb_answer "Enter the contractor number." 4
tb_expect " End of File.  Press any key to continue."
tb_expect " On Transaction 12"
tb_expect "$(printf ' Total %14s     Paid  %14s' '$4,850.00' '$1,000.00')"
head_line() { printf '%-6s%-10s%-33s%-25s\n' " $1 " " $2" "$3" "$4"; }
arap_line() { printf '%-9s%-30s%13s%13s    %s\n' "$1" "$2" "$3" "$4" "$5"; }
contractor_line() { printf '%-4s%-50sDate Shipped %-9s\n' " $1 " "$2" "$3"; }
item_line() { printf '%4s   %-27s%10s%5s%5s     %10s\n' "$@"; }
account_line() { printf '  %3s  %-15s%13s\n' "$@"; }
tb_expect_text "the journal of contractor 4" "$(tb_printed "$printer"; echo "<end>")" "$(
  echo
  head_line 3 "15 Jan" "Invoice 1002 oak floor" "Flooring on backorder"
  arap_line "A/R    3" "Lincoln Home Builders" '$2,100.00' '$1,000.00' "Partial"
  contractor_line 4 "Bert Olson Roofing" "01-19-24"
  item_line 201 "Oak flooring" '$8.00' -250 -150 '$2000.00'
  item_line 202 "Floor nails" '$0.05' -2000 -2000 '$100.00'
  account_line 2 "Receivables" '$2,100.00'
  account_line 4 "Sales" '-$2,100.00'
  echo
  head_line 12 "5 Mar" "Roof over the loading dock" "Due in 30 days"
  arap_line "A/P    4" "Prairie Lumber Co" '$2,750.00' '$0.00' "Not Paid "
  contractor_line 4 "Bert Olson Roofing" ""
  account_line 7 "Labor" '$2,750.00'
  account_line 3 "Payables" '-$2,750.00'
  echo "<end>"
)"
tb_keys Space

# --- A second journal: AR/AP account 1, head and AR/AP lines ----------------
# (Transaction 1 of that account is paid in full and left out.)
tb_at "F - Print Journal" f
tb_mark "$printer"
tb_answer "Maximum Transaction Number  12" 1
tb_at "Print Accounts Receivables/ Payable  Y/N" y
tb_at "Print Contractors?  Y/N" n
tb_at "Print Inventory Items? Y/N" n
tb_at "Print Accounts? Y/N" n
tb_answer " 10 - Only One AR/AP Account" 10
tb_answer " Enter the Number of the AR/AP Account You Want To Print" 1
tb_expect " End of File.  Press any key to continue."
tb_expect "$(printf ' Total %14s     Paid  %14s' '$96.40' '$0.00')"
tb_expect_text "the journal of AR/AP account 1" "$(tb_printed "$printer"; echo "<end>")" "$(
  echo
  head_line 9 "18 Feb" "Invoice 1004 touch-up" "Call before delivery"
  arap_line "A/R    1" "Springfield Hardware" '$96.40' '$0.00' "Not Paid "
  echo "<end>"
)"
tb_keys Space

# --- Starting a suite program --------------------------------------------------
tb_at "F - Print Journal" e
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status of the started program"
tb_expect_text "what SECOND found" "$(cat "$TB_TMP/seen")" "TALLYBOOK_DATE=03-05-1987
arguments=0
folder=$data"
# The launcher gave the terminal back before SECOND replaced it, and left
# its menu on the screen as it was, row 1 included (nothing scrolled).
diff "$TB_TMP/stty.before" "$TB_TMP/stty.seen" >&2 || tb_fail "SECOND found the terminal in other settings"
tb_expect_row 1 " Which Program Do You Want To Use?"
tb_expect "    E - Secondary Program"
tb_expect "    F - Print Journal, Transactions (Part of Start Program)"
tb_expect "Note: All Programs can be run directly from DOS."
(cd "$data" && md5sum --quiet -c "$TB_TMP/files.md5") >&2 || tb_fail "the launcher changed a data file"

echo "launcher flow: ok"
