#!/usr/bin/env bash
# Sets up what is missing, builds with warnings as errors and runs every test twice: in a plain
# build, then in a build with AddressSanitizer and UndefinedBehaviorSanitizer. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

jobs=$(nproc)
run() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DNANTEN_WERROR=ON -DNANTEN_TESTS=ON "$@"
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300
}

run build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNANTEN_SANITIZE=ON
