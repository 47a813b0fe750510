#!/usr/bin/env bash
# The Windows program is a windowed one (no console window on a double-click),
# yet started from a script or a console it still writes its lines and keeps its
# exit codes: -version (0), a bad option (2), and, alone in a folder without its
# data set, the line that names each place looked in once (1).
#   console_lines_under_wine.sh PROGRAM.exe
# Run by scripts/test-windows.sh, which provides a running wineserver;
# program_resources.sh checks that it is a windowed program.
set -uo pipefail

exe=${1:?the Windows program}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() {
  echo "FAILED: $*"
  exit 1
}
# A fatal report would also wait in a message box for an answer.
export VANTARIS_NO_DIALOGS=1
alone=$(mktemp -d)
trap 'rm -rf "$alone"' EXIT
cp "$exe" "$alone/vantaris.exe"
cd "$alone" || fail "cannot enter $alone"

# expect WHAT CODE OUT ERR ARGS...: runs the program, compares exit code and streams.
expect() {
  local what=$1 code=$2 out=$3 err=$4
  shift 4
  local got_out got_err got_code
  got_out=$(wine ./vantaris.exe "$@" 2>"$alone/err")
  got_code=$?
  got_err=$(cat "$alone/err")
  # Windows ends text lines with CR LF.
  got_out=${got_out//$'\r'/}
  got_err=${got_err//$'\r'/}
  [[ "$got_code" == "$code" ]] || fail "$what: exit code $got_code, not $code"
  [[ "$got_out" == "$out" ]] || fail "$what: printed \"$got_out\", not \"$out\""
  [[ "$got_err" == "$err" ]] || fail "$what: said \"$got_err\", not \"$err\""
}

version=$(sed -n 's/^project(Vantaris VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n "$version" ]] || fail "no version in CMakeLists.txt"
expect "-version" 0 "vantaris $version" "" -version
expect "a bad option" 2 "" \
  'vantaris: -mode wants WIDTHxHEIGHT or WIDTHxHEIGHT@HZ, such as 800x600@60, not "abc"' -mode abc
here=$(winepath -w "$alone" 2>/dev/null)
expect "no data set" 1 "" \
  "Vantaris CRITICAL ERROR: File: main, line #78: the data set is missing: \"filter.pfarc\" is in none of $here\\res\\ or $here\\res.vnt"
echo "passed: the windowed program writes -version, a bad option and the missing data set's places (once each) with their exit codes"
