#!/usr/bin/env bash
# Builds the benchmarks and runs them beside the reference tools they are measured against.
#   bash scripts/bench.sh            every section
#   bash scripts/bench.sh cipher     one section (cipher, ejp, editor, organizer)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bench=build/bench

# Bytes per second of one benchmark, from Google Benchmark's CSV output.
bench_rate() {  # program benchmark-name
  "$1" --benchmark_filter="^$2/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="$2" 'index($1, name "/") { print $6 }'
}

# OpenSSL's rate for 16 KiB blocks, in bytes per second.
openssl_rate() {  # openssl speed arguments...
  openssl speed -seconds 3 "$@" 2>/dev/null | awk '$1 ~ /^(md5|RC4)$/ { sub("k", "", $NF); print $NF * 1000 }'
}

compare() {  # label ours reference
  awk -v label="$1" -v ours="$2" -v ref="$3" 'BEGIN {
    ratio = ours / ref
    printf "%-4s ours %7.1f MB/s  openssl %7.1f MB/s  ratio %.2f  %s\n", label, ours / 1e6,
           ref / 1e6, ratio, (ratio >= 2 / 3) ? "ok (at least 2/3)" : "TOO SLOW (under 2/3)" }'
}

section_cipher() {
  echo "== MD5 and RC4 over 256 MiB in memory, against openssl speed"
  compare MD5 "$(bench_rate $bench/bench_CipherThroughput BM_Md5)" "$(openssl_rate -evp md5)"
  compare RC4 "$(bench_rate $bench/bench_CipherThroughput BM_Rc4)" \
    "$(openssl_rate -provider legacy -provider default -evp rc4)"
}

section_ejp() {
  echo "== .ejp files of 1 GiB: encrypt and decrypt"
  "$bench/bench_EjpFile"
}

section_editor() {
  echo "== image editor on a 4000 x 3000 photo: paints (goals: fit 8 ms, any zoom step 50 ms, scroll"
  echo "   step 8 ms, drag move 16 ms), lifts (shapes at most 1.5x their box), undo push (30 ms),"
  echo "   open dialog preview (vs_djpeg at most 1.2)"
  "$bench/bench_EditorView"
}

# The organizer's file list on 1,000 photos of 4000 x 3000 (and memory on 5,000).
section_organizer() {
  echo "== Organizer file list: 1,000 photos of 4000 x 3000"
  "$bench/bench_OrganizerList" --benchmark_format=csv 2>/dev/null | awk -F, '
    /^"?BM_/ { gsub(/"/, "", $1); name = $1; sub(/\/.*/, "", name); time[name] = $3 }
    /^"?BM_AllThumbnails/ { stall = $NF }
    /^"?BM_ResidentMemory/ { memory = $NF }
    END {
      fill = time["BM_ListFill"] / time["BM_LsLong"]
      all = time["BM_AllThumbnails"] / time["BM_DjpegScaledAllCores"]
      printf "list fill    %8.1f ms   ls -l   %8.1f ms   ratio %.2f  %s\n", time["BM_ListFill"], time["BM_LsLong"], fill, fill <= 1.5 ? "ok (at most 1.5)" : "TOO SLOW"
      printf "first screen %8.1f ms\n", time["BM_FirstScreenThumbnails"]
      printf "all pictures %8.1f ms   djpeg   %8.1f ms   ratio %.2f  %s\n", time["BM_AllThumbnails"], time["BM_DjpegScaledAllCores"], all, all <= 1.2 ? "ok (at most 1.2)" : "TOO SLOW"
      printf "longest GUI stall %s ms  %s\n", stall, stall + 0 <= 50 ? "ok (at most 50)" : "TOO LONG"
      printf "resident memory, 5,000 photos %s MiB  %s\n", memory, memory + 0 < 400 ? "ok (under 400)" : "TOO MUCH"
    }'
}

sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(cipher ejp editor organizer)
for section in "${sections[@]}"; do
  "section_$section"
done
