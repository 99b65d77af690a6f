#!/usr/bin/env bash
# Configures and builds the suite into build/ (or $MNEMORA_BUILD_DIR).
#   bash scripts/build.sh [cmake options...] [-- targets...]   every target unless some are named
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MNEMORA_BUILD_DIR:-build}
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
[ $# -eq 0 ] || shift
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build_dir" --target "$@"
else
  cmake --build "$build_dir"
fi
