#!/usr/bin/env bash
# Redraws tests/golden/testsheet.png from the kit as it is now. Look at the result before
# committing it: the test compares against it pixel for pixel.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target testsheet -j "$(nproc)"
mkdir -p "$root/tests/golden"
"$build/tools/testsheet/testsheet" "$root/tests/golden/testsheet.png"
echo "wrote $root/tests/golden/testsheet.png"
