#!/usr/bin/env bash
# Builds the Debian packages into OUTDIR (default: the current folder), from
# a build of its own with Debian's build flags, installed under /usr, each
# with its dependencies worked out from the shared libraries it links:
#
#   brackwen_VERSION_ARCH.deb            the program, headless and in the terminal
#   brackwen-window_VERSION_ARCH.deb     its window (SDL2), recommended
#   brackwen-workbench_VERSION_ARCH.deb  the workbench and its library (GDAL, FFTW)
#   python3-brackwen_VERSION_ARCH.deb    the Python module, where it is built
#
# A package none of whose parts the build has (no SDL2, no pybind11) is left out.
#
#   scripts/package.sh [OUTDIR]
#
# The maintainer field comes from DEBFULLNAME and DEBEMAIL when they are set.
set -euo pipefail
case "${1:-}" in
  -h | --help) sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
  -*) echo "usage: $0 [OUTDIR]" >&2; exit 2 ;;
esac
here="$(cd "$(dirname "$0")/.." && pwd)"
outdir="$(realpath -m "${1:-.}")"
build="$here/build-deb"
jobs="${JOBS:-6}"
maintainer="${DEBFULLNAME:-The BRACKWEN developers} <${DEBEMAIL:-brackwen@packages.invalid}>"

# Dates in the package (file times, the changelog) are those of the last
# commit, so that the same source gives the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)"
fi
export SOURCE_DATE_EPOCH

echo "== package: build under /usr"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
flags() { (cd "$here" && dpkg-buildflags --get "$1"); }  # file paths mapped from the source folder
CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DBRACKWEN_TESTS=OFF -DBRACKWEN_BENCH=OFF > /dev/null
cmake --build "$build" -j "$jobs"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
date_rfc="$(date -u -R -d "@$SOURCE_DATE_EPOCH")"

# The packages and the install components each ships.
packages=(brackwen brackwen-window brackwen-workbench python3-brackwen)
declare -A components=(
  [brackwen]="Unspecified"
  [brackwen-window]="window"
  [brackwen-workbench]="workbench dev"
  [python3-brackwen]="python"
)

# dpkg-shlibdeps finds the libraries of the packages of one source in
# debian/PACKAGE/ with their DEBIAN/shlibs; a minimal debian/control will do.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
src="$stage/src"
mkdir -p "$src/debian"
printf 'Source: brackwen\n' > "$src/debian/control"
for p in "${packages[@]}"; do printf '\nPackage: %s\nArchitecture: any\n' "$p" >> "$src/debian/control"; done
umask 022

# Each package's files: its components installed, the programs and modules
# stripped as Debian strips them, and its own doc folder.
stage_package() {
  local p="$1" root="$src/debian/$1" c
  for c in ${components[$p]}; do
    DESTDIR="$root" cmake --install "$build" --component "$c" > /dev/null
  done
  chmod 0755 "$root"
  local f
  while IFS= read -r f; do
    case "$f" in
      *.so | *.so.*) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$f" ;;
      *) strip --remove-section=.comment --remove-section=.note "$f" ;;
    esac
  done < <(elves "$root")
  local doc="$root/usr/share/doc/$p"
  install -d "$doc" "$root/DEBIAN"
  install -m 0644 "$here/packaging/debian/copyright" "$doc/copyright"
  local overrides="$here/packaging/debian/$p.lintian-overrides"
  if [ -f "$overrides" ]; then
    install -d "$root/usr/share/lintian/overrides"
    install -m 0644 "$overrides" "$root/usr/share/lintian/overrides/$p"
  fi
  sed -e "s/@VERSION@/$version/g" -e "s|@MAINTAINER@|$maintainer|" -e "s/@DATE@/$date_rfc/" \
    "$here/packaging/debian/changelog.in" | gzip -9n > "$doc/changelog.gz"
}
elves() { find "$1" -path "$1/DEBIAN" -prune -o -type f -exec sh -c 'head -c 4 "$1" | grep -q "ELF" && echo "$1"' _ {} \; ; }

echo "== package: Debian files"
for p in "${packages[@]}"; do stage_package "$p"; done
built=()
for p in "${packages[@]}"; do
  if [ -n "$(find "$src/debian/$p" -path "$src/debian/$p/usr/share/doc" -prune -o -path "$src/debian/$p/DEBIAN" -prune \
    -o -type f -print -quit)" ]; then built+=("$p"); fi
done
packages=("${built[@]}")
gzip -9n "$src/debian/brackwen/usr/share/man/man1/brackwen.1"
# The shared library brackwen-workbench ships: its soname for dpkg-shlibdeps
# of other packages, and the linker cache brought up to date.
lib="$src/debian/brackwen-workbench/DEBIAN"
echo "libbrackwen 1 brackwen-workbench (>= $version)" > "$lib/shlibs"
echo "activate-noawait ldconfig" > "$lib/triggers"
chmod 0644 "$lib/shlibs" "$lib/triggers"

mkdir -p "$outdir"
# The Python version the extension module was built for, from its name
# (_brackwen.cpython-311-....so): that version and not the next.
python_depends() {
  local ext v
  ext="$(find "$src/debian/python3-brackwen" -name '_brackwen.cpython-*.so' -print -quit 2> /dev/null)"
  v="$(basename "$ext" | sed -n 's/.*cpython-3\([0-9]*\)-.*/\1/p')"
  [ -n "$v" ] && echo "python3 (>= 3.$v), python3 (<< 3.$((v + 1)))" || echo python3
}

for p in "${packages[@]}"; do
  root="$src/debian/$p"
  mapfile -t binaries < <(elves "$root")
  depends="$(cd "$src" && dpkg-shlibdeps -O -x"$p" "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')"
  size="$(du -sk --apparent-size "$root" | cut -f1)"
  sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$arch/" -e "s|@MAINTAINER@|$maintainer|" \
    -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" -e "s/@PYTHON@/$(python_depends)/" \
    "$here/packaging/debian/$p.control.in" > "$root/DEBIAN/control"
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) \
    > "$root/DEBIAN/md5sums"
  chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  deb="$outdir/${p}_${version}_${arch}.deb"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null
  echo "$deb"
done
