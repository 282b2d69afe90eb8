#!/usr/bin/env bash
# Installs what BRACKWEN needs to build and test on a Debian machine.
# Runs apt-get only for packages that are missing, as root or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config          # the toolchain
  libgtest-dev libbenchmark-dev              # tests and benchmarks
  libsdl2-dev libpng-dev                     # the window, and pictures
  xfonts-terminus zlib1g-dev                 # the character-cell font source and its reader
  clang libclang-rt-14-dev                   # fuzzing
  gdal-bin                                   # a second reader and writer of grid files
  libfftw3-dev                               # the benchmarks' reference transform
  tmux xvfb xdotool                          # presenter tests in a terminal and a window
  lintian desktop-file-utils man-db dpkg-dev fakeroot bash-completion  # the package and its install checks
  emscripten nodejs chromium                 # the browser edition and its tests in a real browser
)

# npm comes with some builds of nodejs; Debian's own nodejs has it apart.
command -v npm > /dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
