#!/usr/bin/env bash
# Signals in a real terminal. Ctrl-C, SIGTERM and SIGHUP in the middle of an
# entry and in the middle of a printout end the ledger with the terminal
# settings given back and the cursor shown, and with every record saved
# before in the file. kill -9 at any point loses no record that the screen
# already showed as saved, and never leaves part of a record.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook make_demo
command -v python3 >/dev/null || tb_fail "python3 is needed to read the printout"

# A fresh demo company in FOLDER.
fresh_folder() {
  rm -rf "$1"
  tb_ledger_folder "$1"
}

# From the main menu to the entry screen of TRANSACT on the default drive.
to_entry() {
  tb_at "D - Contractor End of Year Summary" a
  tb_at "A - Default Disk Drive" a
  tb_at "C - Scan Transactions" a
}

# Enters and saves transaction N (a deposit of N dollars to bank 1, named
# "Deposit N"), then waits until the screen shows it saved.
enter_deposit() {
  local n=$1
  tb_answer "Record# $n" "Deposit $n"
  tb_answer "Enter the Name of the Person or Company Paid." "Customer $n"
  tb_answer "Enter the Dollar Amount of the Transaction" "$n"
  tb_answer "Enter The Class of Transaction." 2
  tb_answer "Enter Bank Number." 1
  tb_answer "Enter Check Number." 0
  tb_answer "Enter Contractor Number For 1099 Forms." 0
  tb_answer "Changes? 0-None" 0
  tb_expect_row 1 "                                       Last entry: Deposit $n"
}

# What TRANSACT should hold after deposits 1 to N.
deposits_book() {
  local n balance=0
  for ((n = 1; n <= $1; n++)); do
    balance=$((balance + n))
    echo "$n|month=1|day=15|description=Deposit $n|payee=Customer $n|amount=$n|class_number=2|contractor_number=0|check_number=0|cleared=N|bank_number=1|bank1_balance=$balance|bank2_balance=0"
  done
}

# Ends the program with SIGNAL (INT as Ctrl-C, through the terminal; the
# others with kill) and checks that it died of it with the terminal put back.
end_with() {
  local signal=$1 status=$2 pid
  if [ "$signal" = INT ]; then
    tb_keys C-c
  else
    pid=$(tb_program_pid)
    [ -n "$pid" ] || tb_fail "no program pid"
    kill "-$signal" "$pid"
  fi
  tb_wait_exit 5
  tb_expect_equal "$(tb_exit_status)" "$status" "exit status after SIG$signal"
  tb_expect_settings_restored
  tb_expect_equal "$(tb_cursor | cut -d' ' -f1)" shown "the cursor after SIG$signal"
}

data=$TB_TMP/data

# --- In the middle of an entry ---------------------------------------------
# Ctrl-C while a description is half typed, SIGTERM at the changes prompt of
# a transaction not yet saved, SIGHUP in the amount field.
for case in "INT 130 description" "TERM 143 changes" "HUP 129 amount"; do
  read -r signal status stage <<<"$case"
  fresh_folder "$data"
  tb_start "$data" "$TB_BIN/ledger"
  tb_ledger_to_menu
  to_entry
  enter_deposit 1
  enter_deposit 2
  tb_answer "Record# 3" "Deposit 3"
  case $stage in
    description)
      tb_keys -l "Half typ"
      tb_expect ">Half typ"
      ;;
    amount)
      tb_answer "Enter the Name of the Person or Company Paid." "Customer 3"
      tb_expect "Enter the Dollar Amount of the Transaction"
      tb_keys -l "12.5"
      tb_expect ">12.5"
      ;;
    changes)
      tb_answer "Enter the Name of the Person or Company Paid." "Customer 3"
      tb_answer "Enter the Dollar Amount of the Transaction" 3
      tb_answer "Enter The Class of Transaction." 2
      tb_answer "Enter Bank Number." 1
      tb_answer "Enter Check Number." 0
      tb_answer "Enter Contractor Number For 1099 Forms." 0
      tb_expect "Changes? 0-None"
      ;;
  esac
  end_with "$signal" "$status"
  tb_expect_records "$data/TRANSACT" "$(deposits_book 2)"
done

# The terminal itself goes away (its window closed) half-way through an
# entry: the ledger ends at once, its saved records in the file.
fresh_folder "$data"
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
to_entry
enter_deposit 1
tb_answer "Record# 2" "Deposit 2"
pid=$(tb_program_pid)
[ -n "$pid" ] || tb_fail "no program pid"
tb_tmux kill-server
# Ended means gone, or a zombie waiting for whoever adopted it.
running() { case $(ps -o stat= -p "$1") in [RSD]*) return 0 ;; esac; return 1; }
tries=20
while running "$pid"; do
  ((tries-- > 0)) || tb_fail "the ledger outlived its terminal by 2 seconds"
  sleep 0.1
