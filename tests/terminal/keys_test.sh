#!/usr/bin/env bash
# Keys and characters through a real terminal, in the ledger's description
# field: typed UTF-8 becomes code page 437 bytes, shown again as the same
# Unicode characters; arrow keys move the cursor as the field's Left/Right;
# Insert, Delete and Backspace edit the amount field.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger
data=$TB_TMP/data
tb_ledger_folder "$data"

tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_keys A
tb_expect "A - Default Disk Drive"
tb_keys A
tb_expect "A - Enter New Transaction"
tb_keys A
tb_expect "Enter Description.  Just Press Return To Exit."
tb_expect_cursor "shown 9 2"

tb_keys -l "Café ─£"
tb_expect ">Café ─£_"
tb_expect_cursor "shown 9 9"
tb_keys Left Left
tb_expect_cursor "shown 9 7"
tb_keys Right
tb_expect_cursor "shown 9 8"
# A character the code page lacks is no key.
tb_keys -l "€x"
tb_expect ">Café ─x_"
tb_expect_cursor "shown 9 9"

# A numeric field edited with the terminal's own editing keys: "1234",
# Left Left (on the 3), Delete ("124"), Insert (a blank before the 4), 9
# ("1294"), Backspace (the 9 becomes a blank), 7: the amount is 1274.
tb_keys Enter
tb_answer "Enter the Name of the Person or Company Paid." "Keys"
tb_expect "Enter the Dollar Amount of the Transaction"
tb_keys -l 1234
tb_keys Left Left DC IC
tb_keys -l 9
tb_keys BSpace
tb_keys -l 7
tb_keys Enter
tb_expect_row 3 "3         \$1274.00"

tb_keys C-c
tb_wait_exit 5
tb_expect_settings_restored
echo "keys: ok"
