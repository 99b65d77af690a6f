#!/usr/bin/env bash
# Builds the benchmarks and runs them beside the reference tools they are measured against.
#   bash scripts/bench.sh            every section
#   bash scripts/bench.sh cipher     one section (cipher, ejp, io, editor, organizer, acting, turn,
#                                    outputs, startup)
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

# Google Benchmark's CSV on stdin, as "name<TAB>column=value..." lines for awk: every cell named
# by its header, counters included.
csv_rows() {
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[i] = $i }; next }
           /^"/ { gsub(/"/, ""); line = $1; for (i = 2; i <= NF; i++) line = line "\t" col[i] "=" $i; print line }'
}

# JPEG decode, thumbnails and lossless rotation against libjpeg-turbo's tools and library.
section_io() {
  echo "== JPEG on a 4000 x 3000 photo: our median time over the reference's median, same run"
  "$bench/bench_ImageIO" --benchmark_format=csv 2>/dev/null | csv_rows | awk -F'\t' '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
    $1 ~ /^BM_(FullDecode|Thumbnail|RotateLossless90)/ {
      printf "%-34s %8.1f ms", $1, v["real_time"]
      if (v["vs_library"] != "") printf "  vs library %.2f", v["vs_library"]
      if (v["vs_djpeg"] != "") printf "  vs djpeg %.2f", v["vs_djpeg"]
      if (v["vs_jpegtran"] != "") printf "  vs jpegtran %.2f", v["vs_jpegtran"]
      if ($1 ~ /^BM_Thumbnail/) printf "  %s", v["vs_djpeg"] <= 1.2 ? "ok (at most 1.2)" : "TOO SLOW"
      printf "\n"
    }
    $1 ~ /^BM_(LibraryDecode|Djpeg|Jpegtran)/ { printf "%-34s %8.1f ms\n", $1, v["real_time"] }'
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
  "$bench/bench_OrganizerList" --benchmark_format=csv 2>/dev/null | csv_rows | awk -F'\t' '
    { name = $1; sub(/\/.*/, "", name)
      for (i = 2; i <= NF; i++) { split($i, kv, "="); v[name, kv[1]] = kv[2] } }
    END {
      fill = v["BM_ListFill", "real_time"] / v["BM_LsLong", "real_time"]
      all = v["BM_AllThumbnails", "real_time"] / v["BM_DjpegScaledAllCores", "real_time"]
      stall = v["BM_AllThumbnails", "longest_gui_stall_ms"]
      stallCpu = v["BM_AllThumbnails", "longest_gui_stall_cpu_ms"]
      waits = v["BM_AllThumbnails", "longest_gui_stall_waits"]
      preempted = v["BM_AllThumbnails", "longest_gui_stall_preemptions"]
      memory = v["BM_ResidentMemoryFiveThousand", "resident_MiB"]
      printf "list fill    %8.1f ms   ls -l   %8.1f ms   ratio %.2f  %s\n", v["BM_ListFill", "real_time"], v["BM_LsLong", "real_time"], fill, fill <= 1.5 ? "ok (at most 1.5)" : "TOO SLOW"
      printf "first screen %8.1f ms\n", v["BM_FirstScreenThumbnails", "real_time"]
      printf "all pictures %8.1f ms   djpeg   %8.1f ms   ratio %.2f  %s\n", v["BM_AllThumbnails", "real_time"], v["BM_DjpegScaledAllCores", "real_time"], all, all <= 1.2 ? "ok (at most 1.2)" : "TOO SLOW"
      printf "longest GUI stall %s ms (processor %.1f ms, %d waits, %d preemptions)  %s\n", stall, stallCpu, waits, preempted, stall + 0 <= 50 ? "ok (at most 50)" : "TOO LONG"
      printf "resident memory, 5,000 photos %s MiB  %s\n", memory, memory + 0 < 400 ? "ok (under 400)" : "TOO MUCH"
    }'
}