done
tb_expect_records "$data/TRANSACT" "$(deposits_book 1)"

# --- In the middle of a printout --------------------------------------------
# A scan on paper of a long book, with the printer a pipe that nobody reads:
# once the pipe is full the ledger is held in a write to the printer when
# the signal comes. The lines it took come out whole and in order.
book_records=20000
fresh_folder "$data"
# Deposits of 1.00 to bank 1 on 1 January, with their running balance.
awk -v count="$book_records" 'BEGIN {
  print "month,day,description,payee,amount,class_number,contractor_number,check_number,cleared,bank_number,bank1_balance,bank2_balance"
  for (n = 1; n <= count; n++) printf "1,1,Deposit %d,Depositor,1,1,0,0,N,1,%d,0\n", n, n
}' | tb_write_records "$data/TRANSACT"
fifo=$TB_TMP/printer.fifo
for case in "INT 130" "TERM 143" "HUP 129"; do
  read -r signal status <<<"$case"
  rm -f "$fifo"
  mkfifo "$fifo"
  # Held open for reading (and writing, so that opening does not wait),
  # and read only after the ledger has gone.
  exec 7<>"$fifo"
  TB_ENV="TALLYBOOK_PRINTER=$fifo" tb_start "$data" "$TB_BIN/ledger"
  tb_ledger_to_menu
  tb_at "D - Contractor End of Year Summary" a
  tb_at "A - Default Disk Drive" a
  tb_at "C - Scan Transactions" c
  tb_answer "Enter the record number you want to start at." 1
  tb_at "Do you want to see bank balance after each transaction  Y/N" n
  tb_at "C - Only one Contractor" 0
  tb_at "Options: A - Show on Screen Only   B - Print on Paper and on screen" b
  pid=$(tb_program_pid)
  tries=$((TB_TIMEOUT * 10))
  until [[ "$(cat "/proc/$pid/wchan" 2>/dev/null)" == *pipe_write ]]; do
    ((tries-- > 0)) || tb_fail "the scan never waited on the printer (wchan $(cat "/proc/$pid/wchan" 2>/dev/null))"
    sleep 0.1
  done
  end_with "$signal" "$status"
  python3 - "$book_records" <<'PY' || tb_fail "the printout after SIG$signal is not whole lines of the scan"
import os, re, sys
os.set_blocking(7, False)
data = b""
while True:
    try:
        chunk = os.read(7, 65536)
    except BlockingIOError:
        break
    if not chunk:
        break
    data += chunk
total = int(sys.argv[1])
lines = data.decode("cp437").split("\n")
if lines[-1] != "" or len(lines) < 3:
    sys.exit("the printout does not end with a whole line: %r" % lines[-2:])
lines.pop()
if len(lines) % 2 or len(lines) // 2 >= total:
    sys.exit("%d lines printed: not a cut-short scan of whole blocks" % len(lines))
