#!/usr/bin/env bash
# Builds the benchmarks and runs them beside the reference tools they are measured against.
#   bash scripts/bench.sh            every section
#   bash scripts/bench.sh cipher     one section (cipher, ejp, io, editor, editor_window, tiff,
#                                    organizer, acting, loaded, turn, outputs, startup)
# Every figure is one row: measure, ours, the reference, the ratio, the goal, the load (one-minute
# average) when it was taken, and "ok" or what is wrong. A section that fails does not stop the
# others; the status is non-zero when a section failed or a figure missed its goal or is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bench=build/bench
# The benchmarks start the programs from folders of their own: the build's stays as built.
program_folder=$(bash scripts/program-folder-state.sh build/bin)
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT

# Bytes per second of one benchmark, from Google Benchmark's CSV output.
bench_rate() {  # program benchmark-name
  "$1" --benchmark_filter="^$2/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="$2" 'index($1, name "/") { print $6 }'
}

# OpenSSL's rate for 16 KiB blocks, in bytes per second.
openssl_rate() {  # openssl speed arguments...
  openssl speed -seconds 3 "$@" 2>/dev/null | awk '$1 ~ /^(md5|RC4)$/ { sub("k", "", $NF); print $NF * 1000 }'
}

# Google Benchmark's CSV on stdin, as "name<TAB>column=value..." lines for awk: every cell named
# by its header, counters included.
csv_rows() {
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[i] = $i }; next }
           /^"/ { gsub(/"/, ""); line = $1; for (i = 2; i <= NF; i++) line = line "\t" col[i] "=" $i; print line }'
}

# The awk functions every section prints its figures with. row(): a comparison, ours over the
# reference (`higher` when more is better, as for rates); limit(): a figure against a bound of
# its own; beside(): a stall against what the machine did to a reference over the same stretch, at
# most 50 ms more. All take the load from the benchmark's counter when it has one, else from now. Each
# printed row is also kept for the table at the end.
figures='
function load_now(   line, f) { getline line < "/proc/loadavg"; close("/proc/loadavg"); split(line, f, " "); return f[1] }
function load_of(counter) { return counter != "" ? sprintf("%.1f", counter) : load_now() }
function verdict(value, goal, higher) {
  if (value == "") return "NO FIGURE"
  return (higher ? value + 0 >= goal : value + 0 <= goal) ? "ok" : "TOO SLOW"
}
function emit(measure, ours, reference, ratio, goal, load, state,   line) {
  line = sprintf("%-40s %12s %12s %7s %9s %6s  %s", measure, ours, reference, ratio, goal, load, state)
  print line
  print line >> ROWS
}
function row(measure, ours, reference, ratio, goal, load, higher, unit) {
  emit(measure, ours == "" ? "-" : sprintf("%.1f %s", ours, unit), reference == "" ? "-" : sprintf("%.1f %s", reference, unit),
       ratio == "" ? "-" : sprintf("%.2f", ratio), (higher ? ">= " : "<= ") sprintf("%.3g", goal), load, verdict(ratio, goal, higher))
}
function limit(measure, value, goal, unit, load) {
  emit(measure, value == "" ? "-" : sprintf("%.2f %s", value, unit), "-", "-", "<= " goal " " unit, load, verdict(value, goal, 0))
}
function beside(measure, ours, reference, load) {
  emit(measure, ours == "" ? "-" : sprintf("%.1f ms", ours), reference == "" ? "-" : sprintf("%.1f ms", reference), "-",
       "<= +50 ms", load, verdict(ours == "" || reference == "" ? "" : ours - reference, 50, 0))
}'

# awk over the named benchmark program's CSV rows, with the figure functions; `v[column]` holds
# the current row's cells. Further arguments go to the benchmark program.
judge() {  # program awk-program [benchmark-argument...]
  "$bench/bench_$1" --benchmark_format=csv "${@:3}" 2>/dev/null | csv_rows |
    awk -F'\t' -v ROWS="$rows" "$figures"'
      { delete v; for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } }
      '"$2"
}

header() {
  echo "== $1"
  printf '%-40s %12s %12s %7s %9s %6s  %s\n' measure ours reference ratio goal load ""
}