# What the user does to photos in the organizer: importing by drop, searching, and locking and
# opening the Photo Protector folder, each against the tool that does the same by hand.
section_acting() {
  echo "== Organizer at work: our median time over the reference's median, same repetitions"
  echo "   load: $(uptime)"
  local program
  for program in OrganizerTransfer PhotoSearchBench ProtectorLogout; do
    "$bench/bench_$program" --benchmark_format=csv 2>/dev/null | csv_rows
  done | awk -F'\t' '
    { delete v; for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
    function report(name, against, ratio, goal) {
      printf "%-32s %8.1f ms  vs %-9s %.2f  %s\n", name, v["real_time"], against, ratio,
             ratio <= goal ? sprintf("ok (at most %.1f)", goal) : "TOO SLOW"
    }
    $1 ~ /^BM_DropImport1000/ { report("drop of 1,000 photos", "cp -r", v["vs_cp"], 1.2) }
    $1 ~ /^BM_SearchByName10000/ { report("search by name, 10,000", "find", v["vs_find"], 1.5) }
    $1 ~ /^BM_SearchByDescription10000/ { report("search by description, 10,000", "tail -c", v["vs_tail"], 2) }
    $1 ~ /^BM_Protector/ {
      what = $1 ~ /Logout/ ? "Photo Protector logout, 1 GiB" : "Photo Protector login, 1 GiB"
      report(what, "cp -r", v["vs_cp"], 1.5)
      printf "%-32s %8s     vs cp+sync %.2f  (each file written through, as the walk does)\n", "", "", v["vs_cp_synced"]
    }'
}

# A whole page turn of the album view at 1008 x 701 and 800 x 572, for three flip files.
section_turn() {
  echo "== Page turn: every frame under 8 ms (half a 60 Hz period), each turn within 5% of its flip file"
  "$bench/bench_PageTurn" --benchmark_format=csv 2>/dev/null | csv_rows | awk -F'\t' '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
    $1 ~ /^BM_TurnFrames/ {
      printf "%-40s frames %2d  mean %5.2f ms  slowest %5.2f ms (processor %5.2f ms)  %s\n", $1,
             v["frames"], v["mean_frame_ms"], v["max_frame_ms"], v["max_frame_cpu_ms"],
             v["max_frame_ms"] < 8 ? "ok" : "SLOW FRAME"
    }
    $1 ~ /^BM_WholeTurn/ {
      d = v["deviation_pct"]
      printf "%-40s asked %6.1f ms  took %6.1f ms  %+5.1f%%  %s\n", $1, v["requested_ms"],
             v["turn_ms"], d, (d <= 5 && d >= -5) ? "ok" : "OFF BY MORE THAN 5%"
    }'
}

# Two album outputs against the same work done by hand with the usual tools.
section_outputs() {
  echo "== Album outputs: backup ZIP of 200 photos against zip -9 -r, video disc of 20 photos of"
  echo "   4000 x 3000 against ppmtoy4m | mpeg2enc -f 1 and mplex -f 1 on the same frames"
  echo "   (our median over theirs)"
  echo "   load: $(uptime)"
  "$bench/bench_AlbumOutputs" --benchmark_format=csv 2>/dev/null | csv_rows | awk -F'\t' '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
    $1 ~ /^BM_BackupZip200/ { r = v["vs_zip"]; printf "%-24s %8.1f ms  vs zip -9 -r %.2f  %s\n", $1, v["real_time"], r, r <= 1.2 ? "ok (at most 1.2)" : "TOO SLOW" }
    $1 ~ /^BM_VideoDisc20/ { r = v["vs_pipeline"]; printf "%-24s %8.1f ms  vs pipeline %.2f  %s\n", $1, v["real_time"], r, r <= 1.2 ? "ok (at most 1.2)" : "TOO SLOW" }'
  echo "== Self-playing album of 200 photos of 4000 x 3000: building it against zip -9 -r of the photos"
  echo "   plus cp of the player; ZELCab's start to the first page against 1.2 x unzip -q + 0.3 s"
  echo "   load: $(uptime)"
  "$bench/bench_PlayerAlbum" --benchmark_format=csv 2>/dev/null | csv_rows | awk -F'\t' '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
    $1 ~ /^BM_AlbumProgram200/ { r = v["vs_zip_cp"]; printf "%-24s %8.1f ms  vs zip -9 -r + cp %.2f  %s\n", $1, v["real_time"], r, r <= 1.2 ? "ok (at most 1.2)" : "TOO SLOW" }
    $1 ~ /^BM_PlayerStart200/ { r = v["vs_goal"]; printf "%-24s %8.1f ms + launch %.0f ms  unzip -q %.0f ms  vs 1.2 x unzip + 0.3 s %.2f  %s\n", $1, v["real_time"], v["launch_s"] * 1000, v["unzip_s"] * 1000, r, r <= 1 ? "ok (at most 1)" : "TOO SLOW" }'
}

# ZELapp's start to its first window against the smallest Qt Widgets program with a window.
section_startup() {
  echo "== Start to first window: ZELapp against a minimal Qt Widgets window, started the same way,"
  echo "   runs interleaved (our median over the reference's median)"
  echo "   load: $(uptime)"
  "$bench/bench_StartUp" --benchmark_format=csv 2>/dev/null | csv_rows | awk -F'\t' '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
    $1 ~ /^BM_ZelappFirstWindow/ { r = v["vs_minimal"]; printf "%-24s %8.1f ms  minimal window %8.1f ms  ratio %.2f  %s\n", "ZELapp first window", v["ours_ms"], v["minimal_ms"], r, r <= 2 ? "ok (at most 2)" : "TOO SLOW" }'
}

sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(cipher ejp io editor organizer acting turn outputs startup)
for section in "${sections[@]}"; do
  "section_$section"
done
