#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test: the tests of the folders whose
# code reads outside files or raw pixels under AddressSanitizer and UndefinedBehaviorSanitizer,
# the others in the optimized build. Each step prints how long it took, to keep an eye on CI time.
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

# Every test program is built and run once. The folders whose code reads outside files or raw
# pixels run theirs in the sanitizer tree; the others run theirs in the optimized tree, which also
# builds every program and library as the run command does (the suite target). Building each test
# program in one tree only keeps the run short on a machine with few cores.
sanitized=(platform core protector albumview organizer create players editor zelapp)
plain=()
for list in tests/*/CMakeLists.txt; do
  folder=$(basename "$(dirname "$list")")
  [[ " ${sanitized[*]} " == *" $folder "* ]] || plain+=("$folder")
done
pattern_of() { echo "^($(IFS='|'; echo "$*"))\\."; }

# A test program that was not built would be skipped without a word.
check_built() {  # tree folders...
  local tree=$1 folder
  shift
  for folder in "$@"; do
    if (cd "$tree/tests/$folder" && ctest -N) | grep -q '_NOT_BUILT'; then
      echo "A test program of tests/$folder was not built in $tree" >&2
      exit 1
    fi
  done
}

# Runs the command, then fails when the tree's program folder is no longer as the build left it:
# every test starts the suite's programs from a program folder of its own.
keeping_program_folder() {  # tree command...
  local tree=$1 before
  shift
  before=$(bash scripts/program-folder-state.sh "$tree/bin")
  "$@"
  if ! diff <(echo "$before") <(bash scripts/program-folder-state.sh "$tree/bin") >&2; then
    echo "The tests changed $tree/bin (< as built, > after the tests)" >&2
    return 1
  fi
}

step build bash scripts/build.sh -- suite "${plain[@]/#/tests_}"
check_built build "${plain[@]}"
# The build batches its sources; a user's edit, or another build, must not find one that compiles
# only beside its neighbours. The benchmarks, which scripts/bench.sh builds, are compiled here too.
step "sources on their own" python3 scripts/check-sources.py build --not-built bench
step tests keeping_program_folder build bash -c "cd build && ctest --output-on-failure -j $jobs -R '$(pattern_of "${plain[@]}")'"

# The sanitizer tree builds only the test programs it runs and what they need. Line tables (-g1)
# are all a sanitizer's report needs for file and line, at less compile and link time than full
# debug information. A start of a sanitized test program costs more than most of its cases, so
# each program runs its cases in eight parts rather than a start per case.
step "sanitizer build" env MNEMORA_BUILD_DIR=build-asan bash scripts/build.sh \
  -DMNEMORA_SANITIZE=ON -DMNEMORA_BENCH=OFF -DMNEMORA_TEST_PARTS=8 -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -- "${sanitized[@]/#/tests_}"
check_built build-asan "${sanitized[@]}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
step "sanitizer tests" keeping_program_folder build-asan bash -c "cd build-asan && ctest --output-on-failure -j $jobs -R '$(pattern_of "${sanitized[@]}")'"
