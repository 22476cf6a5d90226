#!/usr/bin/env bash
# Text pasted into the ledger through the terminal's bracketed paste: it
# answers no menu, and a paste of several lines fills only the field it
# lands in, so it saves no transaction. After the program ends, by Ctrl-C
# or by its exit question, the terminal no longer brackets a paste.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger
data=$TB_TMP/data
tb_ledger_folder "$data"

# Pastes TEXT (lines ended by LF; tmux sends each as CR) as a bracketed
# paste when the program asked for it, as a plain one otherwise.
paste_text() {
  tb_tmux set-buffer -b tbpaste -- "$1"
  tb_tmux paste-buffer -p -d -b tbpaste -t tb
}

# Fails unless a paste after the program's end arrives without brackets.
expect_paste_unbracketed() {
  paste_text "after"
  tb_expect "after"
  tb_screen | grep -qF "200~" && tb_fail "the terminal still brackets a paste after the program ended"
  return 0
}

expect_no_transaction() {
  [ ! -s "$data/TRANSACT" ] ||
    tb_fail "TRANSACT holds $(stat -c %s "$data/TRANSACT") bytes: a paste saved a transaction"
}

tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_expect "D - Contractor End of Year Summary"

# At the main menu a pasted C (the car log) is dropped: the A typed next
# opens the transactions.
paste_text "c
"
tb_keys a
tb_at "A - Default Disk Drive" a
tb_at "Maximum Record Number 0" a
tb_expect "Record# 1"

# Typed, these lines would answer every item of two transactions and their
# changes prompts ("0"); pasted, they fill the description field, line ends
# dropped, up to its 25 characters.
paste_text "Lumber
Deck Supply
200
6
1
0
0
0
Nails
Deck Supply
50
6
1
0
0
0
"
tb_expect ">LumberDeck Supply20061000<"
expect_no_transaction
# The Enter typed takes the description; the payee is asked for, empty.
tb_keys Enter
tb_expect "Enter the Name of the Person or Company Paid."
tb_expect_row 9 ">_______________________<"
tb_expect_row 1 "1 LumberDeck Supply20061000"
expect_no_transaction
tb_keys C-c
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 130 "exit status after Ctrl-C"
tb_expect_settings_restored
expect_no_transaction
expect_paste_unbracketed

# A normal end puts the terminal back too.
tb_start "$data" "$TB_BIN/ledger"
tb_ledger_to_menu
tb_at "D - Contractor End of Year Summary" 0
tb_at "Do you want to exit? Y/N" y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status"
expect_paste_unbracketed

echo "paste: ok"
