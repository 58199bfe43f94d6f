// What reading and writing a score costs, for short scores and for long typed texts.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/convert.h"

namespace {

void readText(benchmark::State& state, const std::u16string& text) {
    // DoNotOptimize keeps each result, so the conversion cannot be dropped; the captured text is
    // reused unchanged on every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rtcR8ValFromBstr(text));
}

void writeNumber(benchmark::State& state, double value) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::vbaStrR8(value));
}

// Built once before the benchmarks run, so the 100k cases below time only the conversion, not
// building the text.
const std::u16string kJunk(100'000, u'x');

BENCHMARK_CAPTURE(readText, empty, u"");
BENCHMARK_CAPTURE(readText, score, u"14");
BENCHMARK_CAPTURE(readText, fraction, u"2.5");
BENCHMARK_CAPTURE(readText, exact_limit, u"9007199254740992");
BENCHMARK_CAPTURE(readText, fullwidth, u"\u3000１２");
BENCHMARK_CAPTURE(readText, number_then_100k_junk, u"5" + kJunk);
BENCHMARK_CAPTURE(readText, junk_100k, kJunk);
// One valid number 100,003 characters long, to set against the junk of similar length in the case
// above.
BENCHMARK_CAPTURE(readText, number_of_100k_digits, u"0." + std::u16string(100'000, u'0') + u"1");

BENCHMARK_CAPTURE(writeNumber, score, 15.0);
BENCHMARK_CAPTURE(writeNumber, fraction, 3.5);
BENCHMARK_CAPTURE(writeNumber, exact_limit, 9007199254740992.0);
BENCHMARK_CAPTURE(writeNumber, largest, 1.7976931348623157e308);

}  // namespace

BENCHMARK_MAIN();
