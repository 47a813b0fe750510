#!/usr/bin/env bash
# Runs the worked example of the guide (the fenced block between its "worked
# example: begin" and "end" marks) in a scratch folder, with this build's tools
# on PATH under the names the package installs them by, then checks what the
# example made from outside it: the archive packed again holds the new picture
# and the new tune, the sheet is a PNG, and the tune's tempo is the one asked for.
#   run_worked_example.sh GUIDE.md SHIPPED.vnt XDA PFARC 3DSINFO CONTACT_SHEET
set -uo pipefail

guide=${1:?guide} shipped=${2:?archive}
declare -A tools=([xda]=${3:?xda} [pfarc]=${4:?pfarc} [3dsinfo]=${5:?3dsinfo} [contact-sheet]=${6:?contact-sheet})

fail() {
  echo "FAILED: $*"
  exit 1
}

if ! command -v ffmpeg >/dev/null; then
  [[ "${VANTARIS_ALLOW_SKIP:-}" == 1 ]] && { echo "skipped: ffmpeg is not installed"; exit 77; }
  fail "ffmpeg is not installed (VANTARIS_ALLOW_SKIP=1 skips this test instead)"
fi
[[ -e "$shipped" ]] || fail "no data set $shipped (the build makes it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in "${!tools[@]}"; do ln -s "${tools[$tool]}" "$work/bin/vantaris-$tool"; done

# The block's lines, without its fences.
sed -n '/<!-- worked example: begin -->/,/<!-- worked example: end -->/p' "$guide" | sed '1,2d;$d' | sed '$d' >"$work/example.sh"
grep -q 'vantaris-xda pack' "$work/example.sh" || fail "no worked example found in $guide"

echo "--- the guide's worked example:"
cat "$work/example.sh"
echo "--- its run:"
(cd "$work" && PATH="$work/bin:$PATH" SHIPPED=$shipped bash "$work/example.sh") || fail "the worked example failed"

show=$work/myshow
[[ "$(head -c 8 "$show/sheet.png" | od -An -tx1 | tr -d ' ')" == 89504e470d0a1a0a ]] || fail "sheet.png is not a PNG"
# The picture in the archive is ffmpeg's, not the shipped one.
"${tools[xda]}" extract "$shipped" "$work/shipped" >/dev/null || fail "cannot extract $shipped"
cmp -s "$work/shipped/p/pict01_t.jpg" "$show/unpacked/p/pict01_t.jpg" && fail "the packed archive holds the shipped picture"
# The tune in the archive plays at 180 BPM and is otherwise the shipped one.
"${tools[pfarc]}" unpack "$show/unpacked/filter.pfarc" "$work/new.xm" >/dev/null || fail "the packed tune does not unpack"
"${tools[pfarc]}" unpack "$work/shipped/filter.pfarc" "$work/old.xm" >/dev/null || fail "the shipped tune does not unpack"
[[ $(od -An -tu2 -j78 -N2 "$work/new.xm" | tr -d ' ') == 180 ]] || fail "the packed tune's BPM is not 180"
[[ $(cmp -l "$work/old.xm" "$work/new.xm" | wc -l) == 1 ]] || fail "the packed tune differs in more than its BPM"
echo "passed: the worked example runs as written"
