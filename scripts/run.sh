#!/usr/bin/env bash
# Sets up, builds and starts BRACKWEN. Extra arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$here/build" --target brackwen
exec "$here/build/menu/brackwen" "$@"
