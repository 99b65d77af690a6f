#!/usr/bin/env bash
# Installs Mnemora for the current user, no root needed: every program, libzelctrl.so,
# libqividle.so, the shipped data and the icons go into the program folder
# $XDG_DATA_HOME/mnemora/ (by default ~/.local/share/mnemora/), with the install manifest that
# marks the folder as an installation; then the installed ZELapp writes the menu entries, the
# icons and the file types, as it does at each start.
#
# The new installation is put together in a folder beside the program folder and takes its
# place whole: an install or upgrade that fails (no room, an error, a kill) leaves the previous
# installation as it was, or none. Files the programs and the user keep in the program folder
# come along into the new one.
#
#   bash scripts/install.sh            # installs what is missing, builds, installs
#   bash scripts/install.sh --no-build # installs the programs already built
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${MNEMORA_BUILD_DIR:-$source_dir/build}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
target="$data_home/mnemora"
# Beside the program folder, so that it takes the program folder's place by a rename.
staging="$data_home/.mnemora-installing"
replaced="$data_home/.mnemora-replaced"
manifest_name=install-manifest.txt
# The marks this script alone writes: into a folder it began, and into the installation it is
# about to replace. The uninstaller knows these names (core/files/InstallManifest.h).
stage_mark=.mnemora-install-stage
replaced_mark=.mnemora-install-replaced
# The scratch folder the programs are stripped into, in the temp folder, and its mark.
scratch_prefix=mnemora-install.
scratch_mark=.mnemora-install-scratch
temp_dir=${TMPDIR:-/tmp}
# ZELapp's single-instance lock (platform/InstanceLock).
lock_name=mnemora-Orvandel_Photo_Organizer.lock

fail() {
  echo "install.sh: $*" >&2
  exit 1
}

if [ "${1:-}" != "--no-build" ]; then
  bash "$source_dir/scripts/setup.sh"
  MNEMORA_BUILD_DIR="$build_dir" bash "$source_dir/scripts/build.sh" -- suite
fi
bin="$build_dir/bin"
[ -x "$bin/zelapp" ] || fail "no built ZELapp in $bin"

