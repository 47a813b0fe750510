#!/usr/bin/env bash
# What Windows and Explorer read from the programs before they run, read back
# with the cross binutils (objdump for the subsystem and the resource table,
# windres to decompile the resources): the show is a windowed (GUI) program
# with its icon (an icon group and its pictures), the tools console programs;
# every one carries
# - the manifest, with no administrator rights asked, UTF-8 as its code page and
#   per-monitor DPI awareness (PerMonitorV2, then PerMonitor, and true/pm for
#   the Windows versions before them), each in the namespace Windows looks in;
# - the version block Explorer's Properties > Details shows: the version of
#   the top CMakeLists.txt's project() in the numbers and the texts, what the
#   program is, the product, LICENSE's copyright line and licence name, and the
#   file name it is shipped under.
#   program_resources.sh FOLDER_OF_THE_PROGRAMS
set -uo pipefail

bin=${1:?the folder of the Windows programs}
root=$(cd "$(dirname "$0")/../.." && pwd)
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
fail() {
  echo "FAILED: $*"
  exit 1
}
for tool in "$objdump" "$windres" python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# What each program is, as Explorer's "File description" and Task Manager say it.
declare -A description=(
  [vantaris]="Vantaris Tessary"
  [xda]="Vantaris XDA archive tool"
  [pfarc]="Vantaris music container tool"
  [3dsinfo]="Vantaris 3D Studio scene reader"
)
version=$(sed -n 's/^project(Vantaris VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || fail "no version in $root/CMakeLists.txt's project()"
licence=$(head -1 "$root/LICENSE")
copyright=$(grep -m1 '^Copyright ' "$root/LICENSE")

# The resource types at the top of .rsrc: 3 an icon's picture, 0xe an icon
# group, 0x10 a version block, 0x18 a manifest.
resource_types() {
  "$objdump" -p "$1" | sed -n '/The .rsrc Resource Directory/,/Resources start/p' |
    sed -n 's/^0[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' '
}
subsystem() { "$objdump" -p "$1" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p'; }

# One text of the version block: VALUE "NAME", "TEXT" in windres's listing.
version_text() { sed -n "s/^ *VALUE \"$2\", \"\(.*\)\"\$/\1/p" "$1"; }
# The manifest's XML, from the quoted lines windres lists it as.
manifest_xml() {
  sed -n '/^1 24 /,/^END/p' "$1" | sed -n 's/^  "\(.*\)"$/\1/p' | sed 's/""/"/g; s/\\n$//'
}

# The manifest's settings by their namespaces, as Windows' loader looks them up;
# prints what is wrong, nothing when all is right.
check_manifest() {
  python3 -c '
import sys, xml.etree.ElementTree as tree
v1, v3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
smi = lambda year: "{http://schemas.microsoft.com/SMI/%s/WindowsSettings}" % year
wanted = [
    (v3 + "trustInfo/" + v3 + "security/" + v3 + "requestedPrivileges/" + v3 + "requestedExecutionLevel",
     "level", "asInvoker"),
    (v3 + "application/" + v3 + "windowsSettings/" + smi(2019) + "activeCodePage", None, "UTF-8"),
    (v3 + "application/" + v3 + "windowsSettings/" + smi(2016) + "dpiAwareness", None, "PerMonitorV2, PerMonitor"),
    (v3 + "application/" + v3 + "windowsSettings/" + smi(2005) + "dpiAware", None, "true/pm"),
]
assembly = tree.fromstring(sys.stdin.read())
if assembly.tag != v1 + "assembly":
    print("the manifest is a", assembly.tag, "not an assembly")
for path, attribute, value in wanted:
    element = assembly.find(path)
    found = None if element is None else (element.get(attribute) if attribute else element.text)
    if found != value:
        print("%s is %r, not %r" % (path, found, value))
'
}

check() {
  local name=$1 wanted_subsystem=$2 wanted_types=$3
  local exe=$bin/$name.exe listing
  [[ -f $exe ]] || fail "no $exe"
  [[ $(subsystem "$exe") == "$wanted_subsystem" ]] || fail "$name.exe is a $(subsystem "$exe") program, not $wanted_subsystem"
  [[ $(resource_types "$exe") == "$wanted_types" ]] ||
    fail "$name.exe has resources of types $(resource_types "$exe"), not $wanted_types"
  listing=$(mktemp)
  "$windres" -i "$exe" -O rc -o "$listing" || fail "windres cannot read $name.exe's resources"

  local wrong
  wrong=$(manifest_xml "$listing" | check_manifest 2>&1)
  [[ -z $wrong ]] || fail "$name.exe's manifest: $wrong"

  local numbers="${version//./, }, 0"
  grep -qx " FILEVERSION $numbers" "$listing" || fail "$name.exe's file version is not $numbers: $(grep FILEVERSION "$listing")"
  grep -qx " PRODUCTVERSION $numbers" "$listing" || fail "$name.exe's product version is not $numbers"
  local -A texts=(
    [FileVersion]=$version [ProductVersion]=$version [FileDescription]=${description[$name]}
    [ProductName]="Vantaris Tessary" [OriginalFilename]=$name.exe
    [LegalCopyright]="$copyright. $licence: see LICENSE.txt."
  )
  local field
  for field in "${!texts[@]}"; do
    [[ $(version_text "$listing" "$field") == "${texts[$field]}" ]] ||
      fail "$name.exe's $field is \"$(version_text "$listing" "$field")\", not \"${texts[$field]}\""
  done
  rm -f "$listing"
}
check vantaris "Windows GUI" "3 e 10 18 "
for tool in xda pfarc 3dsinfo; do check $tool "Windows CUI" "10 18 "; done
echo "passed: vantaris.exe is a windowed program with its icon, the tools console programs; each has the" \
  "manifest (asInvoker, UTF-8, per-monitor DPI aware) and version $version with its description and copyright"
