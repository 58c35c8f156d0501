#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/configure.sh release
cmake --build --preset release -j "$(nproc)"
ctest --preset release -j "$(nproc)"
