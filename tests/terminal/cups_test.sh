#!/usr/bin/env bash
# Printing through a real CUPS scheduler. A private cupsd (its own
# configuration, spool, cache, state and logs in a temporary folder,
# listening on a socket file there) has a raw queue "Office" whose printer
# is this test itself: an AppSocket listener on the loopback address that
# keeps each connection's bytes as one job. The ledger prints with
# TALLYBOOK_PRINTER='|lp -d Office': a check from the entry arrives as one
# job of exactly its 42 lines, a scan on paper with pauses in it as one
# job, and a check printed afterwards as the next.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger

skip() {
  echo "SKIP: $*"
  exit 0
}
for tool in cupsd lpadmin lp python3; do
  command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin command -v "$tool" >/dev/null ||
    skip "$tool is not installed (scripts/setup installs cups, cups-client and cups-bsd)"
done
export PATH=$PATH:/usr/sbin
getent passwd lp >/dev/null || skip "there is no user lp for cupsd to run its jobs as"

# The scheduler's jobs run as lp, which must reach the spool in here.
chmod 711 "$TB_TMP"
cups=$TB_TMP/cups
jobs=$TB_TMP/jobs
mkdir -p "$cups"/{etc,spool/tmp,cache,state,log} "$jobs"
socket=$cups/cups.sock
cat >"$cups/etc/cupsd.conf" <<EOF
Listen $socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
cat >"$cups/etc/cups-files.conf" <<EOF
User lp
Group lp
SystemGroup root
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
Printcap $cups/printcap
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
EOF

# The printer: each connection is one job, kept as jobs/job-N once whole.
cat >"$TB_TMP/listener.py" <<'PY'
import os, socket, sys
folder = sys.argv[1]
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(8)
with open(os.path.join(folder, "port.new"), "w") as f:
    f.write(str(server.getsockname()[1]))
os.rename(os.path.join(folder, "port.new"), os.path.join(folder, "port"))
count = 0
while True:
    connection, _ = server.accept()
    count += 1
    data = b""
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            break
        data += chunk
    connection.close()
    path = os.path.join(folder, "job-%d" % count)
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.rename(path + ".new", path)
PY

cupsd_pid=
listener_pid=
stop_all() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null && wait "$listener_pid" 2>/dev/null
  tb_cleanup
}
trap stop_all EXIT

python3 "$TB_TMP/listener.py" "$jobs" &
listener_pid=$!
cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/stdout" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER=$socket
tries=50
until [ -S "$socket" ] && [ -f "$jobs/port" ] && lpstat -r >/dev/null 2>&1; do
  if ! kill -0 "$cupsd_pid" 2>/dev/null; then
    cupsd_pid=
    skip "a private cupsd cannot start here: $(tail -n 3 "$cups/log/error_log" "$cups/log/stdout" 2>/dev/null | tr '\n' ' ')"
  fi
  ((tries-- > 0)) || skip "a private cupsd did not answer on $socket within 5 seconds"
  sleep 0.1
done
lpadmin -p Office -v "socket://127.0.0.1:$(cat "$jobs/port")" -m raw -E 2>"$cups/log/lpadmin" ||
  tb_fail "lpadmin cannot add the queue: $(cat "$cups/log/lpadmin")"

# Waits for job N to arrive whole at the listener.
wait_job() {
  local n=$1 tries=$((TB_TIMEOUT * 20))
  until [ -f "$jobs/job-$n" ]; do
    ((tries-- > 0)) || tb_fail "job $n never reached the printer; cupsd says: $(tail -n 5 "$cups/log/error_log")"
    sleep 0.1
  done
}
job_count() { find "$jobs" -name 'job-*' ! -name '*.new' | wc -l; }

