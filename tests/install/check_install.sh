#!/usr/bin/env bash
# The program as users get it, installed and run away from the source tree.
#   check_install.sh installed BUILD VERSION   cmake --install into a scratch DESTDIR:
#       the show runs from another folder on the installed data, and so does
#       3dsinfo on a scene inside the installed archive; -version; the menu entry
#       passes desktop-file-validate; the icons have the sizes their folders say;
#       the manual page renders without warnings and documents every option and
#       key of -help; without the data set, one line names every place looked in.
#   check_install.sh deb BUILD VERSION         make-deb.sh: lintian reports no error,
#       the dependencies come from the linked libraries, and the package
#       unpacked with dpkg-deb -x into a scratch root runs the show.
# A missing tool fails the test: it never passes unchecked.
set -uo pipefail

scenario=${1:?scenario}
build=${2:?build folder}
version=${3:?version}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
  done
}

# A fresh working folder with nothing of the show in it.
elsewhere() {
  local folder
  folder=$(mktemp -d "$scratch/run.XXXX")
  echo "$folder"
}

# Runs the show headless from another folder; the capture succeeds only when the
# music and every picture and scene were found.
runs_the_show() {
  local program=$1 folder log
  folder=$(elsewhere)
  log=$folder/log
  (cd "$folder" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
     "$program" -capture out/ -mode 160x120 -fps 2 -from 54 >"$log" 2>&1) ||
    { cat "$log"; fail "$program did not capture the show from $folder"; }
  local pictures
  pictures=$(find "$folder/out" -name 'frame*.png' | wc -l)
  ((pictures >= 10)) || fail "$program captured $pictures pictures, not the show's last orders"
  # Past the 44-byte header, the sound is not silence.
  [[ $(tail -c +45 "$folder/out/sound.wav" | tr -d '\0' | head -c 1 | wc -c) == 1 ]] ||
    fail "$program captured silence"
  echo "ok: $program captured $pictures pictures and sound from $folder"
}

says_its_version() {
  local program=$1 option said
  for option in -version --version; do
    said=$("$program" "$option") || fail "$program $option exited with $?"
    [[ "$said" == "vantaris $version" ]] || fail "$program $option said \"$said\", not \"vantaris $version\""
  done
  echo "ok: -version and --version say vantaris $version"
}

reads_a_scene_in_the_archive() {
  local root=$1 scene said
  scene="$root/usr/share/games/vantaris/res.vnt\\3d\\styar.3ds"
  said=$(cd "$(elsewhere)" && "$root/usr/games/vantaris-3dsinfo" "$scene") ||
    fail "vantaris-3dsinfo could not read $scene"
  grep -q '^frames ' <<<"$said" || fail "vantaris-3dsinfo printed no frame range: $said"
  echo "ok: vantaris-3dsinfo reads a scene inside the installed archive"
}

menu_entry_is_valid() {
  local root=$1 entry=$1/usr/share/applications/vantaris.desktop
  need desktop-file-validate
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
  grep -qx 'Exec=/usr/games/vantaris' "$entry" || fail "the menu entry does not start /usr/games/vantaris"
  grep -qx 'Icon=vantaris' "$entry" || fail "the menu entry has no icon vantaris"
  echo "ok: the menu entry passes desktop-file-validate"
}

icons_have_their_sizes() {
  local root=$1 icon folder size count=0
  need file
  for icon in "$root"/usr/share/icons/hicolor/*/apps/vantaris.png; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    size=${folder/x/ x }
    file "$icon" | grep -q "PNG image data, $size," || fail "$icon is not a $folder PNG: $(file -b "$icon")"
    ((count++))
  done
  ((count >= 6)) || fail "only $count icon sizes installed"
  echo "ok: $count icons, each of the size its folder says"
}

manual_documents_every_option() {
  local root=$1 page=$1/usr/share/man/man6/vantaris.6.gz rendered warnings usage tags option key tool
  need man
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "man -l warns about $page: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -bx)
  usage=$("$root/usr/games/vantaris" -help)
  for option in $(sed -n 's/^  \(-[a-z]*\).*/\1/p' <<<"$usage"); do
    grep -qE "^ +$option( |,|$)" <<<"$rendered" || fail "the manual page does not document $option"
  done
  # The keys: the lines after "Keys while the show plays:", each a key, two blanks, what it does.
  # A tag of the page is a line's first words up to two blanks.
  tags=$(sed -E 's/^( {7}[^ ]([^ ]| [^ ])*) {2,}.*/\1/' <<<"$rendered")
  while IFS= read -r key; do
    grep -qFx -e "       $key" <<<"$tags" || fail "the manual page does not document the key $key"
  done < <(sed -n '/^Keys while the show plays:/,/^[^ ]/s/^  \([^ ]\)/\1/p' <<<"$usage" | sed -E 's/ {2,}.*//')
  for tool in xda pfarc 3dsinfo contact-sheet; do
    [[ -e "$root/usr/share/man/man6/vantaris-$tool.6.gz" ]] || fail "man vantaris-$tool finds no page"
    grep -q "vantaris-$tool" <<<"$rendered" || fail "the manual page does not document vantaris-$tool"
  done
  echo "ok: the manual page renders without warnings and documents every option and key of -help"
}

missing_data_names_every_place() {
  local root=$1 folder said code
  mv "$root/usr/share/games/vantaris/res.vnt" "$scratch/away.vnt"
  folder=$(elsewhere)
  said=$(cd "$folder" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
           "$root/usr/games/vantaris" -capture out/ -mode 160x120 2>&1)
  code=$?
  mv "$scratch/away.vnt" "$root/usr/share/games/vantaris/res.vnt"
  [[ $code == 1 ]] || fail "exit code $code without a data set"
  [[ $(wc -l <<<"$said") == 1 ]] || fail "not one line without a data set: $said"
  for place in "$folder/res/ or $folder/res.vnt" "$root/usr/share/games/vantaris/res.vnt"; do
    [[ "$said" == *"$place"* ]] || fail "the line does not name $place: $said"
  done
  echo "ok: without the data set, one line names every place: $said"
}

case "$scenario" in
  installed)
    root=$scratch/root
    DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"
    runs_the_show "$root/usr/games/vantaris"
    says_its_version "$root/usr/games/vantaris"
    reads_a_scene_in_the_archive "$root"
    menu_entry_is_valid "$root"
    icons_have_their_sizes "$root"
    manual_documents_every_option "$root"
    missing_data_names_every_place "$root"
    ;;
  deb)
    need dpkg-deb dpkg-shlibdeps lintian
    deb=$("$source_dir/dist/make-deb.sh" "$build" "$scratch/deb" "$version") || fail "make-deb.sh failed"
    lintian --fail-on error "$deb" || fail "lintian reports errors on $deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libsdl2-2.0-0 libopenmpt0 libjpeg62-turbo libpulse0 libc6; do
      [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package: $depends"
    done
    echo "ok: lintian reports no error; Depends: $depends"
    root=$scratch/unpacked
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
    runs_the_show "$root/usr/games/vantaris"
    says_its_version "$root/usr/games/vantaris"
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "passed: $scenario"
