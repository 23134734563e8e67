#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in a clean build folder and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${KE_BUILD_DIR:-build-test}
rm -rf "$BUILD"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKE_SANITIZE=ON -DKE_BUILD_TESTS=ON
cmake --build "$BUILD" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The tests' scratch folders in memory where the machine has a tmpfs: the
# writers flush every file to disk, which costs many tests a good part of their
# time.
# Open to every account like /tmp, as the tests of several clerks need it.
# Only a roomy one that runs programs (a container's is often 64 MB, noexec).
shm_kib=$(df --output=avail -k /dev/shm 2>/dev/null | tail -n 1 | tr -d ' ' || true)
if [ -w /dev/shm ] && [ "${shm_kib:-0}" -ge 4194304 ] 2>/dev/null &&
   ! findmnt -no OPTIONS /dev/shm 2>/dev/null | grep -qw noexec; then
  scratch=$(mktemp -d /dev/shm/kesa-tests.XXXXXX)
  chmod 1777 "$scratch"
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR="$scratch"
fi
cd "$BUILD"
# The layout walk writes only the pictures of pages with findings.
KE_LAYOUT_SHOTS=findings ctest --output-on-failure -j "$(nproc)" --timeout 900
