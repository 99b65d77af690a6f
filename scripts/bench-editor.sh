#!/usr/bin/env bash
# The editor's effects on a 4000 x 3000 picture beside ImageMagick doing the nearest
# equivalent on the same picture, and the effect dialogs at work, in one benchmark run. Both
# sides get the same number of threads (default 4, the share of one engineer on the shared
# build machine):
#   bash scripts/bench-editor.sh            [THREADS=8 bash scripts/bench-editor.sh]
# The benchmark makes ImageMagick's input and its memory policy in a private folder of its own
# and removes them; each comparison row prints what both sides do.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j4 --target bench_EditorEffects
MNEMORA_BENCH_THREADS=${THREADS:-4} build/bench/bench_EditorEffects "$@"