# --- Nothing may run from the folder being replaced ---------------------------------------------
# ZELapp holds its lock while it runs, wherever it was started from; it asks to be closed
# before a reinstall or upgrade, and so does this script.
zelapp_runs() {
  local uid folder file
  uid=$(id -u)
  for folder in "${XDG_RUNTIME_DIR:-}" "${XDG_RUNTIME_DIR:-}/mnemora" "${TMPDIR:-/tmp}/mnemora-$uid" \
                "${TMPDIR:-/tmp}/mnemora-$uid"-??????; do
    file="$folder/$lock_name"
    [ -n "$folder" ] && [ -f "$file" ] && [ ! -L "$file" ] || continue
    # 75: the lock is held by another process
    flock -n -E 75 "$file" true 2>/dev/null || [ $? -ne 75 ] || return 0
  done
  return 1
}
# Any other program of the installation (the editor, a player, the uninstaller).
program_of_target_runs() {
  local pattern exe
  pattern=$(printf '%s' "$target" | sed 's/[][*?\\]/\\&/g')
  exe=$(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$pattern/*" -print -quit 2>/dev/null)
  [ -n "$exe" ] || return 1
  exe=$(readlink "$exe") && echo "${exe#"$target"/}"
}
if zelapp_runs; then
  fail "Mnemora is running. Close it (and its image editor), then run install.sh again; nothing was installed."
fi
if running=$(program_of_target_runs); then
  fail "$running of the installation in $target is running. Close it, then run install.sh again; nothing was installed."
fi

# --- What an earlier run left ----------------------------------------------------------------------
# Never mix the programs into a folder that is not ours.
if [ -e "$target" ] && [ ! -f "$target/$manifest_name" ] && [ -n "$(ls -A "$target")" ]; then
  fail "$target exists and is not a Mnemora installation; nothing installed"
fi
mkdir -p "$data_home"
# A folder this script began and a run that was cut short left: its mark proves it ours, unless
# a running install.sh still holds it.
if [ -e "$staging" ] || [ -L "$staging" ]; then
  [ -d "$staging" ] && [ ! -L "$staging" ] && [ -f "$staging/$stage_mark" ] ||
    fail "$staging is in the way and was not begun by install.sh; nothing installed"
  flock -n "$staging/$stage_mark" true || fail "another install.sh is installing into $target"
  rm -rf -- "$staging"
fi
# The previous installation, set aside by a switch that was cut short: it comes back when the
# new one never took its place, else it is spent.
if [ -e "$replaced" ] || [ -L "$replaced" ]; then
  [ -d "$replaced" ] && [ ! -L "$replaced" ] && [ -f "$replaced/$replaced_mark" ] ||
    fail "$replaced is in the way and was not left by install.sh; nothing installed"
  if [ -e "$target" ]; then
    rm -rf -- "$replaced"
  else
    mv -T -- "$replaced" "$target"
  fi
fi
rm -f -- "$target/$replaced_mark" "$target/$stage_mark"
# The scratch folders of runs that were killed: each ours by its mark, unless a run still holds it.
for left in "$temp_dir/$scratch_prefix"??????; do
  [ -d "$left" ] && [ ! -L "$left" ] && [ -O "$left" ] && [ -f "$left/$scratch_mark" ] && [ ! -L "$left/$scratch_mark" ] || continue
  flock -n "$left/$scratch_mark" true && rm -rf -- "$left"
done

# --- What the program folder ships ----------------------------------------------------------------
# The programs and libraries, the data the build made, the icons and the help. Working files a
# development run left in the build's folder stay behind.
shipped=(bkimage2.dat zl_para.ini qivdata.dat minidata.dat samfolder.dat version.ini
         vcd_def0.mp2 selfexe.ini miniexe.ini)
files=()
for path in "$bin"/*; do
  name=$(basename "$path")
  [ -f "$path" ] || continue
  case "$name" in
    *.part) continue ;;
    # The players' debug information stays with the build: a user's folder needs none of it.
    *.debug) continue ;;
    *.so|*.lang) files+=("$name") ;;
    *) if [ -x "$path" ]; then files+=("$name"); fi ;;
  esac
done
for name in "${shipped[@]}"; do [ -f "$bin/$name" ] && files+=("$name"); done
for folder in icons help; do
  [ -d "$bin/$folder" ] || continue
  while IFS= read -r -d '' path; do files+=("${path#"$bin"/}"); done \
    < <(find "$bin/$folder" -type f -print0)
done

# Programs and libraries are installed as a distribution package has them: without their debug
# information (most of the build's size), which stays in the build for the debugger. Only the
# debug sections go, so the players that the albums are made from run as they are built. They
# are stripped into a scratch folder first: the room the installation needs is then known.
strip_tool=$(command -v strip || true)
[ -n "$strip_tool" ] || echo "install.sh: no strip (binutils); the programs are installed with their debug information" >&2
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

scratch=""
began=0
switched=0
finish() {
  local code=$?
  [ -z "$scratch" ] || rm -rf -- "$scratch"
  if [ $code -ne 0 ] && [ $began = 1 ] && [ $switched = 0 ]; then
    # The disk as the failure found it, before the folder this run began (and only that) goes.
    report_room_left >&2
    rm -rf -- "$staging"
    if [ -f "$target/$manifest_name" ]; then
      echo "install.sh: the install stopped; the installation in $target is as it was" >&2
    else
      echo "install.sh: the install stopped; nothing was installed" >&2
    fi
  fi
}
trap finish EXIT

scratch=$(mktemp -d "$temp_dir/${scratch_prefix}XXXXXX")
# Marked and held while this run lives: a run that is killed leaves it to the next install and
# to the uninstaller.
: > "$scratch/$scratch_mark"
exec 8< "$scratch/$scratch_mark"
flock -n 8 || fail "$scratch is held by another run"
declare -A source_of
for name in "${files[@]}"; do
  source_of[$name]="$bin/$name"
  if [ -n "$strip_tool" ] && is_elf "$bin/$name"; then
    mkdir -p "$(dirname "$scratch/$name")"
    "$strip_tool" --strip-debug -p -o "$scratch/$name" "$bin/$name"
    source_of[$name]="$scratch/$name"
  fi
done

# --- Room ----------------------------------------------------------------------------------------------
# The disk that holds the data folder: the nearest folder of its path that exists.
disk_folder=$data_home
while [ ! -d "$disk_folder" ]; do disk_folder=$(dirname "$disk_folder"); done
disk_name() { df -P -- "$disk_folder" | awk 'NR == 2 { print "the disk mounted at " $6 " (" $1 ")" }'; }
megabytes() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1000000 }'; }
report_room_left() {
  local free
  free=$(( $(stat -f -c '%a' -- "$disk_folder") * $(stat -f -c '%S' -- "$disk_folder") ))
  [ "$free" -ge 1048576 ] || echo "install.sh: $(disk_name) is full ($(megabytes "$free") free)"
}

block=$(stat -f -c '%S' -- "$disk_folder")
need_bytes=$(( 16 * block ))  # the manifest, the marks and the folders' own blocks
need_files=16
declare -A folders
for name in "${files[@]}"; do
  size=$(stat -c '%s' -- "${source_of[$name]}")
  need_bytes=$(( need_bytes + (size + block - 1) / block * block ))
  need_files=$(( need_files + 1 ))
  folders[$(dirname "$name")]=1
done
need_bytes=$(( need_bytes + ${#folders[@]} * block ))
need_files=$(( need_files + ${#folders[@]} ))
free_bytes=$(( $(stat -f -c '%a' -- "$disk_folder") * block ))
if [ "$free_bytes" -lt "$need_bytes" ]; then
  fail "not enough room on $(disk_name) for $target: the installation needs $(megabytes "$need_bytes"), $(megabytes "$free_bytes") are free ($(megabytes $(( need_bytes - free_bytes ))) short); nothing was installed"
fi
total_files=$(stat -f -c '%c' -- "$disk_folder")
free_files=$(stat -f -c '%d' -- "$disk_folder")
if [ "$total_files" -gt 0 ] && [ "$free_files" -lt "$need_files" ]; then
  fail "$(disk_name) has room for $free_files more files, the installation needs $need_files; nothing was installed"
fi

# --- The new installation, beside the old ----------------------------------------------------------
began=1
mkdir -- "$staging"
: > "$staging/$stage_mark"
# Held while this run lives: a second run or the uninstaller leaves a folder in use alone.
exec 9< "$staging/$stage_mark"
flock -n 9 || fail "another install.sh is installing into $target"
for name in "${files[@]}"; do
  mkdir -p "$(dirname "$staging/$name")"
  cp -p -- "${source_of[$name]}" "$staging/$name"
done
rm -rf -- "$scratch"
scratch=""
exec 8<&-
printf '%s\n' "${files[@]}" > "$staging/$manifest_name"

# What the programs and the user keep in the program folder comes along: each file as a second
# name of itself where the disk allows, so nothing of theirs is copied or changed.
if [ -f "$target/$manifest_name" ]; then
  declare -A ours
  while IFS= read -r name; do ours[$name]=1; done < "$target/$manifest_name"
  for name in "${files[@]}" "$manifest_name" "$stage_mark" "$replaced_mark"; do ours[$name]=1; done
  while IFS= read -r -d '' path; do
    name=${path#"$target"/}
    [ -z "${ours[$name]:-}" ] || continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
      mkdir -p -- "$staging/$name"
    else
      mkdir -p -- "$(dirname "$staging/$name")"
      ln -- "$path" "$staging/$name" 2>/dev/null || cp -a -- "$path" "$staging/$name"
    fi
  done < <(find "$target" -mindepth 1 -print0)
fi

# --- The switch: the old installation steps aside, the new one takes its name --------------------
if [ -d "$target" ]; then
  : > "$target/$replaced_mark"
  mv -T -- "$target" "$replaced"
fi
mv -T -- "$staging" "$target"
switched=1
rm -f -- "$target/$stage_mark"
rm -rf -- "$replaced"
exec 9<&-

# --- The desktop ----------------------------------------------------------------------------------------
# The installed ZELapp writes the menu entries, the icons and the file types, as at each start,
# and says on its standard error what it could not do.
if QT_QPA_PLATFORM=offscreen "$target/zelapp" --desktop-integration &&
   [ -f "$data_home/applications/mnemora.desktop" ]; then
  echo "Mnemora is installed in $target"
  echo "Start it from the applications menu (Graphics), or run: $target/zelapp"
  echo "Uninstall it with \"Uninstall Mnemora\" in the menu, or run: $target/uninstall"
else
  echo "install.sh: Mnemora is installed in $target, but the desktop does not know all of it (see above):" >&2
  echo "install.sh: its menu entries or file types are missing. Mend the cause, then run install.sh again" >&2
  echo "install.sh: (or start $target/zelapp: each start tries again and tells what is still wrong)." >&2
  exit 1
fi
