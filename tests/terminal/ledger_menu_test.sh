#!/usr/bin/env bash
# The ledger in a real terminal: the main menu, its exit question, the
# goodbye line left on the screen, the terminal settings given back, flow
# control off, Ctrl-C and a hang-up ending it, and no terminal at all.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger
ledger=$TB_BIN/ledger
data=$TB_TMP/data
tb_ledger_folder "$data"

# Without a terminal: a message on stderr and status 2.
"$ledger" </dev/null >"$TB_TMP/out" 2>"$TB_TMP/err"
tb_expect_equal "$?" 2 "exit status with stdin not a terminal"
[ -s "$TB_TMP/err" ] || tb_fail "no message on stderr without a terminal"
[ -s "$TB_TMP/out" ] && tb_fail "output on stdout without a terminal"

tb_start "$data" sh -c '"$0" >/dev/null 2>"$1"' "$ledger" "$TB_TMP/err2"
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 2 "exit status with stdout not a terminal"
[ -s "$TB_TMP/err2" ] || tb_fail "no message on stderr with stdout not a terminal"

# The menu, the exit question, no, yes, the goodbye.
tb_start "$data" "$ledger"
tb_ledger_to_menu
tb_expect "D - Contractor End of Year Summary"
menu=$(tb_screen)
tb_expect_equal "$(tb_row 1)" " TALLYBOOK-PRO" "row 1"
[ "$(tb_tmux display -p -t tb '#{alternate_on}')" = 0 ] || tb_fail "the alternate screen is in use"
tb_expect_cursor "shown 12 1"

# E is no choice, nor are extended keys: an arrow taken apart would give
# the letters A-D of the menu. Ctrl-S and Ctrl-Q are keys, not flow
# control, so the screen keeps following the program.
tb_keys Up Down Right Left Home End IC DC F1 PageUp Escape
tb_keys E C-s
tb_keys Enter
tb_expect "Do you want to exit? Y/N"
tb_expect_equal "$(tb_row 12)" "                Do you want to exit? Y/N" "row 12"
tb_expect_equal "$(tb_screen | sed 12d)" "$(sed 12d <<<"$menu")" "the rest of the screen"
tb_expect_cursor "hidden 12 42"
tb_keys C-q n
tb_wait_gone "Do you want to exit?" || tb_fail "the question stayed after n"
tb_expect_equal "$(tb_screen)" "$menu" "the menu after n"
tb_keys Enter
tb_expect "Do you want to exit? Y/N"
tb_keys y
tb_wait_exit
tb_expect_equal "$(tb_exit_status)" 0 "exit status after y"
tb_expect_equal "$(tb_row 1)" " -BYE, Have a nice day" "the goodbye line after the end"
tb_expect_settings_restored
grep -qw -- -ixon "$TB_TMP/stty.before" && tb_fail "the terminal had flow control off before the test"

# Ctrl-C ends it with the terminal restored.
tb_start "$data" "$ledger"
tb_ledger_to_menu
tb_keys C-c
tb_wait_exit 5
tb_expect_equal "$(tb_exit_status)" 130 "exit status after Ctrl-C"
tb_expect_settings_restored

# A hang-up ends it within 2 seconds (no spinning on a dead terminal), with
# the settings given back.
tb_start "$data" "$ledger"
tb_ledger_to_menu
pid=$(tb_program_pid)
[ -n "$pid" ] || tb_fail "no program pid"
kill -HUP "$pid"
tb_wait_exit 2
tb_expect_equal "$(tb_exit_status)" 129 "exit status after a hang-up"
tb_expect_settings_restored

echo "ledger menu: ok"
