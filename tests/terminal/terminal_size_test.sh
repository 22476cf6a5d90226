#!/usr/bin/env bash
# A terminal smaller than 80x25 shows a notice instead of the screen, and
# keys typed then answer nothing; enlarged, the screen is drawn again.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger
data=$TB_TMP/data
tb_ledger_folder "$data"

TB_COLUMNS=70 TB_ROWS=20 tb_start "$data" "$TB_BIN/ledger"
tb_expect "at least 80x25 (it is 70x20)"
tb_keys Space y Enter
sleep 0.3
tb_resize 80 25
tb_reach "DO YOU WANT TO" "press any key" Space "Is the Date Correct?" y
tb_wait_gone "at least 80x25" 1 || tb_fail "the notice stayed"
tb_expect_equal "$(tb_row 12)" "" "row 12 of the menu (no exit question)"
menu=$(tb_screen)

# Smaller while at the menu: the notice, and the key typed meanwhile is lost.
tb_resize 80 24
tb_expect "at least 80x25 (it is 80x24)"
tb_keys Enter
sleep 0.3
tb_resize 100 30
tb_expect "D - Contractor End of Year Summary"
tb_expect_equal "$(tb_screen | head -n 25 | sed 's/ *$//')" "$menu" "the menu redrawn in a larger terminal"
tb_keys Enter
tb_expect "Do you want to exit? Y/N"
tb_keys y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status"
echo "terminal size: ok"
