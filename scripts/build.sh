#!/usr/bin/env bash
# Configures and builds the suite into build/ (or $MNEMORA_BUILD_DIR): the one build of the run,
# install and test commands, so a tree the tests built is the tree the programs run from.
#   bash scripts/build.sh [cmake options...] [-- targets...]   every target unless some are named
# Each folder's sources compile in batches (unity build): most of a from-scratch build is spent
# reparsing the same Qt headers. scripts/check-sources.sh proves each source compiles on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MNEMORA_BUILD_DIR:-build}
options=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
[ $# -eq 0 ] || shift
# CMake reads the compiler's link line, which names the compiler's temp files, as a list of words:
# a temp folder whose path holds a quote, a blank or the like is misread there, and the configure
# stops finding no Qt. The build's temp files then go into the build folder (or /tmp).
plain_path() { case "$1" in '' | *[!A-Za-z0-9/._+-]*) return 1 ;; esac; }
if [ -n "${TMPDIR:-}" ] && ! plain_path "$TMPDIR"; then
  mkdir -p "$build_dir/tmp"
  TMPDIR=$(cd "$build_dir/tmp" && pwd)
  plain_path "$TMPDIR" || TMPDIR=/tmp
  export TMPDIR
fi
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build_dir" --target "$@"
else
  cmake --build "$build_dir"
fi
