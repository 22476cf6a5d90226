#!/usr/bin/env bash
# A print command that never ends, at a check printed during an entry: row
# 25 says the ledger waits for it, Esc ends the command and all it started,
# row 25 says the printout was stopped, and the entry is then saved.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook
data=$TB_TMP/data
tb_ledger_folder "$data"
trap '[ ! -s "$TB_TMP/pid" ] || kill -KILL -- "-$(cat "$TB_TMP/pid")" 2>/dev/null; tb_cleanup' EXIT

TB_PRINTER="|echo \$\$ > '$TB_TMP/pid'; sleep 600 & sleep 600" tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" a
tb_at "A - Default Disk Drive" a
tb_at "Maximum Record Number 0" a

changes="Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check"
tb_answer "Just Press Return To Exit.    Record#" "Fuel"
tb_answer "Enter the Name of the Person or Company Paid." "Gas Co"
tb_answer "Enter the Dollar Amount of the Transaction" 20.5
tb_answer "Enter The Class of Transaction." 1
tb_answer "Enter Bank Number." 1
tb_answer "Enter Check Number." 101
tb_answer "Enter Contractor Number For 1099 Forms." 0
tb_answer "$changes" -2
tb_at "Do you want to print a check  Y/N" y
tb_at "Do you want to change the check number  Y/N" n
tb_answer "Enter Street Address." ""
tb_answer "Enter City State Zip Code." ""

tb_expect_row 25 " Waiting for the print command to finish - Esc stops waiting"
group=$(cat "$TB_TMP/pid")
# The live (not zombie) processes of the command's process group.
live() { ps -e -o pgid=,stat= | awk -v group="$group" '$1 == group && $2 !~ /^Z/' | wc -l; }
[ "$(live)" -ge 2 ] || tb_fail "the print command and its child are not running"
tb_keys Escape
tb_expect_row 25 " Printout stopped - its print command was ended"
tb_expect "$changes"
tb_expect_equal "$(live)" 0 "processes left of the print command"

tb_type 0
tb_expect "Record# 2"
tb_expect_row 25 "$(printf '%12s%12s' '-$20.50' '$0.00')"
tb_expect_text "the book" "$("$TB_BIN/tallybook" --dir "$data" dump TRANSACT | tr -d '\r' | tail -n +2 | cut -d, -f4)" "Fuel"

tb_answer "Just Press Return To Exit.    Record#" ""
tb_at "Maximum Record Number 1" 0
tb_at "D - Contractor End of Year Summary" 0
tb_at "Do you want to exit? Y/N" y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status"

echo "print wait: ok"
