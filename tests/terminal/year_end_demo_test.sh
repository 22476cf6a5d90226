#!/usr/bin/env bash
# The demo's year's end as a user meets it in February: the demo made on 31
# December and not yet closed, `tallybook close-year` run, then January
# reconciled from the bank's file, which pays the checks carried from
# December, first by `tallybook statement --mark`, then through main menu
# B in the ledger, both at "Difference, Should be Zero $0.00".
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook make_demo
data=$TB_TMP/demo
mkdir -p "$data"
"$TB_BIN/make_demo" --date 12-31-2026 ledger "$TB_SOURCE/demo" "$data" >/dev/null || tb_fail "make_demo failed"
tb_expect_equal "$(tr -d '\r' <"$data/YEAR")" 2026 "the open book's YEAR"

export TB_DATE=02-10-2027
out=$(TALLYBOOK_DATE=$TB_DATE "$TB_BIN/tallybook" close-year 2026 --dir "$data" 2>&1)
tb_expect_equal "$?" 0 "close-year exit status ($out)"
tb_expect_equal "$(tr -d '\r' <"$data/YEAR")" 2027 "the new book's YEAR"
tb_expect_equal "$(tr -d '\r' <"$data/2026/YEAR")" 2026,closed "the closed book's YEAR"
for folder in "$data" "$data/2026"; do
  "$TB_BIN/tallybook" check --dir "$folder" >/dev/null || tb_fail "tallybook check finds $folder unsound"
done

# The bank's January: it pays the checks written in December's last days
# and the payroll check of 31 December; the July checks stay lost. Its
# balance at the year's end is the book's opening and the payroll checks
# still open.
"$TB_BIN/tallybook" dump --dir "$data" TRANSACT | tr -d '\r' >"$TB_TMP/transact.csv"
"$TB_BIN/tallybook" dump --dir "$data" Payck | tr -d '\r' >"$TB_TMP/payck.csv"
python3 - "$TB_TMP/transact.csv" "$TB_TMP/payck.csv" "$data/bank1-2027-01.ofx" "$TB_TMP" <<'PY' || tb_fail "cannot write the bank's file"
import csv, sys
book = list(csv.DictReader(open(sys.argv[1])))
payck = list(csv.DictReader(open(sys.argv[2])))
cents = lambda text: round(float(text) * 100)
opening = [r for r in book if r["description"] == "Opening balance" and r["bank_number"] == "1"]
assert len(opening) == 1, "no opening of bank 1"
balance = cents(opening[0]["amount"])
balance += sum(cents(p["check_amount"]) for p in payck if int(p["check_number"]) > 0)
paid = [(int(r["check_number"]), cents(r["amount"])) for r in book
        if r["bank_number"] == "1" and r["description"].startswith("Carried from 12/")]
assert paid, "no check carried from December"
last = payck[-1]
assert int(last["check_number"]) > 0 and last["month"] == "12", "the payroll check of 31 December is not open"
paid.append((int(last["check_number"]), cents(last["check_amount"])))
# What the ledger will ask about: the lost checks, the payroll checks left.
open(sys.argv[4] + "/lost", "w").write("".join(
    r["description"] + "\n" for r in book if r["bank_number"] == "1" and r["cleared"] == "N"
    and r["description"].startswith("Carried from") and not r["description"].startswith("Carried from 12/")))
open(sys.argv[4] + "/payroll", "w").write("".join(
    p["check_number"] + "\n" for p in payck[:-1] if int(p["check_number"]) > 0))
lines = ""
for n, (number, amount) in enumerate(paid, 1):
    balance -= amount
    lines += ("<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20270104<TRNAMT>-%d.%02d<FITID>202701-%d<CHECKNUM>%d"
              "<NAME>CHECK %d</STMTTRN>\r\n" % (amount // 100, amount % 100, n, number, number))
money = "%s%d.%02d" % ("-" if balance < 0 else "", abs(balance) // 100, abs(balance) % 100)
open(sys.argv[3], "w", newline="").write(
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n"
    "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
    "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20270131"
    "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1"
    "<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>071000000"
    "<ACCTID>1002003001<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20270101<DTEND>20270131\r\n" + lines +
    "</BANKTRANLIST><LEDGERBAL><BALAMT>" + money + "<DTASOF>20270131</LEDGERBAL>\r\n"
    "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n")
PY
[ -s "$TB_TMP/lost" ] || tb_fail "no lost check is carried"
[ -s "$TB_TMP/payroll" ] || tb_fail "no payroll check stays open"

out=$(TALLYBOOK_DATE=$TB_DATE "$TB_BIN/tallybook" statement "$data/bank1-2027-01.ofx" --bank 1 --dir "$data" --mark)
tb_expect_equal "$?" 0 "statement --mark exit status ($out)"
grep -qF " Difference, Should be Zero                    \$0.00" <<<"$out" ||
  tb_fail "the statement does not reach \$0.00: $out"
grep -q "^ON THE STATEMENT ONLY: 0$" <<<"$out" || tb_fail "a bank line is not in the book: $out"
marked=$(grep -c "marked cleared" <<<"$out")
tb_expect_equal "$marked" "$(grep -c "<STMTTRN>" "$data/bank1-2027-01.ofx")" "checks marked cleared"
balance=$(sed -n 's/^Ending balance: //p' <<<"$out")
[ -n "$balance" ] || tb_fail "no ending balance in: $out"

tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_keys b
tb_at "A - Default Disk Drive" a
tb_answer " Enter the Month of the bank statement. Enter 0 to return." 1
tb_answer " Enter the number of the last day of the bank statement." 31
tb_answer " Enter the end of statement balance on your bank statement." "$balance"
tb_answer "Enter the number of the bank account you are balancing." 1
tb_at "Press any key to start printing" Space
# Only the lost checks are asked about, then the payroll checks still open.
while read -r lost; do tb_at "$lost" n; done <"$TB_TMP/lost"
tb_at "Are payroll checks written on this bank account" y
while read -r number; do tb_at "Check Number  $number" n; done <"$TB_TMP/payroll"
zero=$(printf '%-40s%12s' " Difference, Should be Zero" '$0.00')
tb_expect "$zero"
tb_keys Space
tb_expect "DO YOU WANT TO"
printed=$(tr -d '\r' <"$data/printer.txt")
grep -qF "$zero" <<<"$printed" || tb_fail "the printed summary is not at \$0.00: $printed"
echo "year_end_demo: ok"
