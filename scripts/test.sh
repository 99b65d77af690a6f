#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test; the tests of the folders whose
# code reads outside files or raw pixels run once more under AddressSanitizer and
# UndefinedBehaviorSanitizer. Each step prints how long it took, to keep an eye on CI time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

step() {  # label command...
  local label=$1 start=$SECONDS
  shift
  "$@"
  printf '== %s: %d s\n' "$label" $((SECONDS - start))
}

step setup bash scripts/setup.sh
step build bash scripts/build.sh
step tests bash -c "cd build && ctest --output-on-failure -j $jobs"

# The sanitizer tree builds only these folders' test programs and what they run (the
# tests_<folder> targets), not every program, tool and benchmark. Line tables (-g1) are all a
# sanitizer's report needs for file and line, at less compile and link time than full debug
# information.
sanitized=(platform core protector albumview organizer create players editor zelapp)
targets=("${sanitized[@]/#/tests_}")
pattern="^($(IFS='|'; echo "${sanitized[*]}"))\\."
step "sanitizer build" env MNEMORA_BUILD_DIR=build-asan bash scripts/build.sh \
  -DMNEMORA_SANITIZE=ON -DMNEMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -- "${targets[@]}"

# A test program of these folders that was not built would be skipped without a word.
for folder in "${sanitized[@]}"; do
  if (cd "build-asan/tests/$folder" && ctest -N) | grep -q '_NOT_BUILT'; then
    echo "A test program of tests/$folder was not built in build-asan" >&2
    exit 1
  fi
done

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
step "sanitizer tests" bash -c "cd build-asan && ctest --output-on-failure -j $jobs -R '$pattern'"