section_cipher() {
  header "MD5 and RC4 over 256 MiB in memory, against openssl speed (rates)"
  local md5 rc4
  md5="$(bench_rate $bench/bench_CipherThroughput BM_Md5) $(openssl_rate -evp md5)"
  rc4="$(bench_rate $bench/bench_CipherThroughput BM_Rc4) $(openssl_rate -provider legacy -provider default -evp rc4)"
  awk -v ROWS="$rows" -v md5="$md5" -v rc4="$rc4" "$figures"'
    function rate(label, pair,   p) {
      split(pair, p, " ")
      row(label, p[1] / 1e6, p[2] / 1e6, (p[1] != "" && p[2] > 0) ? p[1] / p[2] : "", 2 / 3, load_now(), 1, "MB/s")
    }
    BEGIN { rate("MD5 rate vs openssl", md5); rate("RC4 rate vs openssl", rc4) }'
}

section_ejp() {
  echo "== .ejp files of 1 GiB: encrypt and decrypt (no reference; load $(cut -d' ' -f1 /proc/loadavg))"
  "$bench/bench_EjpFile"
}

# JPEG decode, thumbnails and lossless rotation against libjpeg-turbo's library and tools.
section_io() {
  header "JPEG on a 4000 x 3000 photo: ours against the library's own call (djpeg's work without its process)"
  judge ImageIO '
    $1 ~ /^BM_(FullDecode|Thumbnail)/ {
      row($1, v["ours_ms"], v["reference_ms"], v["vs_library"], 1.2, load_of(v["load"]), 0, "ms")
    }
    $1 ~ /^BM_RotateLossless90/ {
      row($1 " (vs jpegtran+flush)", v["ours_ms"], v["reference_ms"], v["vs_jpegtran"], 1.2, load_of(v["load"]), 0, "ms")
    }'
}

section_editor() {
  header "image editor on a 4000 x 3000 photo: paints, lifts (a shape against its box), undo push, open dialog preview"
  judge EditorView '
    $1 == "BM_FitRepaint" { limit("fit repaint", v["real_time"], 8, "ms", load_now()) }
    $1 ~ /^BM_PaintAfterZoomStep/ { limit("paint after zoom step " substr($1, 23), v["real_time"], 50, "ms", load_now()) }
    $1 == "BM_ScrollStepAtOne" { limit("scroll step at 1:1", v["real_time"], 8, "ms", load_now()) }
    $1 == "BM_FloatingDragMove" { limit("floating selection drag move", v["real_time"], 16, "ms", load_now()) }
    $1 ~ /^BM_LiftAndMerge\// { lift[substr($1, 17)] = v["real_time"] }
    $1 == "BM_UndoPush" { limit("undo push", v["real_time"], 30, "ms", load_now()) }
    $1 ~ /^BM_OpenDialogPreview/ {
      row("open dialog preview vs library 1/8", v["ours_ms"], v["reference_ms"], v["vs_library"], 1.2, load_of(v["load"]), 0, "ms")
    }
    $1 ~ /^BM_TiffOpenToPainted/ {
      # In process, the decode and the fitted paint alone; what a user waits for from the start is
      # "start to page painted" of the editor_window section.
      row("TIFF decode + fitted paint in process vs libtiff RGBA + paint, " v["label"], v["ours_ms"], v["reference_ms"], v["vs_viewer"], 1, load_of(v["load"]), 0, "ms")
      # In parentheses: a bare ">" among the arguments of printf would send the line into a file.
      printf "(the same viewer reusing a buffer it touched before: %.1f ms, ours over it %.2f)\n", v["vs_viewer_reusing_ms"], (v["vs_viewer_reusing_ms"] > 0 ? v["ours_ms"] / v["vs_viewer_reusing_ms"] : 0)
    }
    END {
      split("ellipse free-form", shape, " ")
      for (k = 1; k <= 2; k++)
        row("lift and merge, " shape[k] " vs its box", lift[k], lift[0], lift[0] > 0 ? lift[k] / lift[0] : "", 1.5, load_now(), 0, "ms")
      row("lift and merge, rotated vs its box", lift[3], lift[4], lift[4] > 0 ? lift[3] / lift[4] : "", 1.5, load_now(), 0, "ms")
    }'
}

