// Throughput of reading and writing Form1's stored description, beside a plain copy of the
// same bytes:
//   build/tests/form/description_benchmark
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/form/stored_description.h"
#include "window/form1_description.h"

namespace {

// Times reading alone; DoNotOptimize keeps the parsed description from being discarded.
void readDescription(benchmark::State& state) {
    const auto bytes = game::form1Description();
    for (auto _ : state) {
        platform::Description description = platform::readDescription(bytes);
        benchmark::DoNotOptimize(description);
    }
    // Each case reports the description's size per iteration, so read, write and copy rates
    // compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void writeDescription(benchmark::State& state) {
    const auto bytes = game::form1Description();
    // Read once, outside the loop, so that only writing is timed.
    const platform::Description description = platform::readDescription(bytes);
    for (auto _ : state) {
        std::vector<std::uint8_t> written =
            platform::writeDescription(description.header, description.form);
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// A plain copy of the same bytes, the floor the other two cases are measured against.
void copyBytes(benchmark::State& state) {
    const auto bytes = game::form1Description();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        // Makes the copied memory count as observed, so the memcpy stays inside the loop.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(readDescription);
BENCHMARK(writeDescription);
BENCHMARK(copyBytes);

}  // namespace

// Supplies main, which runs the three cases registered above.
BENCHMARK_MAIN();
