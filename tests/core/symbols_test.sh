#!/bin/sh
# The library still exports every function of its public headers that
# version 1.0 defined out of line, under the same names: a program built
# against 1.0 runs against this library, whose soname is the same. (What
# the compiler makes of itself, copies and destructors, callers make too.)
#
#   symbols_test.sh LIBRARY LIST
set -eu
library="$1"
list="$2"
missing=$(nm -D --defined-only "$library" | awk '{ print $3 }' | LC_ALL=C sort -u | LC_ALL=C comm -13 - "$list")
if [ -n "$missing" ]; then
  echo "$library no longer exports what 1.0 did:"
  echo "$missing" | c++filt
  exit 1
fi