# The editor's window while a 4000 x 3000 LZW TIFF page is opened, zoomed, flipped, put down,
# copied, filled and saved: its longest GUI stall in each, in process beside an event loop with
# nothing to do, and in the real program on a display of its own driven by xdotool beside the
# empty Qt window probed over the same stretches (what the machine and the display server alone
# make of it). Then the real editor's start to its page painted on the screen against the
# smallest viewer built from the same libraries, started the same way. Last, the real window's
# steps again on a busy desktop: busy loops at twice the cores in the benchmark's session (the
# editor's session too), the display server in a session of its own as a desktop's is.
section_editor_window() {
  header "image editor's window on a 4000 x 3000 LZW TIFF: longest GUI stall; start to page painted vs a minimal viewer"
  judge EditorWindowStalls '
    $1 ~ /^BM_IdleLoopStalls/ { idle = sprintf("%.0f", v["longest_gui_stall_ms"]) }
    $1 ~ /^BM_EditorTiffStalls/ {
      limit("longest GUI stall, TIFF " v["label"], v["longest_gui_stall_ms"], 50, "ms", load_of(v["load"]))
      printf "(stall: processor %.1f ms, ready without a core %.1f ms, %d waits; idle loop %s ms; a thread that only sleeps woke up to %.1f ms late meanwhile)\n", v["longest_gui_stall_cpu_ms"], v["longest_gui_stall_ready_ms"], v["longest_gui_stall_waits"], idle, v["machine_late_ms"]
    }
    $1 ~ /^BM_EditorRealWindow/ { '"$real_window_rows"' }
    $1 ~ /^BM_EditorOpenToPainted/ {
      row("start to page painted vs minimal viewer, " v["label"], v["ours_ms"], v["viewer_ms"], v["vs_viewer"], 1.2, load_of(v["load"]), 0, "ms")
    }'
  busy_loops
  # The one-minute load rises with the loops: the steps start once it has.
  sleep 60
  echo "(loaded: $(( 2 * $(nproc) )) busy loops in the benchmark's session)"
  ROW_PREFIX="loaded: " STALL_BESIDE_IDLE=1 judge EditorWindowStalls '
    $1 ~ /^BM_EditorRealWindow/ { '"$real_window_rows"' }' --benchmark_filter='^BM_EditorRealWindow'
}

# Busy loops at twice the cores, started from the calling section's shell: they share its session
# (and the kernel's autogroup) with the benchmark and the programs it starts, as the programs a
# user started share it with ours. Each ends by itself soon after that shell is gone, however it
# ended, and at once when it exits.
busy_loops() {
  local owner=$BASHPID loops=()
  for _ in $(seq $(( 2 * $(nproc) ))); do
    ( while kill -0 "$owner" 2>/dev/null; do for _ in {1..20000}; do :; done; done ) &
    loops+=($!)
  done
  trap "kill ${loops[*]} 2>/dev/null" EXIT
}

# The rows of the real editor window's steps, for the awk of section_editor_window; ROW_PREFIX (in
# the environment) goes before each row's measure. With STALL_BESIDE_IDLE=1 a step's stall is held
# against what the machine and the display server alone did over the same stretch: the empty
# window's longest stall, or how late a thread that only sleeps on the cores the editor's GUI
# thread was on woke up over its longest gap, whichever is longer: at most 50 ms more.
real_window_rows='
      split("open zoom flip undo deselect copy fill save", step, " ")
      split("open to page painted|zoom 1:1 and fitted|Select All + Vertical Flip|Undo + Redo|Deselect after flip|Select All + Copy|fill tool click|Save", what, "|")
      for (k = 1; k <= 8; k++) {
        ours = v[step[k] "_ms"]; idle = v[step[k] "_idle_ms"]; cores = v[step[k] "_machine_ms"]
        if (ENVIRON["STALL_BESIDE_IDLE"] == 1)
          beside(ENVIRON["ROW_PREFIX"] "real window stall vs machine alone, " what[k], ours, (cores + 0 > idle + 0 ? cores : idle), load_of(v["load"]))
        else
          limit(ENVIRON["ROW_PREFIX"] "real window stall, " what[k], ours, 50, "ms", load_of(v["load"]))
        printf "(worst run: processor %.1f ms, ready without a core %.1f ms; the empty window meanwhile %.1f ms, a sleeping thread on its cores %.1f ms late)\n", v[step[k] "_cpu_ms"], v[step[k] "_ready_ms"], idle, cores
      }'

