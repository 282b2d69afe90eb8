#!/usr/bin/env bash
# The program as a user gets it: installed from a build into a temporary
# DESTDIR, run from there headless through a short session, its manual page,
# desktop entry, file type, icon and completion checked; then, given the
# .deb files, lintian on each and what each depends on, and with
# BRACKWEN_APT_TEST=1 (as root, where brackwen is not installed yet) an
# install with apt of the program alone, then of its window and workbench,
# the same session, and a removal.
# Before all that, a fresh clone of the source is built by scripts/run.sh,
# and the README's workbench examples are run in it as written; and the
# README's C++ example is built against the installed library.
#
#   tests/packaging/install_test.sh BUILD_DIR [PACKAGE.deb...]
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "$1")"
shift
declare -A debs=()  # package name -> .deb file
for f in "$@"; do debs[$(dpkg-deb -f "$f" Package)]="$(realpath "$f")"; done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
check() {  # check NAME COMMAND...: passes when the command succeeds
  local name="$1"; shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
quietly() {  # runs a command, showing what it wrote only when it fails
  "$@" > "$work/quiet.log" 2>&1 || { cat "$work/quiet.log"; return 1; }
}

prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
root="$work/root"
DESTDIR="$root" cmake --install "$build" --strip > "$work/install.log" || fail "cmake --install"
top="$root$prefix"

echo "== installed files under $prefix"
for f in bin/brackwen share/man/man1/brackwen.1 share/applications/brackwen.desktop share/mime/packages/brackwen.xml \
         share/icons/hicolor/256x256/apps/brackwen.png share/bash-completion/completions/brackwen \
         share/doc/brackwen/README.md; do
  check "$f" test -f "$top/$f"
done
if [ -f "$here/LICENSE" ]; then check "share/doc/brackwen/LICENSE" test -f "$top/share/doc/brackwen/LICENSE"; fi
no_paths() {  # no installed file names the source or build folder
  ! grep -rlF -e "$build" -e "$here/" "$root"
}
check "no source or build folder named in the installed files" no_paths
no_runpath() { ! readelf -d "$top/bin/brackwen" | grep -qE 'RPATH|RUNPATH'; }
check "no run path in the program" no_runpath

# The session T (demonstration grid, EGA), L 8, W low.grd, X, by the given
# program in a fresh folder; leaves transcript, errors, status and low.grd.
session() {
  local program="$1" dir="$2"
  mkdir -p "$dir"
  (cd "$dir" && printf 'T1\rL8\n\rWlow.grd\nX' | "$program" --headless > transcript 2> errors; echo $? > status)
}
session_ok() {
  local dir="$1"
  [ "$(cat "$dir/status")" = 0 ] &&
    grep -q "Execution terminated : 0" "$dir/errors" &&
    grep -q "Writing row 32 out of 32 to low.grd" "$dir/transcript" &&
    [ "$(head -c 4 "$dir/low.grd")" = DSAA ]
}

echo "== the installed program, headless"
session "$top/bin/brackwen" "$work/installed"
check "session T, L 8, W, X ends with status 0 and writes low.grd" session_ok "$work/installed"
session "$build/menu/brackwen" "$work/built"
check "the installed program writes what the built one writes" \
  cmp -s "$work/installed/low.grd" "$work/built/low.grd"
check "the installed program shows what the built one shows" \
  cmp -s "$work/installed/transcript" "$work/built/transcript"

# The window comes from a module in the installed module folder: reaching
# SDL (which finds no display here) shows that the program found it there.
window_module_loads() {
  local program="$1"
  SDL_VIDEODRIVER=offscreen "$program" --window < /dev/null > /dev/null 2> "$work/window.err"
  grep -q "no graphical display" "$work/window.err"
}
has_window=no
[ -f "$build/menu/brackwen_window.so" ] && has_window=yes
if [ "$has_window" = yes ]; then
  check "the installed program opens its window module" window_module_loads "$top/bin/brackwen"
fi

# The workbench is a module too: its three commands, run by the installed
# program on the grid the session wrote.
workbench_runs() {
  local program="$1" dir="$2"
  (cd "$dir" &&
    "$program" filter low.grd filtered.grd --lowpass 8 --quiet &&
    [ "$(head -c 4 filtered.grd)" = DSAA ] &&
    "$program" filter low.grd filtered.tif --lowpass 8 --quiet && [ -s filtered.tif ] &&
    "$program" spectrum low.grd --csv spectrum.csv > /dev/null && [ -s spectrum.csv ] &&
    "$program" view low.grd --png view.png > /dev/null &&
    [ "$(od -An -tx1 -N8 view.png | tr -d ' \n')" = 89504e470d0a1a0a ])
}
has_workbench=no
[ -f "$build/menu/brackwen-workbench.so" ] && has_workbench=yes
if [ "$has_workbench" = yes ]; then
  check "the installed program runs filter, spectrum and view" workbench_runs "$top/bin/brackwen" "$work/installed"
fi

# The Python module from its installed folder: it finds the installed
# library, and filters as the installed program does.
python_module_filters() {
  local program="$1" dir="$2" site="$3"
  (cd "$dir" &&
    "$program" filter low.grd cli.tif --lowpass 8 --quiet &&
    PYTHONPATH="$site" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c '
import numpy as np, brackwen
assert brackwen.__file__.startswith("'"$site"'/"), brackwen.__file__
got = brackwen.filter(brackwen.read("low.grd"), lowpass=8)
assert np.array_equal(got.values, brackwen.read("cli.tif").values, equal_nan=True)')
}
if [ -f "$build/CMakeCache.txt" ] && grep -q '^BRACKWEN_PYTHON_BUILD_DIR:INTERNAL=' "$build/CMakeCache.txt" &&
  [ "$has_workbench" = yes ]; then
  site="$top/$(sed -n 's/^BRACKWEN_PYTHON_DIR:STRING=//p' "$build/CMakeCache.txt")"
  check "import brackwen from the install filters as the program does" \
    python_module_filters "$top/bin/brackwen" "$work/installed" "$site"
fi

# The README's C++ example, as examples/ holds it, built against the
# installed library with its CMake package and with pkg-config (its prefix
# moved to the DESTDIR), and run on the grid the session wrote: it writes
# what the program's filter writes.
example_in_readme() {
  python3 - "$here/README.md" "$here/examples/lowpass.cpp" "$here/examples/CMakeLists.txt" <<'PY'
import sys
readme = open(sys.argv[1]).read()
for path, fence in ((sys.argv[2], "```cpp\n"), (sys.argv[3], "```cmake\n")):
    if fence + open(path).read() + "```\n" not in readme:
        sys.exit(path + " is not in the README as it stands")
PY
}
example_builds() {
  local how="$1" dir="$work/example-$1" lib pc
  lib="$(dirname "$(find "$top" -name 'libbrackwen.so.*' -type f | head -n 1)")"
  pc="$(dirname "$(find "$top" -name brackwen.pc | head -n 1)")"
  mkdir -p "$dir"
  case "$how" in
    cmake) quietly cmake -S "$here/examples" -B "$dir" -DCMAKE_PREFIX_PATH="$top" && quietly cmake --build "$dir" ;;
    pkg-config)
      # shellcheck disable=SC2046  # the flags are words
      quietly c++ -std=c++20 -Wall -Wextra -Werror -o "$dir/lowpass" "$here/examples/lowpass.cpp" \
        $(PKG_CONFIG_PATH="$pc" pkg-config --define-variable=prefix="$top" --cflags --libs brackwen) ;;
  esac &&
    (cd "$work/installed" && LD_LIBRARY_PATH="$lib" "$dir/lowpass" low.grd "example-$how.grd" 8 > "$dir/said") &&
    grep -qx "example-$how.grd: 32 by 32 nodes low-passed at 8" "$dir/said" &&
    cmp -s "$work/installed/example-$how.grd" "$work/installed/filtered.grd"
}
if [ "$has_workbench" = yes ]; then
  check "the README's C++ example is examples/ as it stands" example_in_readme
  check "the C++ example builds with find_package(Brackwen) and filters as the program does" example_builds cmake
  check "the C++ example builds with pkg-config and filters as the program does" example_builds pkg-config
