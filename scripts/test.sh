#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test; the image and file-format
# tests run once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$jobs")

# The sanitizer pass runs the tests of every folder whose code reads outside files or raw pixels.
MNEMORA_BUILD_DIR=build-asan bash scripts/build.sh -DMNEMORA_SANITIZE=ON -DMNEMORA_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs" -R '^(platform|core|protector|albumview|organizer|create|players|editor|zelapp)\.')