# The editor's own TIFF strip decoders: every codec, depth and strip layout it decodes itself.
section_tiff() {
  header "TIFF pages of 4000 x 3000: the editor's decode against libtiff's whole-page RGBA reading, run by run"
  judge EditorCodecs '
    $1 ~ /^BM_TiffDecode/ {
      row("TIFF decode vs libtiff, " v["label"], v["ours_ms"], v["reference_ms"], v["vs_libtiff"], 1, load_of(v["load"]), 0, "ms")
    }'
}

# The organizer's file list on 1,000 photos of 4000 x 3000 (and memory on 5,000).
section_organizer() {
  header "Organizer file list: 1,000 photos of 4000 x 3000, against the library calls the tools make"
  judge OrganizerList '
    $1 ~ /^BM_ListFill/ { row("list fill vs ls -l in process", v["ours_ms"], v["reference_ms"], v["vs_ls"], 1.5, load_of(v["load"]), 0, "ms") }
    $1 ~ /^BM_FirstScreenThumbnails/ { printf "(first screen of thumbnails %.1f ms)\n", v["real_time"] }
    $1 ~ /^BM_AllThumbnails/ {
      row("all thumbnails vs library 1/8, all cores", v["ours_ms"], v["reference_ms"], v["vs_library"], 1.2, load_of(v["load"]), 0, "ms")
      limit("longest GUI stall", v["longest_gui_stall_ms"], 50, "ms", load_of(v["load"]))
      printf "(stall: processor %.1f ms, %d waits, %d preemptions)\n", v["longest_gui_stall_cpu_ms"], v["longest_gui_stall_waits"], v["longest_gui_stall_preemptions"]
    }
    $1 ~ /^BM_ResidentMemoryFiveThousand/ { limit("resident memory, 5,000 photos", v["resident_MiB"], 400, "MiB", load_now()) }'
}

# What the user does to photos in the organizer: importing by drop, searching, and locking and
# opening the Photo Protector folder, each against the tool that does the same by hand.
section_acting() {
  header "Organizer at work: our median time over the reference's median, run by run"
  acting_rows OrganizerTransfer OrganizerRotate PhotoSearchBench ProtectorLogout
}

# The rows of the named organizer benchmarks; ROW_PREFIX (in the environment) goes before each
# row's measure. With STALL_BESIDE_SLEEPER=1 a GUI stall is held against how late a thread of the
# benchmark that only sleeps, on the cores the GUI thread was on, woke up over the same stretch
# (what the machine alone did to any thread there then): at most 50 ms more.
acting_rows() {  # program...
  local program
  for program in "$@"; do
    judge "$program" '
      function mine(name, counter, goal) {
        ref = v[counter] != "" ? (v["reference_ms"] != "" ? v["reference_ms"] : v["real_time"] / v[counter]) : ""
        row(ENVIRON["ROW_PREFIX"] name, v["ours_ms"] != "" ? v["ours_ms"] : v["real_time"], ref, v[counter], goal, load_of(v["load"]), 0, "ms")
      }
      function stall(name,   ours, machine) {
        ours = v["longest_gui_stall_ms"]; machine = v["longest_gui_stall_machine_ms"]
        if (ENVIRON["STALL_BESIDE_SLEEPER"] == 1)
          beside(ENVIRON["ROW_PREFIX"] "longest GUI stall, " name " vs a sleeping thread on its cores", ours, machine, load_of(v["load"]))
        else
          limit(ENVIRON["ROW_PREFIX"] "longest GUI stall, " name, ours, 50, "ms", load_of(v["load"]))
        printf "(stall: processor %.1f ms, ready without a core %.1f ms, %d waits, %d preemptions; a thread that only sleeps on its cores woke up to %.1f ms late over the same stretch, on any core %.1f ms over the whole run)\n", v["longest_gui_stall_cpu_ms"], v["longest_gui_stall_ready_ms"], v["longest_gui_stall_waits"], v["longest_gui_stall_preemptions"], machine, v["machine_late_ms"]
      }
      $1 ~ /^BM_DropImport1000/ {
        # A drop puts each copy on the disk before it takes its name, as the reference does: at or
        # below it, quiet and loaded.
        mine("drop of 1,000 photos vs cp -r, flush per file", "vs_cp_flush", 1)
        printf "(against plain cp -r: %.2f)\n", v["vs_cp"]
        stall("drop of 1,000")
      }
      $1 ~ /^BM_OrganizerRotate/ {
        mine("Rotate 6000x4000 vs jpegtran+flush+mv", "vs_jpegtran_flush", 1)
        stall("Rotate")
      }
      $1 ~ /^BM_SearchByName10000/ { mine("search by name vs find in process", "vs_find", 1.2) }
      $1 ~ /^BM_SearchByDescription10000/ { mine("search by description vs tail -c", "vs_tail", 2) }
      $1 ~ /^BM_Protector/ {
        walk = $1 ~ /Logout/ ? "Protector logout 1 GiB" : "Protector login 1 GiB"
        mine(walk " vs cp -r, flush per file", "vs_cp_flush", 1.5)
        ours = v["ours_ms"]; synced = v["cp_sync_ms"]
        # The walk enciphers on every core while the disk writes: at or below a copy and a sync.
        row(ENVIRON["ROW_PREFIX"] walk " vs cp -r && sync", ours, synced, v["vs_cp_sync"], 1, load_of(v["load"]), 0, "ms")
        printf "(against plain cp -r: %.2f)\n", v["vs_cp"]
      }'
  done
}