fi

echo "== a fresh clone: scripts/run.sh and the README's examples"
# A grid in metres, one in kilometres and a geographic one, as the README's examples name them,
# made by GDAL from the grid the session wrote.
readme_grids() {
  local dir="$1"
  quietly gdal_translate -of netCDF -a_ullr 0 32000 32000 0 "$work/built/low.grd" "$dir/bouguer.nc" &&
    quietly gdal_translate -of netCDF -a_srs '+proj=tmerc +lon_0=9 +units=km +datum=WGS84' -a_ullr 0 32 32 0 \
      "$work/built/low.grd" "$dir/bouguer_km.nc" &&
    quietly gdal_translate -of netCDF -a_srs EPSG:4326 -a_ullr 10 56 11 55 "$work/built/low.grd" \
      "$dir/gravity_lonlat.nc"
}
run_sh_builds_workbench() {
  local clone="$1"
  CMAKE_BUILD_PARALLEL_LEVEL="${JOBS:-6}" "$clone/scripts/run.sh" --version > "$work/run.out" 2> "$work/run.err" &&
    grep -q '^brackwen ' "$work/run.out" && [ -f "$clone/build/menu/brackwen-workbench.so" ] &&
    ! grep -q 'CMake Warning' "$work/run.err" || { cat "$work/run.err"; return 1; }
}
readme_examples_run() {  # each example line of the workbench section, run as written
  local clone="$1" line n=0
  while IFS= read -r line; do
    (cd "$clone" && quietly bash -c "$line") || { echo "failed: $line"; return 1; }
    n=$((n + 1))
  done < <(sed -n '/^## Filtering your own grid$/,/^## /s/^    \(build\/menu\/brackwen \(filter\|separate\|spectrum\|info\|view\|menugrid\) .*\)$/\1/p' \
    "$clone/README.md")
  [ "$n" -ge 5 ] && [ -s "$clone/regional.tif" ] && [ -s "$clone/power.csv" ] && [ -s "$clone/menu.grd" ]
}
readme_python_runs() {  # the indented block of the section "From Python"
  local clone="$1"
  quietly cmake --build "$clone/build" --target _brackwen -j "${JOBS:-6}" &&
    sed -n '/^### From Python$/,/^##/{/^    /s/^    //p}' "$clone/README.md" > "$work/example.py" &&
    grep -q '^import brackwen' "$work/example.py" &&
    (cd "$clone" && PYTHONPATH="$clone/build/python" PYTHONDONTWRITEBYTECODE=1 quietly /usr/bin/python3 "$work/example.py") &&
    [ -s "$clone/residual.tif" ]
}
if command -v git > /dev/null && git -C "$here" rev-parse --git-dir > /dev/null 2>&1; then
  clone="$work/clone"
  git clone -q "$here" "$clone"
  check "run.sh builds the program and the workbench without a CMake warning" run_sh_builds_workbench "$clone"
  readme_grids "$clone" || fail "GDAL makes the README's grids"
  check "the README's workbench examples run as written" readme_examples_run "$clone"
  if [ -d "$clone/build/python/brackwen" ]; then
    check "the README's Python example runs as written" readme_python_runs "$clone"
  fi
