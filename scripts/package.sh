#!/usr/bin/env bash
# Builds the Debian package brackwen_VERSION_ARCH.deb into OUTDIR (default:
# the current folder), from a build of its own with Debian's build flags,
# installed under /usr and with its dependencies worked out from the shared
# libraries it links.
#
#   scripts/package.sh [OUTDIR]
#
# The maintainer field comes from DEBFULLNAME and DEBEMAIL when they are set.
set -euo pipefail
case "${1:-}" in
  -h | --help) sed -n '2,9s/^# \{0,1\}//p' "$0"; exit 0 ;;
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
deb="$outdir/brackwen_${version}_${arch}.deb"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
root="$stage/root"
umask 022
DESTDIR="$root" cmake --install "$build" > /dev/null
chmod 0755 "$root"

# The programs and modules, stripped as Debian strips them.
mapfile -t elves < <(find "$root" -type f -exec sh -c 'head -c 4 "$1" | grep -q "ELF" && echo "$1"' _ {} \;)
for f in "${elves[@]}"; do
  case "$f" in
    *.so | *.so.*) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$f" ;;
    *) strip --remove-section=.comment --remove-section=.note "$f" ;;
  esac
done

echo "== package: Debian files"
doc="$root/usr/share/doc/brackwen"
install -d "$doc" "$root/DEBIAN"
install -m 0644 "$here/packaging/debian/copyright" "$doc/copyright"
date_rfc="$(date -u -R -d "@$SOURCE_DATE_EPOCH")"
sed -e "s/@VERSION@/$version/g" -e "s|@MAINTAINER@|$maintainer|" -e "s/@DATE@/$date_rfc/" \
  "$here/packaging/debian/changelog.in" | gzip -9n > "$doc/changelog.gz"
gzip -9n "$root/usr/share/man/man1/brackwen.1"

# dpkg-shlibdeps reads a debian/control of the source; a minimal one will do.
mkdir -p "$stage/src/debian"
printf 'Source: brackwen\n\nPackage: brackwen\nArchitecture: any\n' > "$stage/src/debian/control"
depends="$(cd "$stage/src" && dpkg-shlibdeps -O "${elves[@]}" | sed -n 's/^shlibs:Depends=//p')"

size="$(du -sk --apparent-size "$root" | cut -f1)"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s|@MAINTAINER@|$maintainer|" \
  -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$here/packaging/debian/control.in" > "$root/DEBIAN/control"
# The shared library the package ships: its soname for dpkg-shlibdeps of
# other packages, and the linker cache brought up to date.
echo "libbrackwen 1 brackwen (>= $version)" > "$root/DEBIAN/shlibs"
echo "activate-noawait ldconfig" > "$root/DEBIAN/triggers"
(cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) \
  > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums" "$root/DEBIAN/shlibs" "$root/DEBIAN/triggers"

mkdir -p "$outdir"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null
echo "$deb"
