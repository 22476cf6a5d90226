// Micro-benchmarks of the codecs and formats that every record and every
// printed number goes through, so that a regression in one of them shows.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_pictures.h"
#include "console/value_parse.h"
#include "storage/mbf.h"

namespace {

// Amounts as a book holds them: cents from a few dollars to a few thousand,
// with some negatives and a few large balances.
std::vector<double> Amounts() {
  std::vector<double> values;
  uint64_t state = 12345;
  for (int i = 0; i < 1024; ++i) {
    // The seed is fixed and unsigned arithmetic wraps modulo 2^64, so every run measures the same
    // sequence of amounts.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat with short periods, so the top 31 are used. The
    // remainder is 0 to 499999 cents, which gives 0.00 to 4999.99.
    const auto cents = static_cast<int64_t>((state >> 33) % 500000);
    double value = static_cast<double>(cents) / 100.0;
    if (i % 7 == 0) value = -value;
    // Applied after the sign, so entries 0 and 217, multiples of both 7 and 31, are scaled
    // negatives. Magnitudes stay below 5,000,000.
    if (i % 31 == 0) value *= 1000;
    values.push_back(value);
  }
  return values;
}

const std::vector<double>& SampleAmounts() {
  // Built once, on the first call, and then shared. Callers fetch it before their timed loop,
  // which keeps the generation out of the figures.
  static const std::vector<double> values = Amounts();
  return values;
}

void BM_EncodeMbfDouble(benchmark::State& state) {
  const auto& values = SampleAmounts();
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division: 1023 is followed by 0. It relies on Amounts()
    // giving exactly 1024 values, a power of two. DoNotOptimize keeps the otherwise unused result
    // from being dropped.
    benchmark::DoNotOptimize(tb::EncodeMbfDouble(values[i++ & 1023]));
  }
}
BENCHMARK(BM_EncodeMbfDouble);

void BM_DecodeMbfDouble(benchmark::State& state) {
  std::vector<std::array<uint8_t, 8>> encoded;
  // Encoded ahead of the loop, so that only decoding is timed.
  for (double value : SampleAmounts()) encoded.push_back(tb::EncodeMbfDouble(value));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tb::DecodeMbfDouble(encoded[i++ & 1023]));
  }
}
BENCHMARK(BM_DecodeMbfDouble);

void BM_EncodeMbfSingle(benchmark::State& state) {
  const auto& values = SampleAmounts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tb::EncodeMbfSingle(values[i++ & 1023]));
  }
}
BENCHMARK(BM_EncodeMbfSingle);

void BM_DecodeMbfSingle(benchmark::State& state) {
  std::vector<std::array<uint8_t, 4>> encoded;
  for (double value : SampleAmounts()) encoded.push_back(tb::EncodeMbfSingle(value));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tb::DecodeMbfSingle(encoded[i++ & 1023]));
  }
}
BENCHMARK(BM_DecodeMbfSingle);

// Every picture the programs use.
constexpr std::array<std::string_view, 9> kPictures{"$$#######.##",  "$$######.##",    "**$#######.##",
                                                    "$$#######,.##", "$$########,.##", "$$#####.##",
                                                    "#####",         "####",           "###"};

void BM_FormatPicture(benchmark::State& state) {
  const std::string_view picture = kPictures[static_cast<size_t>(state.range(0))];
  // Reports show the picture itself beside the index.
  state.SetLabel(std::string(picture));
  const auto& values = SampleAmounts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tb::FormatPicture(picture, values[i++ & 1023]));
  }
}
// DenseRange includes both ends, hence the minus one: nine pictures give arguments 0 to 8, each a
// valid index.
BENCHMARK(BM_FormatPicture)->DenseRange(0, static_cast<int>(kPictures.size()) - 1);

void BM_FormatNumberInt(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    // Runs through -100 to 923, so both signs and one to three digits occur.
    benchmark::DoNotOptimize(tb::FormatNumber((i++ & 1023) - 100));
  }
}
BENCHMARK(BM_FormatNumberInt);

void BM_FormatNumberSingle(benchmark::State& state) {
  const auto& values = SampleAmounts();
  size_t i = 0;
  for (auto _ : state) {
    // The cast makes the argument a float; without it this would time the same call as the double
    // benchmark.
    benchmark::DoNotOptimize(tb::FormatNumber(static_cast<float>(values[i++ & 1023])));
  }
}
BENCHMARK(BM_FormatNumberSingle);

void BM_FormatNumberDouble(benchmark::State& state) {
  const auto& values = SampleAmounts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tb::FormatNumber(values[i++ & 1023]));
  }
}
BENCHMARK(BM_FormatNumberDouble);

// What users type into fields: amounts, record numbers, stray characters.
void BM_ParseEnteredValue(benchmark::State& state) {
  constexpr std::array<std::string_view, 8> kTyped{"1234.56", "12",   "-250.00",     "0.05",
                                                   "1,234.5", "3..2", "99999999.99", "  7 "};
  size_t i = 0;
  for (auto _ : state) {
    // The mask 7 fits exactly eight inputs and must change with their number. The figure is an
    // average over the whole mix.
    benchmark::DoNotOptimize(tb::ParseEnteredValue(kTyped[i++ & 7]));
  }
}
BENCHMARK(BM_ParseEnteredValue);

}  // namespace

BENCHMARK_MAIN();
