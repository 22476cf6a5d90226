# Helpers for the tests that drive the built programs in a real terminal
# (tmux, 80x25). A test sources this file, calls tb_setup, then:
#
#   tb_start "$dir" "$TB_BIN/ledger"    # run a program in its folder
#   tb_expect "DO YOU WANT TO"           # wait for text, or fail
#   tb_keys Enter; tb_keys -l "12.50"    # press keys (tmux key names / literal)
#   tb_row 12                            # one row of the screen
#   tb_wait_exit; tb_exit_status         # the program's exit status
#
# Several programs at once, each in its own session of the same server:
#   tb_start_desk one "$dir" "$TB_BIN/ledger"; tb_start_desk two ...
#   tb_desk one                          # the helpers now drive desk one
#   tb_type_desks one "Rent" two "Fuel"  # text and Enter at both, together
#
# Every test has its own tmux server and temporary folder, removed at exit.
# A failure prints the message and the screen, and exits 1.

TB_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TB_BUILD=${TALLYBOOK_BUILD:-$TB_SOURCE/build}
TB_BIN=$TB_BUILD/bin
# Seconds to wait for a screen; generous for the sanitizer build.
TB_TIMEOUT=${TB_TIMEOUT:-15}
# The session the helpers drive: tb for tb_start, a desk's name after
# tb_desk.
TB_SESSION=tb

tb_setup() {
  TB_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tbterm.XXXXXX")
  TB_SOCKET=tbtest$$
  trap tb_cleanup EXIT
}

tb_cleanup() {
  tmux -L "$TB_SOCKET" kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$TB_SOCKET"
  rm -rf "$TB_TMP"
}

tb_tmux() { tmux -L "$TB_SOCKET" "$@"; }

tb_fail() {
  echo "FAILED: $*" >&2
  local driven=$TB_SESSION name
  # The screen the test drives, then any other desk's.
  for name in "$driven" $(tb_desks | grep -vx -- "$driven"); do
    tb_tmux has-session -t "$name" 2>/dev/null || continue
    TB_SESSION=$name
    echo "--- screen ($name) ---" >&2
    tb_screen | cat -A | sed 's/\$$//' >&2
    echo "--------------" >&2
  done
  TB_SESSION=$driven
  exit 1
}

# Stops when a program the test needs is not built.
tb_require() {
  local program
  for program in "$@"; do
    [ -x "$TB_BIN/$program" ] || tb_fail "$TB_BIN/$program is not built"
  done
}

# A data folder for the ledger with the demo company's tables and
# contractors, and an empty book.
tb_ledger_folder() {
  local dir=$1
  mkdir -p "$dir"
  "$TB_BIN/make_demo" company "$TB_SOURCE/demo" "$dir" >/dev/null ||
    tb_fail "make_demo cannot write the demo company"
}

# Starts a command in folder DIR in a fresh 80x25 terminal (TB_COLUMNS and
# TB_ROWS change the size), ending any program started before. The terminal settings are recorded before it
# starts and after it ends, with its exit status. TB_ENV may hold extra
# VAR=value words for its environment; TB_PRINTER the printer setting (it
# may hold blanks), printer.txt in DIR when unset.
tb_start() {
  tb_tmux kill-server 2>/dev/null
  TB_SESSION=tb
  tb_new_session "$@"
}

# Starts a command in folder DIR as desk NAME, a session of its own beside
# the others, and drives it from now on (as tb_start does).
tb_start_desk() {
  TB_SESSION=$1
  shift
  tb_tmux kill-session -t "$TB_SESSION" 2>/dev/null
  mkdir -p "$(tb_run_dir)"
  tb_new_session "$@"
}

# The helpers drive desk NAME from now on.
tb_desk() { TB_SESSION=$1; }

# The desks started so far.
tb_desks() { tb_tmux list-sessions -F '#{session_name}' 2>/dev/null | grep -vx tb; }

