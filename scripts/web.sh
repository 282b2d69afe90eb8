#!/usr/bin/env bash
# Builds the browser edition into build-web/page/ and serves it on the
# loopback address, printing the address. With --build-only it only builds;
# --werror treats warnings as errors, as the test command does. JOBS sets
# the parallel jobs.
#
#   scripts/web.sh [--build-only] [--werror] [--port N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/build-web"
port=8017
serve=1
werror=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --werror) werror=ON ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

for tool in emcc emcmake cmake ninja python3; do
  command -v "$tool" > /dev/null || { echo "web.sh: $tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
# Debian's emscripten runs its JavaScript optimiser under the system node,
# which finds acorn among Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs:/usr/lib/nodejs"
jobs="${JOBS:-$(nproc)}"

# The character-cell fonts come from their generator, built and run natively.
echo "== fonts and the sample grid (native)"
cmake -S "$here" -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRACKWEN_TESTS=OFF \
  -DBRACKWEN_BENCH=OFF -DBRACKWEN_WINDOW=OFF > /dev/null
cmake --build "$out/native" --target screen_font brackwen-samplegrid -j "$jobs" > /dev/null
fontdata="$out/native/screen/font/fontdata.cpp"

echo "== page (emscripten)"
emcmake cmake -S "$here/web" -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRACKWEN_FONTDATA="$fontdata" -DBRACKWEN_WERROR="$werror" > /dev/null
cmake --build "$out/wasm" -j "$jobs"
mkdir -p "$out/page"
for f in index.html page.js page.css brackwen.js brackwen.wasm; do
  cp "$out/wasm/$f" "$out/page/$f"
done
# The sample grid of the page's folder, made by the project's own writer.
"$out/native/web/sample/brackwen-samplegrid" "$out/page/sample.grd"
echo "Built $out/page"

if [ "$serve" -eq 1 ]; then
  echo "Serving BRACKWEN at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/page"
fi
