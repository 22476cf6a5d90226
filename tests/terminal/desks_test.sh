#!/usr/bin/env bash
# Two desks on one book: two ledgers in two terminals on the same data
# folder. Transactions saved in turn and at the same moment, car-log
# entries the same way, and a reconciliation at one desk marking a check
# cleared while the other desk views that check and then corrects it. Every
# entry is in the files once, in the order saved, the running balances
# follow that order, and no change undoes another.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
tb_setup
tb_require ledger tallybook
data=$TB_TMP/data
tb_ledger_folder "$data"
rounds=${TB_DESK_ROUNDS:-10}

# A record file as CSV lines without the header and the line ends.
dump() { "$TB_BIN/tallybook" --dir "$data" dump "$1" | tr -d '\r' | tail -n +2; }
# Column N (1 = the record number) of each record of a dump.
column() { cut -d, -f"$1"; }

for desk in one two; do
  tb_start_desk "$desk" "$data" "$TB_BIN/ledger"
  tb_ledger_to_menu
  tb_at "D - Contractor End of Year Summary" a
  tb_at "A - Default Disk Drive" a
  tb_at "Maximum Record Number 0" a
done

describe="Just Press Return To Exit.    Record#"
changes="Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check"

# The items of entry N of a desk: description, payee, amount, class, bank,
# check number. Desk one takes in sales on bank 1; desk two pays rent from
# bank 1 and books interest on bank 2 in turn.
items() {
  local desk=$1 n
  n=$(printf %02d "$2")
  if [ "$desk" = one ]; then
    echo "Sale $n at desk one|Walk-in customer|$((10 * $2)).25|1|1|0"
  elif (($2 % 2)); then
    echo "Rent $n from desk two|Landlord|$2.50|4|1|$((100 + $2))"
  else
    echo "Interest $n at desk two|Farmers Savings|0.$(printf %02d $((5 + $2)))|3|2|0"
  fi
}
item() { cut -d'|' -f"$1" <<<"$2"; }

