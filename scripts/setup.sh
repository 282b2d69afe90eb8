#!/usr/bin/env bash
# Installs the Debian packages that BRACKWEN needs, only those missing.
#
#   scripts/setup.sh run    what building and running the program need
#   scripts/setup.sh test   that, and what the tests, benchmarks and fuzzing need
#
# Runs apt-get as root, or through sudo. With neither, prints the one command
# to run as root and stops (exit status 1).
set -euo pipefail

group="${1:-test}"
case "$group" in
  run | test) ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

# Building and running.
run_packages=(
  g++ cmake ninja-build pkg-config           # the toolchain
  libsdl2-dev                                # the window
  libpng-dev                                 # pictures
  libcairo2-dev fonts-dejavu-core            # the workbench's maps and plots, and their text
  libgdal-dev libfftw3-dev                   # the workbench: grid formats and its transform
  libnetcdf-dev                              # the workbench: netCDF attributes GDAL does not write
  libhdf5-dev                                # the workbench: where netCDF-4 keeps each chunk, read in parallel
  xfonts-terminus zlib1g-dev                 # the character-cell font source and its reader; inflate
  pybind11-dev python3-dev python3-numpy     # the Python module
  python3-xarray                             # the Python module's grids
)

# Testing, benchmarking and fuzzing, in addition: a package a line.
test_packages=(
  libgtest-dev                               # the tests
  libbenchmark-dev                           # the benchmarks
  clang                                      # the second compiler and the fuzzers
  clang-tidy clang-format                    # static analysis and the house style
  binutils                                   # objdump: the check for mutable global state
  gdal-bin                                   # a second reader and writer of grid files
  python3-pytest                             # the Python module's tests
  python3-dask python3-distributed           # the Python module on dask, and a cluster of processes
  gmt                                        # a peer the program's start and the workbench are measured against
  netcdf-bin                                 # ncdump: the workbench's netCDF files read back
  time                                       # peak memory of the workbench benchmark
  tmux                                       # presenter tests in a terminal
  xvfb xdotool                               # presenter tests in a window
  lintian desktop-file-utils                 # the package and its install checks
  man-db dpkg-dev fakeroot bash-completion   # the package and its install checks
  emscripten nodejs chromium                 # the browser edition and its tests in a real browser
)
# npm comes with some builds of nodejs; Debian's own nodejs has it apart.
command -v npm > /dev/null || test_packages+=(npm)

# Whoever may run apt-get: root itself, or sudo; sudo's env keeps the
# non-interactive setting, which sudo would otherwise drop.
as_root=()
can_install=yes
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo > /dev/null; then as_root=(sudo); else can_install=no; fi
fi
apt_get() {
  # A fresh machine's automatic updates hold the package lock for a while.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=900 -o Acquire::Retries=3 "$@"
}

# The sanitizer and fuzzer runtime of the clang that Debian installs: its
# version is read from the clang package, so that the two always agree.
clang_runtime() {
  local version
  version="$(apt-cache depends clang 2> /dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1)"
  [ -n "$version" ] && echo "libclang-rt-$version-dev"
}

wanted=("${run_packages[@]}")
updated=no
if [ "$group" = test ]; then
  wanted+=("${test_packages[@]}")
  runtime="$(clang_runtime || true)"
  if [ -z "$runtime" ] && [ "$can_install" = yes ]; then
    apt_get update -qq
    updated=yes
    runtime="$(clang_runtime || true)"
  fi
  # Without package lists (and without root to fetch them) the runtime is
  # named once clang is in: the test command then asks for it.
  [ -n "$runtime" ] && wanted+=("$runtime")
fi

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$can_install" = no ]; then
  echo "BRACKWEN needs these Debian packages. As root, run:" >&2
  echo >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
[ "$updated" = yes ] || apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
