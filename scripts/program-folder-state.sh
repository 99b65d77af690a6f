#!/usr/bin/env bash
# Prints the state of a program folder, one line a file or folder below it: its path, type, size,
# change time and mode. Two states taken before and after a run show what the run changed there.
#   bash scripts/program-folder-state.sh FOLDER        nothing when there is no such folder
set -euo pipefail
[ -d "$1" ] || exit 0
cd "$1"
find . -mindepth 1 -printf '%P %y %s %T@ %m\n' | LC_ALL=C sort
