#!/usr/bin/env bash
# Configures and builds the suite into build/ (or $MNEMORA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MNEMORA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir"
