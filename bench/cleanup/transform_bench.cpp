// transform_bench.cpp: throughput of the clean-up transformations on large texts.
//
// Cases, each on a 50 MB text holding one million occurrences of what the transformation works
// on, reported in MB/s of input (target: at least 300 MB/s each):
//   Squeeze/crlf   runs of four CR LF pairs between lines of text
//   Squeeze/lf     runs of five LF bytes between lines of text
//   RemoveLineBreaks  CR LF and LF line ends
//   StripTrailingBlanks  lines ending in spaces and tabs
//   ReplaceString  a 3-byte pattern replaced by a 5-byte text, repeat on
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "join_text.h"
#include "replace_string.h"
#include "squeeze_text.h"
#include "strip_text.h"

namespace {

constexpr std::size_t kTextBytes = 50u * 1000u * 1000u;
constexpr std::size_t kOccurrences = 1000u * 1000u;

// kOccurrences pieces of `occurrence`, each after a line of letters, filling kTextBytes.
std::string textWith(const std::string& occurrence) {
  std::size_t pieceBytes = kTextBytes / kOccurrences;
  std::string line;
  for (std::size_t at = 0; line.size() + occurrence.size() < pieceBytes; ++at) {
    line += static_cast<char>(at % 7 == 6 ? ' ' : 'a' + at % 26);
  }
  line += occurrence;
  std::string text;
  text.reserve(line.size() * kOccurrences);
  for (std::size_t piece = 0; piece < kOccurrences; ++piece)
    text += line;
  return text;
}

void report(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(text.size()) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

void Squeeze(benchmark::State& state, const char* occurrence) {
  std::string text = textWith(occurrence);
  for (auto _ : state)
    benchmark::DoNotOptimize(cleanup::squeezeEmptyLinesIn(text));
  report(state, text);
}
BENCHMARK_CAPTURE(Squeeze, crlf, "\r\n\r\n\r\n\r\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Squeeze, lf, "\n\n\n\n\n")->Unit(benchmark::kMillisecond);

void RemoveLineBreaks(benchmark::State& state) {
  std::string text = textWith("\r\n") + textWith("\n").substr(0, 1000);
  for (auto _ : state)
    benchmark::DoNotOptimize(cleanup::removeLineBreaksIn(text));
  report(state, text);
}
BENCHMARK(RemoveLineBreaks)->Unit(benchmark::kMillisecond);

void StripTrailingBlanks(benchmark::State& state) {
  std::string text = textWith(" \t \r\n");
  for (auto _ : state)
    benchmark::DoNotOptimize(cleanup::stripTrailingBlanksIn(text));
  report(state, text);
}
BENCHMARK(StripTrailingBlanks)->Unit(benchmark::kMillisecond);

void ReplaceString(benchmark::State& state) {
  std::string text = textWith("<=>");
  for (auto _ : state) {
    benchmark::DoNotOptimize(cleanup::replaceString(text, "<=>", "[---]", 1, 1));
  }
  report(state, text);
}
BENCHMARK(ReplaceString)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#if !defined(__OPTIMIZE__) || !defined(NDEBUG)
  std::fprintf(stderr, "WARNING: built without optimisation or with assertions; figures are low\n");
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("text", "50 MB, 1e6 occurrences");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
