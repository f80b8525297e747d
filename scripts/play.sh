#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window.
# Arguments go to the game binary (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINLOFT_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target brinloft
exec build/brinloft --assets "${BRINLOFT_ASSETS:-assets}" "$@"
