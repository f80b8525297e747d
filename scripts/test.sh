#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, fuzzes each reader for a
# short fixed time, and runs every test (last, so its summary closes the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBRINLOFT_SANITIZE=ON -DBRINLOFT_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
FUZZ_JOBS="$(nproc)" bash scripts/fuzz.sh
cd build-test
ctest --output-on-failure -j"$(nproc)" --timeout 600
