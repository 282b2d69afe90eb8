#!/usr/bin/env bash
# Sets up, builds and starts BRACKWEN: the program, its window and its
# workbench. Extra arguments go to the program. CMake's warnings are shown
# (a part it cannot build is one); its progress is not.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$here/build" --target brackwen
echo >&2 "The program is $here/build/menu/brackwen (the workbench: build/menu/brackwen filter --help)."
exec "$here/build/menu/brackwen" "$@"