for n in range(len(lines) // 2):
    head, second = lines[2 * n], lines[2 * n + 1]
    if not re.match(r"Jan 1  Deposit %d +Paid To: Depositor +\$1\.00$" % (n + 1), head) or \
            not second.startswith(" 1  Sales "):
        sys.exit("block %d reads %r / %r" % (n + 1, head, second))
PY
  exec 7<&-
done

# --- kill -9 ----------------------------------------------------------------
# Stopped dead at chosen points, each right after the screen showed a step
# done: that step is in the files.
kill_now() {
  local pid
  pid=$(tb_program_pid)
  [ -n "$pid" ] || tb_fail "no program pid"
  kill -KILL "$pid"
  tb_wait_exit 5
  tb_expect_equal "$(tb_exit_status)" 137 "exit status after kill -9"
}

# Entries: killed right after a save shows, and again half-way through the
# next entry.
fresh_folder "$data"
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
to_entry
enter_deposit 1
kill_now
tb_expect_records "$data/TRANSACT" "$(deposits_book 1)"
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
to_entry
tb_expect "Last Entry Jan 15 Deposit 1"
enter_deposit 2
tb_answer "Record# 3" "Deposit 3"
tb_answer "Enter the Name of the Person or Company Paid." "Customer 3"
kill_now
tb_expect_records "$data/TRANSACT" "$(deposits_book 2)"

# A correction: killed once the options prompt is back after it.
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_at "C - Scan Transactions" b
tb_answer "Enter the number of the Transaction you want" 1
options=" Options :     0 -  Return to Transaction Menu  C - Make Corrections"
tb_at "$options" c
tb_answer " 0-no change 1-description" 6
tb_answer " Enter the new day for this transaction" 28
tb_expect "$options"
kill_now
tb_expect_records "$data/TRANSACT" "$(deposits_book 2 | sed '1s/|day=15|/|day=28|/')"

# The car log: killed when the next entry screen shows the last one.
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" c
tb_at "     B - Scan entries" a
tb_answer "                  Just Press Return to Exit" "Springfield and back"
tb_answer "Enter Approximate Mileage.    Enter 0 to Exit." 31
tb_expect " Last Entry: Springfield and back"
kill_now
tb_expect_records "$data/CARLOG" "1|trip_text=Springfield and back|mileage=31"

# A reconciliation: killed at the question after a check and a payroll
# check were answered as cleared.
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
to_entry
tb_answer "Record# 3" "Check to Kim"
tb_answer "Enter the Name of the Person or Company Paid." "Kim Lee Painting"
tb_answer "Enter the Dollar Amount of the Transaction" 1
tb_answer "Enter The Class of Transaction." 7
tb_answer "Enter Bank Number." 1
tb_answer "Enter Check Number." 300
tb_answer "Enter Contractor Number For 1099 Forms." 3
tb_answer "Changes? 0-None" 0
tb_expect_row 1 "                                       Last entry: Check to Kim"
tb_answer "Record# 4" ""
tb_at "C - Scan Transactions" 0
tb_payck "$data/Payck" 1/10/400/501 1/12/350/502
tb_at "D - Contractor End of Year Summary" b
tb_at "A - Default Disk Drive" a
tb_answer " Enter the Month of the bank statement. Enter 0 to return." 1
tb_answer " Enter the number of the last day of the bank statement." 31
tb_answer " Enter the end of statement balance on your bank statement." 0
tb_answer "Enter the number of the bank account you are balancing." 1
tb_at "Press any key to start printing" Space
tb_at "Check to Kim" y
tb_at "  Put the payroll disk in the default disk drive then press Y else press N" y
tb_at "Check Number  501" y
tb_expect "Check Number  502"
kill_now
tb_expect_records "$data/TRANSACT" "$(deposits_book 2 | sed '1s/|day=15|/|day=28|/')
3|month=1|day=15|description=Check to Kim|payee=Kim Lee Painting|amount=1|class_number=7|contractor_number=3|check_number=300|cleared=Y|bank_number=1|bank1_balance=2|bank2_balance=0"
tb_expect_records "$data/Payck" "1|month=1|day=10|check_amount=400|check_number=-501
2|month=1|day=12|check_amount=350|check_number=502" month day check_amount check_number

# The contractor totals: killed at the key after the list.
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" d
tb_at "  B - Print 1099 Tax Forms" a
tb_at "A - Default Disk Drive" a
tb_expect " Press any key to continue"
kill_now
tb_expect_equal "$(tb_records "$data/CONTRACT" total_paid | cut -d'|' -f2 | tr '\n' ' ')" \
  "total_paid=0 total_paid=0 total_paid=1 total_paid=0 total_paid=0 " "the stored totals"

# At a moment not chosen: entries made one after another while kill -9
# comes after a random delay. Every entry the screen showed saved is in
# the file, whole; at most the one being saved as it died is there too.
fresh_folder "$data"
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
to_entry
pid=$(tb_program_pid)
(sleep "0.$((RANDOM % 9 + 1))" && kill -KILL "$pid") 2>/dev/null &
killer=$!
shown=0
for ((n = 1; n <= 50; n++)); do
  # Stops at the first step that does not come: the program is gone.
  (
    TB_TIMEOUT=3
    tb_fail() { exit 1; }
    enter_deposit "$n"
  ) 2>/dev/null || break
  shown=$n
done
wait "$killer"
tb_wait_exit 5
[ "$shown" -lt 50 ] || tb_fail "the program outlived 50 entries"
in_file=$(tb_records "$data/TRANSACT" | wc -l)
if [ "$in_file" -ne "$shown" ] && [ "$in_file" -ne $((shown + 1)) ]; then
  tb_fail "$shown entries were shown saved, TRANSACT holds $in_file"
fi
tb_expect_records "$data/TRANSACT" "$(deposits_book "$in_file")"

echo "signals: ok"