# Types check N (to bank 1, check number 100 + N) and prints it with its
# number and no address, back at the changes prompt.
print_check() {
  local n=$1
  tb_answer "Record#" "Check $n"
  tb_answer "Enter the Name of the Person or Company Paid." "Payee $n"
  tb_answer "Enter the Dollar Amount of the Transaction" "$n.25"
  tb_answer "Enter The Class of Transaction." 1
  tb_answer "Enter Bank Number." 1
  tb_answer "Enter Check Number." $((100 + n))
  tb_answer "Enter Contractor Number For 1099 Forms." 0
  tb_answer "Changes? 0-None" -2
  tb_at "Do you want to print a check  Y/N" y
  tb_at "Do you want to change the check number  Y/N" n
  tb_answer "Enter Street Address." ""
  tb_answer "Enter City State Zip Code." ""
  tb_expect "Changes? 0-None"
}

expect_check_job() {
  local n=$1 job=$2
  wait_job "$job"
  local lines
  lines=$(wc -l <"$jobs/job-$job")
  tb_expect_equal "$lines" 42 "lines of the check in job $job"
  tb_expect_equal "$(tail -c 1 "$jobs/job-$job" | od -An -c | tr -d ' ')" '\n' "the last byte of job $job"
  tb_expect_equal "$(sed -n 5p "$jobs/job-$job" | cut -c1-7)" "Check $n" "the stub line of job $job"
  grep -q "\*\*\$$n\.25\*\*" "$jobs/job-$job" || tb_fail "job $job lacks the check's amount"
}

data=$TB_TMP/data
tb_ledger_folder "$data"
# Thirty deposits of $1.00 to bank 1, for a scan long enough to pause.
{
  echo "month,day,description,payee,amount,class_number,contractor_number,check_number,cleared,bank_number,bank1_balance,bank2_balance"
  for n in $(seq 1 30); do echo "1,1,Deposit $n,Depositor,1.00,1,0,0,N,1,$n.00,0.00"; done
} | tb_write_records "$data/TRANSACT"
TB_PRINTER="|lp -d Office" TB_ENV="CUPS_SERVER=$socket" tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_at "C - Scan Transactions" a

# A check from the entry: one job, sent when the check is done.
print_check 1
expect_check_job 1 1
tb_type 0
tb_answer "Record#" ""

# A scan on paper: to the end, its subtotals printed at that pause, then
# scanned once more from the start and stopped. One job, sent at the menu.
tb_at "C - Scan Transactions" c
tb_answer "Enter the record number you want to start at." 1
tb_at "Do you want to see bank balance after each transaction  Y/N" n
tb_at "C - Only one Contractor" 0
tb_at "Options: A - Show on Screen Only   B - Print on Paper and on screen" b
tb_at "A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals D-View last" c
tb_at "Press any key to start printing" Space
pause_row="A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals D-View last"
tb_expect_row 24 "$pause_row"
tb_keys a
# The second pass of 31 records ends at the same screen.
sleep 1
tb_at "A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals D-View last" 0
tb_expect "C - Scan Transactions"
wait_job 2
scan=$jobs/job-2
tb_expect_equal "$(grep -c '^Total: ' "$scan")" 2 "the scan's totals in job 2 (one per pass)"
grep -q '^ Profit or Loss ' "$scan" || tb_fail "job 2 lacks the subtotals"
tb_expect_equal "$(grep -c '^Jan 15 Check 1 ' "$scan")" 2 "the check's block in job 2 (once per pass)"

# A check printed afterwards: the next job. The job can reach the printer
# before lp has ended and the menu, which drops keys typed ahead, waits.
sleep 0.5
tb_keys a
print_check 2
expect_check_job 2 3
tb_type -1  # abandons the entry, back to the sub menu
tb_at "C - Scan Transactions" 0
tb_at "D - Contractor End of Year Summary" 0
tb_at "Do you want to exit? Y/N" y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status"
sleep 1
tb_expect_equal "$(job_count)" 3 "jobs at the printer"
tb_expect_equal "$(grep -c 'request id is Office-' "$data/printer.log")" 3 "lp's answers in printer.log"
echo "cups: 3 jobs as printed"
