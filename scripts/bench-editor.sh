#!/usr/bin/env bash
# The editor's effects on a 4000 x 3000 picture beside ImageMagick doing the nearest
# equivalent on the same picture. Both get the same number of threads (default 4, the share
# of one engineer on the shared build machine):
#   bash scripts/bench-editor.sh            [THREADS=8 bash scripts/bench-editor.sh]
# ImageMagick reads the picture from its own memory-mapped cache format and writes nothing,
# and the time it takes only to read that file is taken off, so both sides time the effect.
set -euo pipefail
cd "$(dirname "$0")/.."
threads=${THREADS:-4}
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j4 --target bench_EditorEffects
bench=build/bench/bench_EditorEffects
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

MNEMORA_BENCH_PPM="$work/source.ppm" "$bench"
convert "$work/source.ppm" "$work/source.mpc"

# Milliseconds a benchmark takes, from Google Benchmark's CSV output.
MNEMORA_BENCH_THREADS=$threads "$bench" --benchmark_format=csv 2>/dev/null >"$work/ours.csv"
ours() {  # benchmark name
  awk -F, -v name="\"BM_$1/real_time\"" '$1 == name { print $3 }' "$work/ours.csv"
}

# Best of three runs of ImageMagick, in milliseconds.
magick_ms() {  # convert options...
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    MAGICK_THREAD_LIMIT=$threads convert "$work/source.mpc" "$@" null:
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

read_ms=$(magick_ms)
echo "== Editor effects on 4000 x 3000, $threads threads each; ImageMagick $(convert -version | awk 'NR==1 { print $3 }'), read time ${read_ms} ms taken off"
printf "%-26s %10s %12s  %-34s %7s\n" "effect" "ours ms" "magick ms" "ImageMagick" "ratio"
compare() {  # label benchmark options...
  local label=$1 name=$2
  shift 2
  local mine theirs
  mine=$(ours "$name")
  theirs=$(( $(magick_ms "$@") - read_ms ))
  [ "$theirs" -ge 1 ] || theirs=1
  awk -v label="$label" -v ours="$mine" -v ref="$theirs" -v ops="$*" 'BEGIN {
    ratio = ours / ref
    printf "%-26s %10.1f %12d  %-34s %7.2f %s\n", label, ours, ref, ops, ratio,
           (ratio <= 1.5) ? "ok" : "SLOW (over 1.5)" }'
}
compare "rotate 30 degrees" Rotate30 -rotate 30
compare "rotate 90 degrees" Rotate90 -rotate 90
compare "resize to half (smooth)" ResampleSmoothHalf -resize 50%
compare "resize to double (smooth)" ResampleSmoothDouble -resize 200%
compare "resize to half (nearest)" ResampleNearestHalf -sample 50%
compare "resize to double (nearest)" ResampleNearestDouble -sample 200%
compare "3x3 kernel" ApplyKernelEmboss -define convolve:scale=1 -convolve "-1,-1,0,-1,1,1,0,1,1"
compare "hue and saturation" ShiftHueSaturation -modulate 100,150,114
compare "brightness and contrast" AdjustBrightnessContrast -brightness-contrast 10x20
compare "gamma" ApplyGamma -gamma 2.0
compare "negate" Negate -negate
compare "solarize" Solarize -solarize 50%
compare "gray scale" ToGrayScale -colorspace Gray
compare "noise" AddNoise -attenuate 0.3 +noise Uniform
compare "flip" FlipVertical -flip
compare "mirror" MirrorHorizontal -flop
compare "quarter turn" TurnClockwise -rotate 90
echo "-- ours only"
for name in ShiftRgb ApplyKernelAverage RemoveRedEye MixWith Repair RepairHsl RotateSelection30 \
            MergeInnerImage DrawOwnSize DrawHalfSize PackedDibRoundTrip BitmapRoundTrip; do
  printf "%-26s %10.1f\n" "$name" "$(ours "$name")"
done
