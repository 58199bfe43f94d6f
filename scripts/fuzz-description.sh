#!/usr/bin/env bash
# Fuzzes the window description reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded time, from a small valid description and the
# committed corpus:
#   bash scripts/fuzz-description.sh [SECONDS]   (default 60)
# Not part of scripts/test.sh. A finding is written as crash-* (or leak-*) in build-fuzz/ and
# copied into tests/form/corpus/description/, where the description tests replay it: commit it
# with its fix.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

seconds=${1:-60}
dir=build-fuzz
findings=tests/form/corpus/description
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DNANTEN_SANITIZE=ON -DNANTEN_FUZZ=ON
cmake --build "$dir" --target description_fuzzer description_seed

corpus=$dir/description-corpus
mkdir -p "$corpus"
"$dir/tests/form/description_seed" "$corpus/small-description"
status=0
(cd "$dir" && tests/form/description_fuzzer -max_total_time="$seconds" -print_final_stats=1 \
    description-corpus "../$findings") || status=$?

shopt -s nullglob
for finding in "$dir"/crash-* "$dir"/leak-*; do
    if [[ ! -e $findings/$(basename "$finding") ]]; then
        cp "$finding" "$findings/"
        echo "New finding: $findings/$(basename "$finding")"
    fi
done
exit "$status"
