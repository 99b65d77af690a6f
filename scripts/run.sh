#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts ZELapp from the build's program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -- suite
exec build/bin/zelapp "$@"