# Waits for PROMPT at each desk named, then types each desk's answer at
# once: answer_at PROMPT one TEXT two TEXT.
answer_at() {
  local prompt=$1 i
  shift
  for ((i = 1; i < $#; i += 2)); do
    tb_desk "${!i}"
    tb_expect "$prompt"
  done
  tb_type_desks "$@"
}

# Entry N at each desk named, every prompt answered at all of them
# together, the changes prompt too; returns once each has saved.
enter() {
  local n=$1 desk field prompt
  shift
  local -A entry
  for desk in "$@"; do entry[$desk]=$(items "$desk" "$n"); done
  local prompts=("$describe" "Enter the Name of the Person or Company Paid." \
    "Enter the Dollar Amount of the Transaction" "Enter The Class of Transaction." "Enter Bank Number." \
    "Enter Check Number.")
  for field in 1 2 3 4 5 6; do
    local answers=()
    for desk in "$@"; do answers+=("$desk" "$(item "$field" "${entry[$desk]}")"); done
    answer_at "${prompts[field - 1]}" "${answers[@]}"
  done
  local zeros=()
  for desk in "$@"; do zeros+=("$desk" 0); done
  answer_at "Enter Contractor Number For 1099 Forms." "${zeros[@]}"
  answer_at "$changes" "${zeros[@]}"
  for desk in "$@"; do
    tb_desk "$desk"
    tb_wait_gone "$changes" || tb_fail "entry $n was not saved"
    tb_expect "$describe"
  done
}

# Waits until the description prompt offers record N, or fails.
expect_record_prompt() {
  local tries=$((TB_TIMEOUT * 10))
  while ((tries-- > 0)); do
    tb_screen | grep -qE -- "Record# *$1 *\$" && return 0
    sleep 0.1
  done
  tb_fail "the prompt did not offer record $1"
}

# Row 25 after a save: the balances of the book's last record as stored.
stored_balances() {
  dump TRANSACT | tail -n 1 | awk -F, '
    function money(v) { return v < 0 ? sprintf("-$%.2f", -v) : sprintf("$%.2f", v) }
    { printf "%12s%12s\n", money($12), money($13) }'
}

# --- Transactions in turn: each desk saves after the other ----------------
expected=()
for ((n = 1; n <= rounds; n++)); do
  for desk in one two; do
    enter "$n" "$desk"
    expected+=("$(item 1 "$(items "$desk" "$n")")")
    # What the desk shows after its save is what the file holds then: the
    # next record number and the stored balances.
    expect_record_prompt "$((${#expected[@]} + 1))"
    tb_expect_row 25 "$(stored_balances)"
  done
done
tb_expect_text "the book after the saves in turn" "$(dump TRANSACT | column 4)" "$(printf '%s\n' "${expected[@]}")"
"$TB_BIN/tallybook" --dir "$data" check >"$TB_TMP/check.out" 2>&1 ||
  tb_fail "tallybook check after the saves in turn: $(cat "$TB_TMP/check.out")"

# --- Transactions at once: both desks answer every prompt together -------
for ((n = rounds + 1; n <= 2 * rounds; n++)); do
  enter "$n" one two
done
# Each pair was saved in some order, and each pair before the next.
got=$(dump TRANSACT | column 4)
tb_expect_equal "$(wc -l <<<"$got")" "$((4 * rounds))" "records after the saves at once"
for ((n = rounds + 1; n <= 2 * rounds; n++)); do
  first=$((2 * n - 1))
  pair=$(sed -n "${first},$((first + 1))p" <<<"$got" | sort)
  want=$(printf '%s\n' "$(item 1 "$(items one "$n")")" "$(item 1 "$(items two "$n")")" | sort)
  tb_expect_text "records $first and $((first + 1))" "$pair" "$want"
done
# Every record holds its own desk's items, nothing of another entry.
while IFS=, read -r _ _ _ description payee amount class _ check _ bank _; do
  [ "$description" ] || continue
  n=$((10#$(sed 's/^[A-Za-z]* \([0-9]*\) .*/\1/' <<<"$description")))
  case $description in *"desk one") desk=one ;; *) desk=two ;; esac
  entry=$(items "$desk" "$n")
  tb_expect_equal "$payee|$amount|$class|$bank|$check" \
    "$(item 2 "$entry")|$(awk -v a="$(item 3 "$entry")" 'BEGIN { print a + 0 }')|$(item 4 "$entry")|$(item 5 "$entry")|$(item 6 "$entry")" \
    "the record of $description"
done < <(dump TRANSACT)
"$TB_BIN/tallybook" --dir "$data" check >"$TB_TMP/check.out" 2>&1 ||
  tb_fail "tallybook check after the saves at once: $(cat "$TB_TMP/check.out")"

# --- A check cleared at one desk while the other views it -----------------
# Desk one writes a check on bank 2, the only one there.
tb_desk one
tb_answer "$describe" "Safe deposit box"
tb_answer "Enter the Name of the Person or Company Paid." "Farmers Savings"
tb_answer "Enter the Dollar Amount of the Transaction" "12"
tb_answer "Enter The Class of Transaction." 4
tb_answer "Enter Bank Number." 2
tb_answer "Enter Check Number." 900
tb_answer "Enter Contractor Number For 1099 Forms." 0
tb_answer "$changes" 0
tb_wait_gone "$changes" || tb_fail "the check on bank 2 was not saved"
check_record=$((4 * rounds + 1))
# Desk two leaves its entry and sees every record of both desks.
tb_desk two
tb_answer "$describe" ""
tb_expect "Maximum Record Number $check_record"
tb_keys b
tb_answer "Maximum Record is  $check_record" "$check_record"
options=" Options :     0 -  Return to Transaction Menu  C - Make Corrections"
tb_expect "$options"
tb_expect "Check Number  900 Not Cleared"
# Desk one reconciles bank 2 and marks the check cleared.
tb_desk one
tb_answer "$describe" ""
tb_at "Maximum Record Number $check_record" 0
tb_at "D - Contractor End of Year Summary" b
tb_at "A - Default Disk Drive" a
tb_answer " Enter the Month of the bank statement. Enter 0 to return." 1
tb_answer " Enter the number of the last day of the bank statement." 31
tb_answer " Enter the end of statement balance on your bank statement." 0
tb_answer "Enter the number of the bank account you are balancing." 2
tb_at "Press any key to start printing" Space
tb_expect "Safe deposit box"
tb_at " Has check cleared  Y/N  Y-Cleared  N-Not Cleared" y
tb_at "  Put the payroll disk in the default disk drive then press Y else press N" n
# The summary stays until a key.
tb_at " Current Balance if no difference" Space
tb_expect "D - Contractor End of Year Summary"
tb_expect_equal "$(dump TRANSACT | sed -n "${check_record}p" | column 4,10)" "Safe deposit box,Y" "the check after the reconciliation"
# Desk two, still on the view drawn before the mark, corrects the
# description: the cleared mark stays.
tb_desk two
tb_keys c
tb_answer " 0-no change 1-description" 1
tb_answer "Enter Description." "Safe deposit box rent"
tb_expect "$options"
tb_expect_equal "$(dump TRANSACT | sed -n "${check_record}p" | column 4,10)" "Safe deposit box rent,Y" \
  "the check after the correction at the other desk"
"$TB_BIN/tallybook" --dir "$data" check >"$TB_TMP/check.out" 2>&1 ||
  tb_fail "tallybook check after the reconciliation: $(cat "$TB_TMP/check.out")"
tb_keys 0
tb_at "C - Scan Transactions" 0
tb_expect "D - Contractor End of Year Summary"

# --- Car log: entries in turn, then at once -------------------------------
trip() { echo "Trip $(printf %02d "$2") from desk $1"; }
for desk in one two; do
  tb_desk "$desk"
  tb_at "D - Contractor End of Year Summary" c
  tb_at "     B - Scan entries" a
done
trip_prompt="                  Just Press Return to Exit"
mileage_prompt="Enter Approximate Mileage.    Enter 0 to Exit."
log_entry() {
  local n=$1 desk
  shift
  local trips=() miles=()
  for desk in "$@"; do
    trips+=("$desk" "$(trip "$desk" "$n")")
    miles+=("$desk" "$n")
  done
  answer_at "$trip_prompt" "${trips[@]}"
  answer_at "$mileage_prompt" "${miles[@]}"
  for desk in "$@"; do
    tb_desk "$desk"
    tb_wait_gone "$mileage_prompt" || tb_fail "car-log entry $n was not saved"
    tb_expect "$trip_prompt"
  done
}
expected=()
for ((n = 1; n <= rounds; n++)); do
  for desk in one two; do
    log_entry "$n" "$desk"
    expected+=("$(trip "$desk" "$n"),$n")
  done
done
tb_expect_text "the car log after the entries in turn" "$(dump CARLOG | column 2,3)" "$(printf '%s\n' "${expected[@]}")"
for ((n = rounds + 1; n <= 2 * rounds; n++)); do
  log_entry "$n" one two
done
got=$(dump CARLOG | column 2,3)
tb_expect_equal "$(wc -l <<<"$got")" "$((4 * rounds))" "car-log entries after the entries at once"
for ((n = rounds + 1; n <= 2 * rounds; n++)); do
  first=$((2 * n - 1))
  tb_expect_text "car-log entries $first and $((first + 1))" "$(sed -n "${first},$((first + 1))p" <<<"$got" | sort)" \
    "$(printf '%s\n' "$(trip one "$n"),$n" "$(trip two "$n"),$n" | sort)"
done

# --- Both desks leave --------------------------------------------------------
for desk in one two; do
  tb_desk "$desk"
  tb_answer "$trip_prompt" ""
  tb_at "     B - Scan entries" 0
  tb_at "D - Contractor End of Year Summary" 0
  tb_at "Do you want to exit? Y/N" y
  tb_wait_exit
  tb_expect_equal "$(tb_exit_status)" 0 "exit status at desk $desk"
done

echo "desks: ok"
