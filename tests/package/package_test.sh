#!/usr/bin/env bash
# The Debian package: scripts/package builds it; it is unpacked into a scratch
# root (never installed on the machine), its programs answer --version with
# the package's version, its manual pages render without a warning and name
# every setting the programs' --help names, and lintian finds no error.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$source_dir"
build=${TALLYBOOK_PACKAGE_BUILD:-build-package}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tbpackage.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

programs=(tallybook-ledger tallybook-launcher tallybook-setup tallybook)

if ! scripts/package "$build" >"$scratch/package.log" 2>&1; then
  cat "$scratch/package.log" >&2
  echo "FAILED: scripts/package" >&2
  exit 1
fi
deb=$(tail -n 1 "$scratch/package.log")
[ -f "$deb" ] || { echo "FAILED: scripts/package did not name a package (got '$deb')" >&2; exit 1; }
echo "package: $deb"

# The control fields.
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = tallybook-pro ] || fail "package name is not tallybook-pro"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version '$version' is not the project's x.y.z"
for field in Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done
# Worked out from the binaries' libraries, so the C library and ncursesw
# are in; and named by the build, libofx (bank statements in OFX) and cairo
# (the 1099 forms as PDF), which the books tool opens only when it needs them.
for library in libc6 libncursesw6 libstdc++6 libofx7 libcairo2; do
  [[ ", $depends," =~ ", $library"( \([^\)]*\))?"," ]] || fail "Depends lacks $library: $depends"
done

# Exactly these files, nothing of the build or the tests.
expected=$({
  for program in "${programs[@]}"; do
    echo "./usr/bin/$program"
    echo "./usr/share/man/man1/$program.1.gz"
  done
  echo ./usr/share/doc/tallybook-pro/copyright
  echo ./usr/share/doc/tallybook-pro/changelog.gz
} | sort)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$expected" = "$actual" ] || fail "the package's files differ:
$(diff <(echo "$expected") <(echo "$actual") || true)"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
changelog_top=$(zcat "$root/usr/share/doc/tallybook-pro/changelog.gz" | head -n 1)
[[ $changelog_top == "tallybook-pro ($version) "* ]] || fail "the changelog's last entry is not $version: $changelog_top"

# The programs run from the scratch root; without a terminal the interactive
# ones and the books tool without a command end with status 2, as their
# manual pages say.
for program in "${programs[@]}"; do
  binary=$root/usr/bin/$program
  answer=$("$binary" --version </dev/null 2>&1) || fail "$program --version exited with $?"
  [ "$answer" = "$program (TALLYBOOK-PRO) $version" ] || fail "$program --version says '$answer'"
  status=0
  "$binary" </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "$program without a terminal or command exited with $status, not 2"
done

# The manual pages: found by name under the package's man directory, rendered
# without a warning, with their sections, and naming every variable the
# program's --help names.
sections=(NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES "SEE ALSO")
for program in "${programs[@]}"; do
  page=$root/usr/share/man/man1/$program.1.gz
  [ "$(man -M "$root/usr/share/man" -w "$program" 2>/dev/null)" = "$page" ] ||
    fail "man does not find $program under the package's man directory"
  gzip -t "$page" || fail "$page is not a sound gzip file"
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1) || fail "groff failed on $program.1"
  [ -z "$warnings" ] || fail "groff warns on $program.1:
$warnings"
  text=$(MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err")
  if [ -s "$scratch/man.err" ]; then fail "man -l warns on $program.1: $(cat "$scratch/man.err")"; fi
  for section in "${sections[@]}"; do
    grep -qx "$section" <<<"$text" || fail "$program.1 has no $section section"
  done
  if [ "$program" != tallybook ]; then grep -qx KEYS <<<"$text" || fail "$program.1 has no KEYS section"; fi
  for variable in $("$root/usr/bin/$program" --help | grep -o 'TALLYBOOK_[A-Z_]*' | sort -u); do
    grep -q "$variable" <<<"$text" || fail "$program.1 does not name $variable"
  done
  if command -v lexgrog >/dev/null; then
    whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME of $program.1"
    [[ $whatis == *": \"$program - "* ]] || fail "lexgrog reads $program.1 as: $whatis"
  fi
done
# The print command form that TALLYBOOK_PRINTER takes is described where
# printouts are made.
for program in tallybook-ledger tallybook-launcher; do
  zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q '^\.BI | COMMAND' ||
    fail "$program.1 does not describe TALLYBOOK_PRINTER=|COMMAND"
done

# lintian: an error fails the test; warnings are shown.
lintian_status=0
lintian "$deb" >"$scratch/lintian.out" 2>"$scratch/lintian.err" || lintian_status=$?
if grep -q '^E:' "$scratch/lintian.out"; then
  fail "lintian reports errors:
$(grep '^E:' "$scratch/lintian.out")"
elif [ "$lintian_status" != 0 ]; then
  fail "lintian exited with $lintian_status: $(cat "$scratch/lintian.err")"
fi
if grep -q '^W:' "$scratch/lintian.out"; then
  echo "lintian warnings:"
  grep '^W:' "$scratch/lintian.out"
else
  echo "lintian: no warnings"
fi

if [ "$failures" -gt 0 ]; then
  echo "Package test: $failures failure(s)." >&2
  exit 1
fi
echo "Package test passed."
