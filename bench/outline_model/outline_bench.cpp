// Benchmarks of the outline source model over generated FreeBASIC corpora (see corpus.h):
//   Tokenize/{1,20} MB, LF and CR LF      tokenize alone
//   Parse/{1,20} MB                       parse + destroyTree of a tokenized text
//   TokenizeParse/{1,20} MB, LF and CR LF what the outline does per rebuild
// Throughput is reported as bytes per second of source; the counter peak_per_src_byte is the
// peak heap (token list, texts, tree) above the source text itself, per byte of source.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "corpus.h"
#include "heap_meter.h"
#include "outline_parser.h"

namespace {

const std::string& corpus(int megabytes, bool crlf) {
  static std::map<std::pair<int, bool>, std::string> made;
  auto key = std::make_pair(megabytes, crlf);
  auto found = made.find(key);
  if (found == made.end())
    found = made.emplace(key, generateCorpus(static_cast<size_t>(megabytes) << 20, crlf)).first;
  return found->second;
}

// One full rebuild outside the timed loop, to read its peak heap use.
double peakPerSourceByte(const std::string& text) {
  startHeapMeter();
  {
    TokenList list;
    OutlineParser parser;
    const Token* first = tokenize(list, text);
    setTokens(parser, first, tokenCount(list));
    OutlineNode* root = parse(parser, "bench.bas");
    destroyTree(root);
  }
  return static_cast<double>(stopHeapMeter()) / static_cast<double>(text.size());
}

void Tokenize(benchmark::State& state) {
  const std::string& text = corpus(static_cast<int>(state.range(0)), state.range(1) != 0);
  TokenList list;
  for (auto _ : state)
    benchmark::DoNotOptimize(tokenize(list, text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["tokens"] = tokenCount(list);
}

void Parse(benchmark::State& state) {
  const std::string& text = corpus(static_cast<int>(state.range(0)), false);
  TokenList list;
  const Token* first = tokenize(list, text);
  OutlineParser parser;
  int64_t nodes = 0;
  for (auto _ : state) {
    setTokens(parser, first, tokenCount(list));
    OutlineNode* root = parse(parser, "bench.bas");
    nodes = sonCount(root);
    destroyTree(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["top_level_nodes"] = static_cast<double>(nodes);
}

void TokenizeParse(benchmark::State& state) {
  const std::string& text = corpus(static_cast<int>(state.range(0)), state.range(1) != 0);
  TokenList list;
  OutlineParser parser;
  for (auto _ : state) {
    const Token* first = tokenize(list, text);
    setTokens(parser, first, tokenCount(list));
    destroyTree(parse(parser, "bench.bas"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["peak_per_src_byte"] = peakPerSourceByte(text);
}

BENCHMARK(Tokenize)
    ->ArgsProduct({{1, 20}, {0, 1}})
    ->ArgNames({"MB", "crlf"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Parse)->Arg(1)->Arg(20)->ArgName("MB")->Unit(benchmark::kMillisecond);
BENCHMARK(TokenizeParse)
    ->ArgsProduct({{1, 20}, {0, 1}})
    ->ArgNames({"MB", "crlf"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#ifndef NDEBUG
  std::fputs("WARNING: built with assertions; figures are not representative\n", stderr);
#endif
#if !defined(__OPTIMIZE__)
  std::fputs("WARNING: built without optimisation; figures are not representative\n", stderr);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