# The jobs a user waits for (a drop, a Rotate, the Protector's logout and login) on a busy
# desktop: busy loops at twice the cores, started from this script, so they share its session
# (and the kernel's autogroup) with the benchmark and the reference tools, as the programs a user
# started share it with ours. Each row keeps its goal. A GUI stall there is mostly the wait for a
# core that every thread of the machine meets, which no program can shorten (a virtual machine's
# host may also hold a whole busy core back for 100 ms): it is held against the wait of a thread
# that only sleeps on the same cores, measured over the same stretch.
section_loaded() {
  local count
  count=$(( 2 * $(nproc) ))
  busy_loops
  header "Loaded: ${count} busy loops in the benchmark's session (autogroup $(cut -d' ' -f1 /proc/self/autogroup 2>/dev/null || echo none)); our median over the reference's, run by run"
  ROW_PREFIX="loaded: " STALL_BESIDE_SLEEPER=1 acting_rows OrganizerTransfer OrganizerRotate ProtectorLogout
}

# A whole page turn of the album view at 1008 x 701 and 800 x 572, for three flip files.
section_turn() {
  header "Page turn: every frame under 8 ms (half a 60 Hz period), each turn within 5% of its flip file"
  # The frame a user sees is the engine's step: the frame taken from its drawing thread, put on
  # the screen picture and repainted; drawing a frame alone, on the calling thread and its
  # helpers, is shown beside it.
  judge PageTurn '
    $1 ~ /^BM_TurnFrames/ { printf "(drawing alone %s: slowest %.2f ms, mean %.2f ms)\n", substr($1, 15), v["max_frame_ms"], v["mean_frame_ms"] }
    $1 ~ /^BM_WholeTurn/ {
      limit("slowest frame " substr($1, 14), v["max_frame_ms"], 8, "ms", load_of(v["load"]))
      d = v["deviation_pct"]; if (d < 0) d = -d
      limit("turn off its flip file " substr($1, 14), v["deviation_pct"] == "" ? "" : d, 5, "%", load_of(v["load"]))
    }'
}

# Album outputs against the same work done by hand with the usual tools.
section_outputs() {
  header "Album outputs against the same output made by hand, run by run"
  judge AlbumOutputs '
    $1 ~ /^BM_BackupZip200/ { row("backup ZIP of 200 vs zip -9 -r", v["ours_ms"], v["reference_ms"], v["vs_zip"], 1.2, load_of(v["load"]), 0, "ms") }
    $1 ~ /^BM_VideoDisc20/ { row("video disc of 20 vs mpeg2enc pipeline", v["ours_ms"], v["reference_ms"], v["vs_pipeline"], 1.2, load_of(v["load"]), 0, "ms") }'
  judge PlayerAlbum '
    $1 ~ /^BM_AlbumProgram200/ { row("album program of 200 vs djpeg|cjpeg, zip", v["ours_ms"], v["reference_ms"], v["vs_by_hand"], 1.2, load_of(v["load"]), 0, "ms") }
    $1 ~ /^BM_PlayerStart200/ {
      row("ZELCab start vs 1.2 x unzip + 0.3 s", v["real_time"] + v["launch_s"] * 1000, v["vs_goal"] > 0 ? (v["real_time"] + v["launch_s"] * 1000) / v["vs_goal"] : "", v["vs_goal"], 1, load_of(v["load"]), 0, "ms")
    }'
}

