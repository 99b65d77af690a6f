#!/usr/bin/env bash
# Installs Mnemora for the current user, no root needed: every program, libzelctrl.so,
# libqividle.so, the shipped data and the icons go into the program folder
# $XDG_DATA_HOME/mnemora/ (by default ~/.local/share/mnemora/), with the install manifest that
# marks the folder as an installation. Installing again over it updates it in place.
#
# The first start of the installed ZELapp adds the rest of the desktop integration: the desktop
# launcher, the file types, their icons and the file-manager actions.
#
#   bash scripts/install.sh            # installs what is missing, builds, installs
#   bash scripts/install.sh --no-build # installs the programs already built
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${MNEMORA_BUILD_DIR:-$source_dir/build}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
target="$data_home/mnemora"
manifest_name=install-manifest.txt

if [ "${1:-}" != "--no-build" ]; then
  bash "$source_dir/scripts/setup.sh"
  MNEMORA_BUILD_DIR="$build_dir" bash "$source_dir/scripts/build.sh" -- suite
fi
bin="$build_dir/bin"
[ -x "$bin/zelapp" ] || { echo "install.sh: no built ZELapp in $bin" >&2; exit 1; }

# Never mix the programs into a folder that is not ours.
if [ -e "$target" ] && [ ! -f "$target/$manifest_name" ] && [ -n "$(ls -A "$target")" ]; then
  echo "install.sh: $target exists and is not a Mnemora installation; nothing installed" >&2
  exit 1
fi
mkdir -p "$target"

# What a program folder ships: the programs and libraries, the data the build made, the icons
# and the help. Working files a development run left in the build's folder stay behind.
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
# information (some 150 MB of the build's 200), which stays in the build for the debugger. Only
# the debug sections go, so the players that the albums are made from run as they are built.
strip_tool=$(command -v strip || true)
[ -n "$strip_tool" ] || echo "install.sh: no strip (binutils); the programs are installed with their debug information" >&2
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

# Each file takes its place only once it is complete, so a running program keeps its old copy.
for name in "${files[@]}"; do
  mkdir -p "$(dirname "$target/$name")"
  if [ -n "$strip_tool" ] && is_elf "$bin/$name"; then
    "$strip_tool" --strip-debug -p -o "$target/$name.installing" "$bin/$name"
  else
    cp -p "$bin/$name" "$target/$name.installing"
  fi
  mv -f "$target/$name.installing" "$target/$name"
done
printf '%s\n' "${files[@]}" > "$target/$manifest_name.installing"
mv -f "$target/$manifest_name.installing" "$target/$manifest_name"

# The menu entry, so the program can be found at once; ZELapp's first start rewrites it and adds
# the rest.
apps="$data_home/applications"
mkdir -p "$apps"
quoted=${target//\\/\\\\\\\\}
quoted=${quoted//\"/\\\\\"}
cat > "$apps/mnemora.desktop" <<ENTRY
[Desktop Entry]
Version=1.0
Type=Application
Name=Mnemora
Exec="$quoted/zelapp" login
Path=$target/
Terminal=false
Categories=Graphics;Photography;
Icon=mnemora
ENTRY
chmod 755 "$apps/mnemora.desktop"

echo "Mnemora is installed in $target"
echo "Start it from the applications menu (Graphics), or run: $target/zelapp"
echo "Uninstall it with \"Uninstall Mnemora\" in the menu, or run: $target/uninstall"
