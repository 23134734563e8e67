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
  # After "Datenverzeichnis ändern" the registry names the data directory:
  # the program then starts on it instead of the sample.
  REG=${KE_REGISTRY_FILE:-${XDG_CONFIG_HOME:-$HOME/.config}/kesa/registry.ini}
  REGDATA=$(awk -F= 'tolower($0) ~ /^\[hkey_local_machine\\software\\t\.e\.v\. kontorix gmbh\\kesaonline\]/ {k=1; next}
                     /^\[/ {k=0} k && toupper($1) == "KE_DAT_HOME" {sub(/^[^=]*=/, ""); print; exit}' "$REG" 2>/dev/null || true)
  if [ -n "$REGDATA" ] && [ -d "$REGDATA" ]; then
    exec "$BUILD/app/kesa_online25" -o "$PWD/$BUILD/app" "$@"
  fi
  exec "$BUILD/app/kesa_online25" -o "$PWD/$BUILD/app" -O "$DATA" "$@"
fi
echo "The main program is not part of this build yet; the libraries were built in $BUILD."
