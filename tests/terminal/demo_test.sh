#!/usr/bin/env bash
# A newcomer's first command: scripts/demo on a fresh folder shows the
# banner, then the date, then the main menu, with the demo company and its
# books of the year so far in place, last year's closed beside them; a
# second run keeps what the first one wrote.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook make_demo
run=$TB_TMP/run
# The demo is made on the day the ledger is started with.
export TB_DATE=11-20-2024

TB_ENV="TALLYBOOK_DEMO_RUN=$run TALLYBOOK_BUILD=$TB_BUILD" tb_start "$TB_SOURCE" "$TB_SOURCE/scripts/demo"
tb_expect "TALLYBOOK-PRO  MAIN PROGRAM"
tb_keys Space
tb_expect "Is the Date Correct?  Y/N"
tb_keys y
tb_expect " DO YOU WANT TO :"
for name in CLASS BANK SCREEN company CONTRACT TRANSACT Payck CARLOG statements.txt; do
  [ -s "$run/demo-ledger/$name" ] || tb_fail "the demo folder lacks $name"
done
"$TB_BIN/tallybook" check --dir "$run/demo-ledger" >/dev/null ||
  tb_fail "tallybook check finds the demo book unsound"
# Last year's book, closed in its own folder.
tb_expect_equal "$(tr -d '\r' <"$run/demo-ledger/2023/YEAR")" 2023,closed "last year's YEAR"
"$TB_BIN/tallybook" check --dir "$run/demo-ledger/2023" >/dev/null ||
  tb_fail "tallybook check finds last year's demo book unsound"
records=$(($(stat -c %s "$run/demo-ledger/TRANSACT") / 80))
[ "$records" -gt 100 ] || tb_fail "the demo book of 20 November holds only $records records"
# Nothing is dated after the day it was made.
after=$(tb_records "$run/demo-ledger/TRANSACT" month day | grep -E '\|month=(12\||11\|day=(2[1-9]|30)$)')
[ -z "$after" ] || tb_fail "the demo book holds records after 20 November: $after"
# One entry, so the second run can show it is kept.
tb_keys A
tb_expect "A - Default Disk Drive"
tb_keys A
tb_expect "Maximum Record Number $records"
tb_expect "A - Enter New Transaction"
tb_keys A
tb_answer "Enter Description.  Just Press Return To Exit." "Demo entry"
tb_answer "Enter the Name of the Person or Company Paid." ""
tb_answer "Enter the Dollar Amount of the Transaction" "10"
tb_answer "Enter The Class of Transaction." "1"
tb_answer "Enter Bank Number." "1"
tb_answer "Enter Check Number." "0"
tb_answer "Enter Contractor Number For 1099 Forms." "0"
tb_answer "Changes? 0-None" "0"
tb_expect "Last entry: Demo entry"
tb_keys C-c
tb_wait_exit
[ "$(stat -c %s "$run/demo-ledger/TRANSACT")" = $(((records + 1) * 80)) ] ||
  tb_fail "TRANSACT does not hold the one entry"

TB_ENV="TALLYBOOK_DEMO_RUN=$run TALLYBOOK_BUILD=$TB_BUILD" tb_start "$TB_SOURCE" "$TB_SOURCE/scripts/demo"
tb_ledger_to_menu
[ "$(stat -c %s "$run/demo-ledger/TRANSACT")" = $(((records + 1) * 80)) ] ||
  tb_fail "the second run did not keep the entry"
tb_keys 0
tb_expect "Do you want to exit? Y/N"
tb_keys y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status"
echo "demo: ok"
