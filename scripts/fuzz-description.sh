#!/usr/bin/env bash
# Fuzzes the window description reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded time, from a small valid description:
#   bash scripts/fuzz-description.sh [SECONDS]   (default 60)
# Not part of scripts/test.sh. Any finding is written as crash-* in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

seconds=${1:-60}
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DNANTEN_SANITIZE=ON -DNANTEN_FUZZ=ON
cmake --build "$dir" --target description_fuzzer description_seed

corpus=$dir/description-corpus
mkdir -p "$corpus"
"$dir/tests/description_seed" "$corpus/small-description"
cd "$dir"
exec tests/description_fuzzer -max_total_time="$seconds" -print_final_stats=1 description-corpus
