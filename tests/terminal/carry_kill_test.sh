#!/usr/bin/env bash
# kill -9 of a ledger while a correction carries the balances of a large
# book onward: `tallybook check` names the unfinished carry, never a wrong
# balance, and the next ledger to open the book finishes it.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook make_demo make_books

data="$TB_TMP/carry"
books="$TB_TMP/carry-books"
tb_ledger_folder "$data"
mkdir -p "$books"
"$TB_BIN/make_books" "$books" 200000 >/dev/null || tb_fail "make_books cannot write the book"
cp "$books/TRANSACT" "$data/TRANSACT"
"$TB_BIN/tallybook" --dir "$data" check >/dev/null || tb_fail "the generated book is not consistent"

options=" Options :     0 -  Return to Transaction Menu  C - Make Corrections"
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_at "C - Scan Transactions" b
tb_answer "Enter the number of the Transaction you want" 1
tb_at "$options" c
tb_expect " 0-no change 1-description"
tb_type 4
tb_expect "Enter Check Number."
# A check number across zero moves every later balance of its bank.
tb_type -5001
sleep 0.05
pid=$(tb_program_pid)
[ -n "$pid" ] || tb_fail "no program pid"
kill -KILL "$pid"
tb_wait_exit 5

said=$("$TB_BIN/tallybook" --dir "$data" check 2>&1)
# Killed in the carry, the check names it; killed after, the book is whole.
case $said in
  *"balance expected"*) tb_fail "check names a wrong balance after the kill: $said" ;;
  *"consistent: every stored balance agrees"* | *"an unfinished balance carry from record 1"*) ;;
  *) tb_fail "check after the kill: $said" ;;
esac

# A fresh start opens the book and finishes the carry.
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_expect "C - Scan Transactions"
said=$("$TB_BIN/tallybook" --dir "$data" check 2>&1) || tb_fail "the book is not whole after a fresh start: $said"
[ ! -e "$data/.TRANSACT.carry" ] || tb_fail "the carry's mark is left after a fresh start"
tb_keys 0
echo "carry kill: ok"
