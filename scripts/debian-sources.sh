# Debian's own source packages, fetched with `apt-get source` through a sources
# list of the caller's own, so the machine's apt configuration is never touched.
# Sourced by the scripts that build libraries for another platform:
#
#   source scripts/debian-sources.sh
#   debian_sources_fetch APT_DIR SRC_DIR package...   # downloads what is missing
#   folder=$(debian_sources_unpack SRC_DIR package)   # unpacked, Debian's patches applied

debian_sources_fetch() {
  local apt_dir=$1 src_dir=$2
  shift 2
  local missing=() name
  for name in "$@"; do
    compgen -G "$src_dir/${name}_*.dsc" >/dev/null || missing+=("$name")
  done
  ((${#missing[@]})) || return 0
  local options=(
    -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  )
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"
  # The security suite serves no sources: the main suite alone.
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
  apt-get "${options[@]}" update -qq
  (cd "$src_dir" && apt-get "${options[@]}" source --download-only "${missing[@]}")
}

debian_sources_unpack() {
  local src_dir=$1 name=$2 dsc
  dsc=$(ls "$src_dir/${name}"_*.dsc | head -n 1)
  local folder=$src_dir/$name
  [[ -d $folder ]] || dpkg-source --no-check -x "$dsc" "$folder" >/dev/null
  echo "$folder"
}
