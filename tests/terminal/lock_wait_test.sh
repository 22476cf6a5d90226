#!/usr/bin/env bash
# A save while another process holds a lock on the book: the ledger says on
# row 25 that another desk is saving, waits, and saves once the lock is
# released. Both kinds of record lock are met (the classic per-process one
# and the open-file-description one). A holder killed with SIGKILL leaves
# nothing locked, and the ledger holds no lock while it waits for a key.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook
command -v python3 >/dev/null || tb_fail "python3 is needed to hold the locks"
data=$TB_TMP/data
tb_ledger_folder "$data"

# holder.py KIND FILE READY: takes a write lock on the whole of FILE without
# waiting (exit 3 when another holds one), creates READY, and keeps it
# until SIGUSR1 (then unlocks and stays) or its end.
cat >"$TB_TMP/holder.py" <<'PY'
import fcntl, os, signal, struct, sys

kind, path, ready = sys.argv[1:]
fd = os.open(path, os.O_RDWR)

def lock(type_):
    if kind == "classic":
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB if type_ == fcntl.F_WRLCK else fcntl.LOCK_UN)
    else:
        # struct flock: l_type, l_whence, l_start, l_len, l_pid (0 for this kind)
        fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack("hhxxxxqqixxxx", type_, os.SEEK_SET, 0, 0, 0))

try:
    lock(fcntl.F_WRLCK)
except OSError:
    sys.exit(3)
signal.signal(signal.SIGUSR1, lambda *_: lock(fcntl.F_UNLCK))
open(ready, "w").close()
while True:
    signal.pause()
PY

# Starts a holder of KIND on TRANSACT; waits until it holds the lock.
holder_pid=
hold() {
  rm -f "$TB_TMP/ready"
  python3 "$TB_TMP/holder.py" "$1" "$data/TRANSACT" "$TB_TMP/ready" &
  holder_pid=$!
  local tries=$((TB_TIMEOUT * 10))
  while ((tries-- > 0)); do
    [ -e "$TB_TMP/ready" ] && return 0
    kill -0 "$holder_pid" 2>/dev/null || { wait "$holder_pid"; tb_fail "no $1 lock on TRANSACT (exit $?)"; }
    sleep 0.1
  done
  tb_fail "the $1 holder did not start"
}
end_holder() {
  kill "-${1:-TERM}" "$holder_pid" 2>/dev/null
  wait "$holder_pid" 2>/dev/null
  holder_pid=
}
trap '[ -z "$holder_pid" ] || kill -KILL "$holder_pid" 2>/dev/null; tb_cleanup' EXIT

records() { "$TB_BIN/tallybook" --dir "$data" dump TRANSACT | tr -d '\r' | tail -n +2 | cut -d, -f4; }

tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_at "Maximum Record Number 0" a

changes="Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check"
notice=" Another desk is saving - waiting for it to finish"
# One deposit of AMOUNT up to the changes prompt.
deposit() {
  tb_answer "Just Press Return To Exit.    Record#" "$1"
  tb_answer "Enter the Name of the Person or Company Paid." "Walk-in customer"
  tb_answer "Enter the Dollar Amount of the Transaction" "$2"
  tb_answer "Enter The Class of Transaction." 1
  tb_answer "Enter Bank Number." 1
  tb_answer "Enter Check Number." 0
  tb_answer "Enter Contractor Number For 1099 Forms." 0
  tb_expect "$changes"
}

expected=()
balance=0
# One save under each kind of lock, ended each way: unlocked by a holder
# that goes on running, or its holder killed outright while the save waits.
for kind in classic ofd; do
  for ending in unlock kill; do
    description="Sale $kind $ending"
    deposit "$description" 100
    # Waiting at a prompt, the ledger holds no lock of its own.
    hold "$kind"
    tb_type 0
    tb_expect_row 25 "$notice"
    tb_expect "$changes"
    tb_expect_equal "$(stat -c %s "$data/TRANSACT")" "$((80 * ${#expected[@]}))" "TRANSACT's size while it is locked"
    if [ "$ending" = unlock ]; then
      kill -USR1 "$holder_pid"
    else
      end_holder KILL
    fi
    expected+=("$description")
    balance=$((balance + 100))
    tb_wait_gone "$changes" || tb_fail "the save did not finish after the $kind lock's $ending"
    tb_expect "Record# $((${#expected[@]} + 1))"
    tb_expect_row 25 "$(printf '%12s%12s' "\$$balance.00" '$0.00')"
    tb_expect_text "the book after the $kind lock's $ending" "$(records)" "$(printf '%s\n' "${expected[@]}")"
    [ -z "$holder_pid" ] || end_holder
  done
done
"$TB_BIN/tallybook" --dir "$data" check >"$TB_TMP/check.out" 2>&1 || tb_fail "tallybook check: $(cat "$TB_TMP/check.out")"

tb_answer "Just Press Return To Exit.    Record#" ""
tb_at "Maximum Record Number ${#expected[@]}" 0
tb_at "D - Contractor End of Year Summary" 0
tb_at "Do you want to exit? Y/N" y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status"

echo "lock wait: ok"
