#!/usr/bin/env bash
# What Windows reads from the programs before they run, read back with the
# cross binutils' objdump: the show is a windowed (GUI) program with its icon
# (an icon group and its pictures) and the manifest; the tools are console
# programs with the manifest.
#   program_resources.sh BIN_FOLDER
set -uo pipefail

bin=${1:?the folder of the Windows programs}
objdump=x86_64-w64-mingw32-objdump
fail() {
  echo "FAILED: $*"
  exit 1
}
command -v "$objdump" >/dev/null || fail "$objdump is not installed (mingw-w64)"

# The resource types at the top of .rsrc: 3 an icon's picture, 0xe an icon
# group, 0x18 a manifest.
resource_types() {
  "$objdump" -p "$1" | sed -n '/The .rsrc Resource Directory/,/Resources start/p' |
    sed -n 's/^0[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' '
}
subsystem() { "$objdump" -p "$1" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p'; }

check() {
  local exe=$bin/$1 wanted_subsystem=$2 wanted_types=$3
  [[ -f $exe ]] || fail "no $exe"
  [[ $(subsystem "$exe") == "$wanted_subsystem" ]] || fail "$1 is a $(subsystem "$exe") program, not $wanted_subsystem"
  [[ $(resource_types "$exe") == "$wanted_types" ]] || fail "$1 has resources of types $(resource_types "$exe"), not $wanted_types"
}
check vantaris.exe "Windows GUI" "3 e 18 "
for tool in xda pfarc 3dsinfo; do check $tool.exe "Windows CUI" "18 "; done
echo "passed: vantaris.exe is a windowed program with its icon and manifest, the tools console programs with the manifest"