fi

echo "== manual page"
man_renders() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$top/share/man/man1/brackwen.1" > "$work/man.txt" 2> "$work/man.err" &&
    [ ! -s "$work/man.err" ] &&
    grep -q '^SYNOPSIS' "$work/man.txt" && grep -q '^EXIT STATUS' "$work/man.txt" &&
    grep -q "brackwen filter INPUT OUTPUT OPERATION" "$work/man.txt"
}
check "man -l renders it without warnings" man_renders
[ -s "$work/man.err" ] && cat "$work/man.err"

echo "== desktop entry and icon"
check "desktop-file-validate passes" desktop-file-validate "$top/share/applications/brackwen.desktop"
desktop_points_home() {
  grep -qx 'Exec=brackwen --window %f' "$top/share/applications/brackwen.desktop" &&
    grep -qx 'Icon=brackwen' "$top/share/applications/brackwen.desktop"
}
check "it starts the window on the file opened, with the installed icon" desktop_points_home
# The desktop entry's file type is the one the shared-mime-info file
# defines, by the word DSAA at the start and the extension .grd.
mime_registered() {
  local types xml="$top/share/mime/packages/brackwen.xml"
  types="$(sed -n 's/^MimeType=//p' "$top/share/applications/brackwen.desktop")"
  [ "$types" = "application/x-dsaa-grid;" ] &&
    grep -q '<mime-type type="application/x-dsaa-grid">' "$xml" &&
    grep -q '<match type="string" offset="0" value="DSAA"/>' "$xml" && grep -q '<glob pattern="\*.grd"/>' "$xml" &&
    { ! command -v update-mime-database > /dev/null || quietly mime_database_reads "$xml"; }
}
mime_database_reads() {  # the file read by update-mime-database into a folder of its own
  mkdir -p "$work/mime/packages" && cp "$1" "$work/mime/packages/" && update-mime-database "$work/mime" &&
    grep -q 'application/x-dsaa-grid' "$work/mime/globs2"
}
check "the desktop entry opens DSAA grids, registered by a shared-mime-info file" mime_registered
icon_is_256_png() {  # the PNG signature, then width and height in the header
  local icon="$top/share/icons/hicolor/256x256/apps/brackwen.png"
  [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] &&
    [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "0 0 1 0 0 0 1 0" ]
}
check "the icon is a 256 x 256 PNG" icon_is_256_png

