#!/usr/bin/env bash
# Sets up the machine, builds the programs and starts the main program on a
# sample data directory (created under build-run/sample-data on first use).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${KE_BUILD_DIR:-build-run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKE_BUILD_TESTS=OFF
cmake --build "$BUILD" -j "$(nproc)"
DATA="$PWD/$BUILD/sample-data"
if [ -x "$BUILD/tools/ke_make_sample" ] && [ ! -d "$DATA" ]; then
  "$BUILD/tools/ke_make_sample" "$DATA"
fi
if [ -x "$BUILD/app/kesa_online25" ]; then
  exec "$BUILD/app/kesa_online25" -o "$PWD/$BUILD/app" -O "$DATA" "$@"
fi
echo "The main program is not part of this build yet; the libraries were built in $BUILD."
