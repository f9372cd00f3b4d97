#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (ASan + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh dev
ctest --test-dir build/dev --output-on-failure -j "$(nproc)"
