#!/usr/bin/env bash
# Fuzzes the window description reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded time, from two valid descriptions (a small one, and
# one with pictures as long as the game's faces) and the committed corpus:
#   bash scripts/fuzz-description.sh [SECONDS]   (default 60)
# Not part of scripts/test.sh. A finding is written as crash-*, leak-*, timeout-* or oom-* in
# build-fuzz/ and copied into tests/form/corpus/description/, where the description tests
# replay it: commit it with its fix.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

seconds=${1:-60}
# Inputs up to 64 KiB hold picture records as long as the game's faces (2 to 12 KB) with room
# to grow; inputs as long as the 1.6 MB background run some 300 times slower, and its record
# is read as a face's is.
max_len=65536
# Reading a description takes time in proportion to its length: ten seconds for one input
# of 64 KiB is a hang.
timeout=10
dir=build-fuzz
findings=tests/form/corpus/description
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DNANTEN_SANITIZE=ON -DNANTEN_FUZZ=ON
cmake --build "$dir" --target description_fuzzer description_seed

corpus=$dir/description-corpus
mkdir -p "$corpus"
"$dir/tests/form/description_seed" "$corpus"
status=0
(cd "$dir" && tests/form/description_fuzzer -max_total_time="$seconds" -max_len="$max_len" \
    -timeout="$timeout" -print_final_stats=1 description-corpus "../$findings") || status=$?

shopt -s nullglob
for finding in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*; do
    if [[ ! -e $findings/$(basename "$finding") ]]; then
        cp "$finding" "$findings/"
        echo "New finding: $findings/$(basename "$finding")"
    fi
done
exit "$status"