echo "== bash completion"
completions_file=/usr/share/bash-completion/bash_completion
if [ -f "$completions_file" ]; then
  # Each row: the words typed so far (the last one being completed), and a
  # word the completion must offer; in a folder that holds one grid file.
  mkdir -p "$work/complete" && touch "$work/complete/input.grd"
  while IFS='|' read -r line expected; do
    got="$(cd "$work/complete" && bash -c '
      source "$1"; source "$2"
      read -ra COMP_WORDS <<< "$3"
      [[ $3 == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); COMP_LINE="$3"; COMP_POINT=${#3}
      _brackwen; printf "%s\n" "${COMPREPLY[@]}"' _ "$completions_file" \
      "$top/share/bash-completion/completions/brackwen" "$line")"
    check "completing '$line' offers $expected" grep -qx -- "$expected" <<< "$got"
  done <<'EOF'
brackwen --he|--headless
brackwen |view
brackwen --headless in|input.grd
brackwen --co|--colors
brackwen --colors |256
brackwen fi|filter
brackwen s|spectrum
brackwen filter in.grd out.grd --low|--lowpass
brackwen filter in.grd out.grd --edges |mirror
brackwen filter in.grd out.grd --units g|grid
brackwen filter in.grd out.grd --derivative |3
brackwen spectrum in.grd --de|--depth
brackwen view in.grd --el|--elevation
brackwen filter --he|--help
brackwen spectrum in.grd --he|--help
brackwen view --he|--help
brackwen me|menugrid
brackwen menugrid in.grd out.grd --si|--size
brackwen menugrid in.grd out.grd --size |64
brackwen menugrid in.grd out.grd --re|--region
EOF
else
  fail "bash-completion is not installed ($completions_file)"
fi

if [ ${#debs[@]} -gt 0 ]; then
  for p in "${!debs[@]}"; do
    echo "== package $(basename "${debs[$p]}")"
    # Notes are shown; errors and warnings fail.
    check "lintian reports no error or warning" lintian --fail-on error,warning --info "${debs[$p]}"
  done
  # The program alone needs none of the libraries of the window or the
  # workbench; those come with the packages of the modules.
  depends_on() { dpkg-deb -f "${debs[$1]}" Depends | tr ',' '\n' | grep -q "^ *$2"; }
  if [ -n "${debs[brackwen]:-}" ]; then
    light() { ! depends_on brackwen 'libgdal' && ! depends_on brackwen 'libfftw3' && ! depends_on brackwen 'libsdl2'; }
    check "brackwen depends on neither GDAL nor FFTW nor SDL2" light
    recommends_window() { dpkg-deb -f "${debs[brackwen]}" Recommends | grep -q 'brackwen-window'; }
    check "brackwen recommends its window" recommends_window
    check "brackwen's description mentions the workbench" \
      grep -q 'workbench' <(dpkg-deb -f "${debs[brackwen]}" Description)
  fi
  [ -n "${debs[brackwen-workbench]:-}" ] && check "brackwen-workbench depends on GDAL" depends_on brackwen-workbench libgdal
  [ -n "${debs[brackwen-window]:-}" ] && check "brackwen-window depends on SDL2" depends_on brackwen-window libsdl2

  if [ "${BRACKWEN_APT_TEST:-0}" = 1 ] && [ -n "${debs[brackwen]:-}" ]; then
    if [ "$(id -u)" -ne 0 ]; then
      fail "BRACKWEN_APT_TEST=1 needs root"
    elif dpkg-query -W -f='${Status}' brackwen 2>/dev/null | grep -q "install ok installed"; then
      echo "skip apt install: brackwen is installed on this machine already"
    else
      export DEBIAN_FRONTEND=noninteractive
      # The program alone first: it runs, and names the package a workbench
      # command needs.
      check "apt install ./$(basename "${debs[brackwen]}") without recommends" \
        quietly apt-get install -y --no-install-recommends "${debs[brackwen]}"
      session /usr/bin/brackwen "$work/apt"
      check "the packaged program runs the session" session_ok "$work/apt"
      names_package() {
        local said
        said="$(/usr/bin/brackwen filter a b --lowpass 1 2>&1)"
        grep -q "brackwen-workbench" <<< "$said"
      }
      check "without the workbench, filter names the package to install" names_package
      # Built with Debian's flags, it still computes and shows the same.
      check "the packaged program writes what the built one writes" \
        cmp -s "$work/apt/low.grd" "$work/built/low.grd"
      check "the packaged program shows what the built one shows" \
        cmp -s "$work/apt/transcript" "$work/built/transcript"
      modules=()
      for p in brackwen-window brackwen-workbench python3-brackwen; do
        [ -n "${debs[$p]:-}" ] && modules+=("${debs[$p]}")
      done
      [ ${#modules[@]} -gt 0 ] && check "apt install the window, the workbench and the Python module" \
        quietly apt-get install -y "${modules[@]}"
      if [ "$has_window" = yes ] && [ -n "${debs[brackwen-window]:-}" ]; then
        check "the packaged program opens its window module" window_module_loads /usr/bin/brackwen
      fi
      if [ "$has_workbench" = yes ] && [ -n "${debs[brackwen-workbench]:-}" ]; then
        check "the packaged program runs filter, spectrum and view" workbench_runs /usr/bin/brackwen "$work/apt"
      fi
      if [ -n "${debs[python3-brackwen]:-}" ]; then
        check "the packaged Python module filters as the packaged program does" \
          python_module_filters /usr/bin/brackwen "$work/apt" /usr/lib/python3/dist-packages
      fi
      version_ok() { [ "$(/usr/bin/brackwen --version)" = "brackwen $(dpkg-deb -f "${debs[brackwen]}" Version)" ]; }
      check "the packaged program tells its version" version_ok
      check "apt remove --purge brackwen and its modules" \
        quietly apt-get remove --purge -y brackwen brackwen-window brackwen-workbench python3-brackwen
      removed() { [ ! -e /usr/bin/brackwen ] && [ ! -e /usr/share/doc/brackwen ] && [ ! -e /usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x)/brackwen ]; }
      check "nothing of it is left" removed
    fi
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed"
  exit 1
fi
echo "all install checks passed"
