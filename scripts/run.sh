#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts ZELapp.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/bin/zelapp ]; then
  exec build/bin/zelapp "$@"
fi
echo "This build holds the libraries and tests below; the ZELapp program is not part of it yet."
ls build/bin build/tests/*/test_* 2>/dev/null
