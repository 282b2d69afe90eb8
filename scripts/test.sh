#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the sanitizer build,
# a clang build, then the fuzz targets for a bounded time. JOBS sets the
# parallel jobs (default: every processor).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
"$here/scripts/setup.sh" test

# The project's own builds treat every warning as an error.
common=(-G Ninja -DBRACKWEN_WERROR=ON -DBRACKWEN_TESTS=ON)

echo "== house style (.clang-format)"
"$here/scripts/format.sh"

echo "== normal build"
cmake -S "$here" -B "$here/build" "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRACKWEN_BENCH=ON > /dev/null
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" -j "$jobs" --output-on-failure

echo "== no mutable global state in the program"
"$here/scripts/globals.sh" "$here/build"

echo "== static analysis (clang-tidy)"
"$here/scripts/tidy.sh" "$here/build" "$jobs"

echo "== install and package"
rm -rf "$here/build-deb/dist"
JOBS="$jobs" "$here/scripts/package.sh" "$here/build-deb/dist"
"$here/tests/packaging/install_test.sh" "$here/build" "$here"/build-deb/dist/*.deb

echo "== browser edition (emscripten; tests in chromium)"
JOBS="$jobs" "$here/scripts/web.sh" --build-only --werror
(cd "$here/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent && node --test)

echo "== sanitizer build (address, undefined)"
cmake -S "$here" -B "$here/build-asan" "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -DBRACKWEN_SANITIZE=ON \
  -DBRACKWEN_BENCH=OFF > /dev/null
cmake --build "$here/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build-asan" -j "$jobs" --output-on-failure

echo "== clang release build"
cmake -S "$here" -B "$here/build-clang" "${common[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRACKWEN_BENCH=OFF > /dev/null
cmake --build "$here/build-clang" -j "$jobs"
ctest --test-dir "$here/build-clang" -j "$jobs" --output-on-failure

echo "== fuzzing (bounded: ${FUZZ_SECONDS:-60} s a target)"
"$here/scripts/fuzz.sh"
