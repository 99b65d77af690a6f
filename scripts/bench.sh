#!/usr/bin/env bash
# Builds the benchmarks and runs them beside the reference tools they are measured against.
#   bash scripts/bench.sh            every section
#   bash scripts/bench.sh cipher     one section (cipher, ejp, editor)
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

sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(cipher ejp editor)
for section in "${sections[@]}"; do
  "section_$section"
done
