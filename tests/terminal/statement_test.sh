#!/usr/bin/env bash
# The demo reconciled from the bank's file: November's checks unmarked in
# the book, `tallybook statement --mark` on the bank's OFX marks them again,
# and the ledger's reconciliation then asks only about the three checks the
# bank had not paid, one of them carried from last year, and shows the
# difference as $0.00.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook make_demo
export TB_DATE=12-24-2024
# The books tool runs outside the terminal on the same day as the ledger.
export TALLYBOOK_DATE=$TB_DATE
data=$TB_TMP/demo
mkdir -p "$data"
"$TB_BIN/make_demo" --date "$TB_DATE" ledger "$TB_SOURCE/demo" "$data" >/dev/null || tb_fail "make_demo failed"
[ -s "$data/bank1-2024-11.ofx" ] || tb_fail "the demo has no OFX statement for November"
[ -s "$data/bank1-2024-11.csv" ] || tb_fail "the demo has no CSV statement for November"

# The checks November's statement paid, as if not reconciled yet.
"$TB_BIN/tallybook" dump --dir "$data" TRANSACT | tr -d '\r' | python3 -c '
import csv, sys
rows = list(csv.reader(sys.stdin))
out = csv.writer(sys.stdout, lineterminator="\r\n")
out.writerow(rows[0])
for row in rows[1:]:
    if row[8] in ("3153", "3154", "3155") and row[10] == "1":
        row[9] = "N"
    out.writerow(row)
' >"$TB_TMP/unmarked.csv" || tb_fail "cannot unmark the checks"
tb_write_records "$data/TRANSACT" <"$TB_TMP/unmarked.csv"

out=$("$TB_BIN/tallybook" statement "$data/bank1-2024-11.ofx" --bank 1 --dir "$data" --mark)
tb_expect_equal "$?" 0 "statement --mark exit status"
marked=$(grep -c "marked cleared: record" <<<"$out")
tb_expect_equal "$marked" 3 "records marked"
again=$("$TB_BIN/tallybook" statement "$data/bank1-2024-11.csv" --bank 1 --dir "$data" --mark)
tb_expect_equal "$?" 0 "statement --mark again exit status"
grep -q "marked cleared" <<<"$again" && tb_fail "the second --mark marked something: $again"

balance=$(sed -n 's/^Ending balance: //p' <<<"$out")
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_keys b
tb_at "A - Default Disk Drive" a
tb_answer " Enter the Month of the bank statement. Enter 0 to return." 11
tb_answer " Enter the number of the last day of the bank statement." 30
tb_answer " Enter the end of statement balance on your bank statement." "$balance"
tb_answer "Enter the number of the bank account you are balancing." 1
# Only the checks the bank has not paid are asked: 3047, lost last July and
# carried from last year, 3129, lost this July, and 3156 of 28 November;
# after three answers comes the payroll question.
tb_mark "$data/printer.txt"
tb_at "Press any key to start printing" Space
tb_at "Carried from 07/17/2023" n
tb_at "Router and bits" n
tb_at "Owner draw, Nov" n
tb_expect "Are payroll checks written on this bank account"
tb_keys y
tb_at "Check Number  5011" n
tb_at "Check Number  5035" n
tb_at "Check Number  5046" n
tb_expect "$(printf '%-40s%12s' " Difference, Should be Zero" '$0.00')"
tb_keys Space
tb_expect "DO YOU WANT TO"
printed=$(tb_printed "$data/printer.txt" | tr -d '\r')
checks=$(sed -n '/^Checks Not Cleared:/,/^Payroll/p' <<<"$printed" | grep -cE '^ 3[0-9]{3} ')
tb_expect_equal "$checks" 3 "checks printed as not cleared"
for number in 3047 3129 3156; do
  grep -qE "^ $number " <<<"$printed" || tb_fail "check $number is not among those printed: $printed"
done
echo "statement: ok"