# A display of our own for the section when there is none: the first window is timed as X
# shows it, not as the offscreen platform draws it. Stopped when the section's shell ends.
private_display() {
  [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] || return 0
  command -v Xvfb >/dev/null || { echo "(no display and no Xvfb: offscreen)"; return 0; }
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 3>"$number" >/dev/null 2>&1 &
  local server=$!
  trap "kill $server 2>/dev/null; rm -f '$number'" EXIT
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$number")"
  echo "(on a private Xvfb, display $DISPLAY)"
}

# ZELapp's start to its first window against the smallest Qt Widgets program with a window
# (an empty window), and the longest GUI stall of its first five seconds, for the sample albums
# and for 5,000 photos + 5,000 locked photos. The first window's goal follows the load: 1.2 of
# the empty window on a quiet machine (load 1 or less), 1.5 at a load of twice the cores, and
# in between on the straight line between the two.
section_startup() {
  header "Start: ZELapp's first window against an empty Qt window started the same way, run by run; GUI stalls"
  private_display
  judge StartUp '
    function window_goal(load,   cores) {
      "nproc" | getline cores; close("nproc")
      # The load comes as printed text: compared as text, "2.2" >= "16" would hold.
      load += 0; cores += 0
      if (load <= 1) return 1.2
      if (load >= 2 * cores) return 1.5
      return 1.2 + 0.3 * (load - 1) / (2 * cores - 1)
    }
    function album(name) { return name ~ /\/0\// ? "samples" : "5,000 + 5,000 locked" }
    $1 ~ /^BM_ZelappFirstWindow\// {
      load = load_of(v["load"])
      row("first window vs empty window, " album($1), v["ours_ms"], v["minimal_ms"], v["vs_minimal"], window_goal(load), load, 0, "ms")
    }
    $1 ~ /^BM_ZelappFirstSeconds\// {
      limit("longest GUI stall 1st 5 s, " album($1), v["longest_gui_stall_ms"], 50, "ms", load_of(v["load"]))
      printf "(worst of the runs %.1f ms: processor %.1f ms, ready without a core %.1f ms; an empty window meanwhile %.1f ms; first window with the probe %.1f ms)\n", v["worst_gui_stall_ms"], v["worst_gui_stall_cpu_ms"], v["worst_gui_stall_ready_ms"], v["idle_window_stall_ms"], v["probed_first_window_ms"]
    }'
}

sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(cipher ejp io editor editor_window tiff organizer acting loaded turn outputs startup)
failed=()
for section in "${sections[@]}"; do
  # Each section in a shell of its own that stops at its first failure; the run goes on. Each
  # starts with the disk written back: the Protector's walks leave a gigabyte's writes and freed
  # blocks behind, which stalled the page turns that followed.
  sync
  set +e
  (set -e; "section_$section")
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    echo "!! section $section failed (status $status)"
    failed+=("$section")
  fi
done

if ! diff <(echo "$program_folder") <(bash scripts/program-folder-state.sh build/bin); then
  echo "!! the benchmarks changed build/bin (< as built, > after the run)"
  failed+=("build/bin")
fi

echo
echo "== Table"
printf '%-40s %12s %12s %7s %9s %6s  %s\n' measure ours reference ratio goal load ""
cat "$rows"
missed=$(grep -c -E 'TOO SLOW|NO FIGURE' "$rows" || true)
if [ ${#failed[@]} -gt 0 ] || [ "$missed" -gt 0 ]; then
  echo "NOT MET: ${missed} figure(s) over their goal or missing; failed sections: ${failed[*]:-none}"
  exit 1
fi
echo "every figure within its goal"
