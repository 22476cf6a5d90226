#!/usr/bin/env bash
# The launcher in a real terminal: the date typed on its date screen is the
# date a started program sees; a missing program gives the error report and
# then the date screen; the journal prints; the goodbye line stays.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require launcher make_demo
launcher=$TB_BIN/launcher
data=$TB_TMP/data
mkdir -p "$data"
# The demo of a year whose transactions up to 30 June are all written.
TALLYBOOK_DATE=06-30-2024 "$TB_SOURCE/demo/launcher/setup" "$data" || tb_fail "demo/launcher/setup failed"

# A new date on the date screen, then A: ENTRY finds 03-05-1987.
tb_start "$data" "$launcher"
tb_expect "Is the Date Correct?  Y/N"
tb_keys n
tb_expect "Enter the month"
tb_keys -l 3
tb_keys Enter
tb_expect "Enter Today's Date   1 - 31"
tb_keys -l 5
tb_keys Enter
tb_expect "Enter Today's Year  1986 to 2099"
tb_keys -l 1987
tb_keys Enter
tb_expect "Sequential day number 64"
tb_expect_equal "$(tb_row 1)" " 5  Mar 1987" "the new date line"
tb_keys y
tb_expect "F - Print Journal, Transactions (Part of Start Program)"
tb_expect_equal "$(tb_row 25)" "Note: All Programs can be run directly from DOS." "row 25"
tb_keys a
tb_expect "ENTRY started"
tb_expect "TALLYBOOK_DATE=03-05-1987"
tb_keys Enter
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status of the started program"
tb_expect_settings_restored

# PAY missing: the report, a key, the date screen again.
rm "$data/PAY"
tb_start "$data" "$launcher"
tb_expect "Is the Date Correct?  Y/N"
tb_keys y
tb_expect "D - Payroll Program"
tb_keys D
tb_expect "FILE NOT FOUND   53  ON LINE"
tb_expect "PRESS ANY KEY TO CONTINUE"
# Written over the menu's note on the bottom row (then scrolled up), which it blanks.
tb_expect_row 24 " PRESS ANY KEY TO CONTINUE"
tb_keys Space
tb_expect "Is the Date Correct?  Y/N"
tb_expect_equal "$(tb_row 4)" "Sequential day number 15" "the date screen after the report"

# Then the journal of the demo book, from transaction 1, head lines only.
tb_keys y
tb_expect "F - Print Journal"
tb_keys f
tb_expect "Maximum Transaction Number  12"
tb_keys -l 1
tb_keys Enter
tb_expect "Print Accounts Receivables/ Payable  Y/N"
tb_keys n n n n
tb_expect " 10 - Only One AR/AP Account"
tb_keys -l 7
tb_keys Enter
tb_expect "End of File.  Press any key to continue."
printed=$(grep -c . "$data/printer.txt")
tb_expect_equal "$printed" 1 "head lines printed for the out-of-balance selection"
grep -q "^ 6     2 Feb    Invoice 1003 cafe shelving" "$data/printer.txt" || tb_fail "transaction 6 not printed"
tb_keys Space
tb_expect "F - Print Journal"

# Leaving: the goodbye line stays on the terminal.
tb_keys 0
tb_expect "Do you want to exit? Y/N"
tb_keys y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status after y"
tb_expect_equal "$(tb_row 1)" " -BYE, Have a nice day" "the goodbye line"
tb_expect_settings_restored

echo "launcher: ok"
