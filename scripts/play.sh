#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
# Without the tests, so that the play set of packages is enough to configure.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNANTEN_TESTS=OFF
cmake --build build --target nanten
exec build/app/nanten "$@"
