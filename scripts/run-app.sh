#!/usr/bin/env bash
# Installs the dependencies, builds the app and runs it headless on the sample resources.
# Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."

"scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCHARACLOCK_WERROR=ON
cmake --build build -j "$(nproc)" --target characlock
./build/app/characlock "$@"
