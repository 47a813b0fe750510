#!/usr/bin/env bash
# Makes the binary Debian package of an existing build:
#   make-deb.sh BUILD_DIR OUT_DIR VERSION    writes OUT_DIR/vantaris_VERSION_ARCH.deb
# It installs the build under /usr into a scratch root (cmake --install with
# DESTDIR), strips the programs as Debian's tools do, adds the copyright file and
# the changelog, computes the dependencies from the linked libraries with
# dpkg-shlibdeps, and packs the root with dpkg-deb. Prints the package's path.
set -euo pipefail

build=${1:?build folder}
out=${2:?output folder}
version=${3:?version}
here=$(cd "$(dirname "$0")" && pwd)

changelog_version=$(sed -n '1s/^vantaris (\([^)]*\)).*/\1/p' "$here/changelog")
[[ "$changelog_version" == "$version" ]] ||
  { echo "make-deb: dist/changelog starts with version $changelog_version, the build is $version" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package's root where dpkg-shlibdeps expects it: debian/<package>.
root=$work/debian/vantaris
umask 022
mkdir -p "$root"
chmod 755 "$root"
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

programs=("$root"/usr/games/*)
strip --strip-unneeded --remove-section=.comment --remove-section=.note "${programs[@]}"

doc=$root/usr/share/doc/vantaris
install -m 644 "$here/copyright" "$doc/copyright"
gzip -9n -c "$here/changelog" >"$doc/changelog.gz"
chmod 644 "$doc/changelog.gz"

# dpkg-shlibdeps reads the package's names from a debian/control of its own.
printf 'Source: vantaris\n\nPackage: vantaris\nArchitecture: any\n' >"$work/debian/control"
libraries=$(cd "$work" && dpkg-shlibdeps -O debian/vantaris/usr/games/* | sed -n 's/^shlibs:Depends=//p')
[[ -n "$libraries" ]] || { echo "make-deb: dpkg-shlibdeps found no libraries" >&2; exit 1; }

arch=$(dpkg --print-architecture)
mkdir -m 755 "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<EOF
Package: vantaris
Version: $version
Architecture: $arch
Maintainer: Vantaris developers <vantaris@example.org>
Installed-Size: $(du -sk --apparent-size "$root/usr" | cut -f1)
Depends: $libraries, fonts-dejavu-core
Recommends: ffmpeg
Section: games
Priority: optional
Description: real-time demo with fifteen effects in sync with tracker music
 Vantaris Tessary is a demo: after a small setup dialog (screen resolution and
 refresh rate) it plays a fixed show of fifteen OpenGL effects - pictures,
 3D Studio scenes, particle rings, ripples and credits - driven by one clock
 and by the position of its tracker music.
 .
 The show can also be rendered offline, with no window or sound card, into a
 video file (with ffmpeg) or a folder of pictures and sound. The package holds
 the program, its data set as one archive and the tools that pack, list and
 inspect such data (vantaris-xda, vantaris-pfarc, vantaris-3dsinfo,
 vantaris-contact-sheet).
EOF
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/vantaris_${version}_${arch}.deb
dpkg-deb --root-owner-group --build "$root" "$deb" >/dev/null
echo "$deb"