# Types a text and Enter at each desk named, in one tmux command:
#   tb_type_desks one "Rent" two "Fuel"
tb_type_desks() {
  local args=()
  while (($# >= 2)); do
    ((${#args[@]} == 0)) || args+=(';')
    [ -z "$2" ] || args+=(send-keys -t "$1" -l -- "$2" ';')
    args+=(send-keys -t "$1" Enter)
    shift 2
  done
  tb_tmux "${args[@]}"
}

# Where the session's status files are kept.
tb_run_dir() {
  if [ "$TB_SESSION" = tb ]; then echo "$TB_TMP"; else echo "$TB_TMP/session-$TB_SESSION"; fi
}

tb_new_session() {
  local dir=$1
  shift
  local run
  run=$(tb_run_dir)
  rm -f "$run"/rc "$run"/stty.before "$run"/stty.after
  local wrapper=$run/wrapper.sh
  {
    echo "trap ':' INT"  # the wrapper outlives a Ctrl-C; the program does not inherit this
    printf 'cd %q || exit 1\n' "$dir"
    printf 'export TALLYBOOK_PRINTER=%q\n' "${TB_PRINTER:-$dir/printer.txt}"
    printf 'export TALLYBOOK_DATE=%q\n' "${TB_DATE:-01-15-2024}"
    local assignment
    for assignment in ${TB_ENV:-}; do printf 'export %q\n' "$assignment"; done
    printf 'stty -a >%q\n' "$run/stty.before"
    printf '%q ' "$@"
    echo
    echo 'status=$?'
    printf 'stty -a >%q\n' "$run/stty.after"
    printf 'echo "$status" >%q.new && mv %q.new %q\n' "$run/rc" "$run/rc" "$run/rc"
    echo 'exec sleep 100000'
  } >"$wrapper"
  # A server still ending from the kill above can turn the first try away.
  local tries=5
  until tb_tmux -f /dev/null new-session -d -s "$TB_SESSION" -x "${TB_COLUMNS:-80}" -y "${TB_ROWS:-25}" \
    "bash $(printf %q "$wrapper")" 2>/dev/null || tb_tmux has-session -t "$TB_SESSION" 2>/dev/null; do
    ((--tries > 0)) || tb_fail "cannot start tmux"
    sleep 0.2
  done
}

# Gives the terminal a new size, as a user dragging the window does.
tb_resize() { tb_tmux resize-window -t "$TB_SESSION" -x "$1" -y "$2"; }

# The whole screen, one line per row, trailing blanks cut.
tb_screen() { tb_tmux capture-pane -p -t "$TB_SESSION"; }

# Row N of the screen (1-25).
tb_row() { tb_screen | sed -n "${1}p"; }

# The cursor: "shown ROW COLUMN" or "hidden ROW COLUMN", counted from 1.
tb_cursor() {
  tb_tmux display -p -t "$TB_SESSION" '#{cursor_flag} #{cursor_y} #{cursor_x}' |
    awk '{ printf "%s %d %d\n", ($1 == 1 ? "shown" : "hidden"), $2 + 1, $3 + 1 }'
}

# Waits until the cursor is as given ("shown 12 1"), or fails.
tb_expect_cursor() {
  local tries=$((TB_TIMEOUT * 10))
  while ((tries-- > 0)); do
    [ "$(tb_cursor)" = "$1" ] && return 0
    sleep 0.1
  done
  tb_fail "cursor: expected [$1], got [$(tb_cursor)]"
}

# Presses keys: tmux key names (Enter, Escape, Left, C-s...) or, after -l,
# literal text.
tb_keys() { tb_tmux send-keys -t "$TB_SESSION" "$@"; }

# Waits until TEXT is on the screen; false after TIMEOUT seconds.
tb_wait_for() {
  local text=$1 timeout=${2:-$TB_TIMEOUT}
  local tries=$((timeout * 10))
  while ((tries-- > 0)); do
    tb_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

# Waits until TEXT is gone from the screen; false after TIMEOUT seconds.
tb_wait_gone() {
  local text=$1 timeout=${2:-$TB_TIMEOUT}
  local tries=$((timeout * 10))
  while ((tries-- > 0)); do
    tb_screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  return 1
}

tb_expect() { tb_wait_for "$1" "${2:-$TB_TIMEOUT}" || tb_fail "\"$1\" did not appear"; }

# Waits for TARGET, answering the screens met on the way: each TEXT KEY pair
# presses KEY when TEXT shows, then waits for TEXT to go.
#   tb_reach "DO YOU WANT TO" "press any key" Space "Is the Date Correct?" y
tb_reach() {
  local target=$1
  shift
  local tries=$((TB_TIMEOUT * 10)) screen i
  while ((tries-- > 0)); do
    screen=$(tb_screen)
    if grep -qF -- "$target" <<<"$screen"; then return 0; fi
    for ((i = 1; i < $#; i += 2)); do
      local text=${!i} next=$((i + 1))
      if grep -qF -- "$text" <<<"$screen"; then
        tb_keys "${!next}"
        tb_wait_gone "$text" || tb_fail "\"$text\" stayed after pressing ${!next}"
        tries=$((TB_TIMEOUT * 10))
        continue 2
      fi
    done
    sleep 0.1
  done
  tb_fail "\"$target\" did not appear"
}

# The ledger from its start to the main menu: banner, date question, and
# the notice of a book of an earlier year not yet closed.
tb_ledger_to_menu() {
  tb_reach "DO YOU WANT TO" "press any key" Space "Is the Date Correct?" y "close the year:" Space
}

# The pid of the program the wrapper runs, empty once it has ended.
tb_program_pid() {
  local wrapper
  wrapper=$(tb_tmux display -p -t "$TB_SESSION" '#{pane_pid}')
  [ -f "$(tb_run_dir)/rc" ] && return 0
  ps -o pid= --ppid "$wrapper" | tr -d ' ' | head -n 1
}

# Waits until the program has ended (its exit status is recorded).
tb_wait_exit() {
  local tries=$((${1:-$TB_TIMEOUT} * 10))
  while ((tries-- > 0)); do
    [ -f "$(tb_run_dir)/rc" ] && return 0
    sleep 0.1
  done
  tb_fail "the program did not end"
}

tb_exit_status() { cat "$(tb_run_dir)/rc"; }

# Fails unless the terminal settings after the program are those before it.
tb_expect_settings_restored() {
  local run
  run=$(tb_run_dir)
  [ -s "$run/stty.before" ] && [ -s "$run/stty.after" ] || tb_fail "terminal settings were not recorded"
  if ! diff "$run/stty.before" "$run/stty.after" >&2; then
    tb_fail "terminal settings not restored"
  fi
}

tb_expect_equal() {
  [ "$1" = "$2" ] || tb_fail "${3:-value}: expected [$2], got [$1]"
}

# --- Whole flows: answering screens, the printer and the record files ---

# Waits for TEXT, then presses KEYs (tmux key names). A reader that drops
# keys typed ahead is answered only once its prompt shows, and the screen
# reaches the terminal only when the program waits for a key.
tb_at() {
  local text=$1
  shift
  tb_expect "$text"
  [ $# -eq 0 ] || tb_keys "$@"
}

# Types TEXT literally (a leading minus included), then Enter.
tb_type() {
  [ -z "$1" ] || tb_keys -l -- "$1"
  tb_keys Enter
}

# Waits for PROMPT, then types VALUE and Enter.
tb_answer() {
  tb_expect "$1"
  tb_type "$2"
}

# Waits until row N reads TEXT (trailing blanks cut), or fails.
tb_expect_row() {
  local row=$1 text=$2 tries=$((TB_TIMEOUT * 10))
  while ((tries-- > 0)); do
    [ "$(tb_row "$row")" = "$text" ] && return 0
    sleep 0.1
  done
  tb_fail "row $row: expected [$text], got [$(tb_row "$row")]"
}

# Fails, showing the difference, unless ACTUAL is EXPECTED (texts of lines).
tb_expect_text() {
  local what=$1 actual=$2 expected=$3
  [ "$actual" = "$expected" ] && return 0
  echo "--- $what: expected (<) and got (>) ---" >&2
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed -n '2,$p' | cat -A | sed 's/\$$//' >&2
  tb_fail "$what differs"
}

# The printer file FILE from now on: tb_mark FILE, then tb_printed FILE
# gives what was printed since.
tb_mark() { TB_MARK=$(stat -c %s "$1" 2>/dev/null || echo 0); }
tb_printed() { [ -f "$1" ] && tail -c +$((${TB_MARK:-0} + 1)) "$1"; }

# Record files shown one record a line, "N|field=value|...", as
# `tallybook dump` reads them (texts without their padding); FIELDs, when
# given, pick the fields shown. The kind of file follows from its name.
tb_records() {
  local file=$1
  shift
  "$TB_BIN/tallybook" dump "$file" | tr -d '\r' | awk -v wanted="$*" '
    # One CSV row into cells: quoted cells may hold commas and doubled quotes.
    function split_row(line, cells,   n, i, c, cell, quoted) {
      n = 0; cell = ""; quoted = 0
      for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (quoted && c == "\"" && substr(line, i + 1, 1) == "\"") { cell = cell c; i++ }
        else if (c == "\"") quoted = !quoted
        else if (c == "," && !quoted) { cells[++n] = cell; cell = "" }
        else cell = cell c
      }
      cells[++n] = cell
      return n
    }
    BEGIN { split(wanted, picked, " "); for (k in picked) show[picked[k]] = 1 }
    NR == 1 { columns = split_row($0, names); next }
    {
      split_row($0, cells)
      line = cells[1]
      for (i = 2; i <= columns; i++) {
        if (wanted == "" || names[i] in show) line = line "|" names[i] "=" cells[i]
      }
      print line
    }'
}

# Fails unless record file FILE holds whole records that read as EXPECTED
# (tb_records FILE FIELD...).
tb_expect_records() {
  local file=$1 expected=$2
  shift 2
  [ -f "$file" ] || tb_fail "$file is missing"
  "$TB_BIN/tallybook" dump "$file" >/dev/null 2>&1 ||
    tb_fail "$file ($(stat -c %s "$file") bytes) does not hold whole records"
  tb_expect_text "$(basename "$file")" "$(tb_records "$file" "$@")" "$expected"
}

# Writes record file FILE afresh from CSV on stdin, a header row of field
# names and a row per record, as `tallybook dump` shows them.
tb_write_records() { "$TB_BIN/make_demo" record "$@" || tb_fail "cannot write $1"; }

# Writes a Payck file of the payroll checks given as MONTH/DAY/AMOUNT/CHECK.
# The fields the ledger does not read hold values of their own (record
# number x 100 + field number), so that a rewrite that touched them shows.
tb_payck() {
  local file=$1
  shift
  mkdir -p "$TB_TMP/layout"
  : >"$TB_TMP/layout/Payck"
  {
    "$TB_BIN/tallybook" dump "$TB_TMP/layout/Payck" | tr -d '\r'
    local check
    for check in "$@"; do echo "$check"; done
  } | awk -F, '
    NR == 1 { print; columns = NF; for (i = 1; i <= NF; i++) name[i] = $i; FS = "/"; next }
    {
      n = NR - 1; row = ""
      for (i = 1; i <= columns; i++) {
        value = n * 100 + i
        if (name[i] == "record") value = n
        if (name[i] == "month") value = $1
        if (name[i] == "day") value = $2
        if (name[i] == "check_amount") value = $3
        if (name[i] == "check_number") value = $4
        row = row (i > 1 ? "," : "") value
      }
      print row
    }' | tb_write_records "$file"
}

# Waits until FILE exists and is larger than SIZE bytes, or fails.
tb_wait_file_larger() {
  local file=$1 size=$2 tries=$((TB_TIMEOUT * 10))
  while ((tries-- > 0)); do
    [ "$(stat -c %s "$file" 2>/dev/null || echo -1)" -gt "$size" ] && return 0
    sleep 0.1
  done
  tb_fail "$file did not grow past $size bytes"
}

# Waits until LINES lines have been printed to FILE since tb_mark, or fails.
tb_wait_printed() {
  local file=$1 lines=$2 tries=$((TB_TIMEOUT * 10))
  while ((tries-- > 0)); do
    [ "$(tb_printed "$file" | wc -l)" -ge "$lines" ] && return 0
    sleep 0.1
  done
  tb_fail "$lines lines were not printed to $file (got $(tb_printed "$file" | wc -l))"
}
