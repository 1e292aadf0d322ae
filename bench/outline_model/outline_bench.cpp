// Benchmarks of the outline source model over generated FreeBASIC corpora (see corpus.h):
//   Tokenize/{1,20} MB, LF and CR LF      tokenize alone
//   Parse/{1,20} MB                       parse + destroyTree of a tokenized text
//   TokenizeParse/{1,20} MB, LF and CR LF what the outline does per rebuild: the tokens made a
//                                         window at a time while the parser reads them
//   RealisticFile, RealisticProject       the same over the realistic corpus
//   RealCode                              the same over the .bas and .bi files below the folder
//                                         that OUTLINE_BENCH_SOURCES names (run only then);
//   RealCodeParse                         parse + destroyTree alone over the same files, each
//                                         tokenized once beforehand (the parser's share)
//   RealCodeMemchr                        a memchr pass for line ends over the same bytes, the
//                                         floor of any reader of them
//   WordLookup/plain:{0,1,2}              the word-table lookup against two plain forms
//   PrintText, PrintJson                  the tree writers alone (text form, --json form), each
//                                         tree written right after its parse, over the
//                                         realistic project, and RealCodeText, RealCodeJson over
//                                         the real code; throughput is bytes written per second
// Throughput is reported as bytes per second of source; the counter peak_per_src_byte is the
// peak heap (token list, texts, tree) above the source text itself, per byte of source.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corpus.h"
#include "file_read.h"
#include "heap_meter.h"
#include "outline_parser.h"
#include "source_walk.h"
#include "tree_print.h"
#include "word_lookup.h"

using namespace outline;  // the model and its symbols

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
    setText(parser, list, text);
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
    setText(parser, list, text);
    destroyTree(parse(parser, "bench.bas"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["peak_per_src_byte"] = peakPerSourceByte(text);
}

// The realistic corpus: one file of 20 MB, and a project of 6,000 files (about 25 MB) read
// as fboutline reads them, one list for all files and a fresh parser for each.
const std::string& realisticFile() {
  static const std::string text = generateRealisticFile(size_t{20} << 20, 1);
  return text;
}

const std::vector<std::string>& realisticProject() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> made;
    std::vector<size_t> sizes = realisticFileSizes(6000, 7);
    for (size_t i = 0; i < sizes.size(); i++)
      made.push_back(generateRealisticFile(sizes[i], static_cast<uint32_t>(i + 1)));
    return made;
  }();
  return files;
}

void RealisticFile(benchmark::State& state) {
  const std::string& text = realisticFile();
  TokenList list;
  OutlineParser parser;
  for (auto _ : state) {
    setText(parser, list, text);
    destroyTree(parse(parser, "bench.bas"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["peak_per_src_byte"] = peakPerSourceByte(text);
}

// Tokenizes and parses each file with a parser of its own, as fboutline does per file.
void parseFiles(benchmark::State& state, const std::vector<std::string>& files) {
  size_t bytes = 0;
  for (const std::string& file : files)
    bytes += file.size();
  TokenList list;
  for (auto _ : state) {
    for (const std::string& file : files) {
      OutlineParser parser;
      setText(parser, list, file);
      destroyTree(parse(parser, "bench.bas"));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void RealisticProject(benchmark::State& state) {
  parseFiles(state, realisticProject());
}

// The sources of a folder of real code, in the order fboutline -R takes them, read once.
const std::vector<std::string>& realCode() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> read;
    const char* folder = std::getenv("OUTLINE_BENCH_SOURCES");
    if (folder == nullptr || *folder == '\0') return read;
    for (const SourceJob& job : collectSources({folder}, true)) {
      std::string bytes;
      if (job.walkError.empty() &&
          files::readWholeFile(files::platformFileSystem(), job.path, bytes).ok())
        read.push_back(std::move(bytes));
    }
    return read;
  }();
  return files;
}

void RealCode(benchmark::State& state) {
  parseFiles(state, realCode());
  state.counters["files"] = static_cast<double>(realCode().size());
}

void RealCodeParse(benchmark::State& state) {
  const std::vector<std::string>& files = realCode();
  std::vector<std::unique_ptr<TokenList>> lists;
  size_t bytes = 0;
  int64_t tokens = 0;
  for (const std::string& file : files) {
    bytes += file.size();
    lists.push_back(std::make_unique<TokenList>());
    tokenize(*lists.back(), file);
    tokens += tokenCount(*lists.back());
  }
  for (auto _ : state) {
    for (const std::unique_ptr<TokenList>& list : lists) {
      OutlineParser parser;
      setTokens(parser, list->tokens.get(), tokenCount(*list));
      destroyTree(parse(parser, "bench.bas"));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["tokens"] = static_cast<double>(tokens);
}

void RealCodeMemchr(benchmark::State& state) {
  const std::vector<std::string>& files = realCode();
  size_t bytes = 0;
  for (const std::string& file : files)
    bytes += file.size();
  for (auto _ : state) {
    size_t lines = 0;
    for (const std::string& file : files) {
      const char* at = file.data();
      const char* end = at + file.size();
      while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr) {
        lines++;
        at++;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The words the scanner looks up in the word table, as they occur in the realistic project:
// every keyword, identifier and number token. Argument 0 is the tokenizer's own lookup,
// 1 a binary search in the sorted table, 2 a compare with each word of the same length.
void WordLookup(benchmark::State& state) {
  static const std::vector<std::string_view> words = [] {
    static TokenList list;  // the texts stay valid for the whole run
    static std::string all;
    for (const std::string& file : realisticProject())
      all += file + "\n";
    std::vector<std::string_view> made;
    const Token* first = tokenize(list, all);
    for (int32_t i = 0; first != nullptr && i < tokenCount(list); i++) {
      const Token& t = first[i];
      if (t.kind != TokenKind::EndOfLine && t.kind != TokenKind::StringLiteral &&
          (t.kind >= TokenKind::Identifier || t.text().size() > 1))
        made.push_back(t.text());
    }
    for (std::string_view word : made) {
      int32_t code = classifyWord(word);
      if (classifyWordSorted(word) != code || classifyWordByLength(word) != code) {
        std::fprintf(stderr, "the lookups disagree on \"%.*s\"\n", static_cast<int>(word.size()),
                     word.data());
        std::abort();
      }
    }
    return made;
  }();
  auto lookup = state.range(0) == 0   ? classifyWord
                : state.range(0) == 1 ? classifyWordSorted
                                      : classifyWordByLength;
  int64_t found = 0;
  for (auto _ : state) {
    for (std::string_view word : words)
      found += lookup(word) >= 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
  state.counters["words"] = static_cast<double>(words.size());
  state.counters["table_words"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Writes the tree of each file as fboutline does on one thread: right after its parse, into a
// string kept from file to file. Only the writing is timed (the tree is as fresh in the caches
// as the tool finds it).
void printTrees(benchmark::State& state, const std::vector<std::string>& files, bool json) {
  std::string out;
  TokenList list;
  size_t written = 0;
  for (auto _ : state) {
    written = 0;
    std::chrono::steady_clock::duration spent{};
    for (const std::string& file : files) {
      OutlineParser parser;
      setText(parser, list, file);
      OutlineNode* root = parse(parser, "bench.bas");
      const auto start = std::chrono::steady_clock::now();
      out.clear();
      if (json) {
        appendTreeJson(out, root);
      } else {
        appendTreeText(out, root);
      }
      benchmark::DoNotOptimize(out.data());
      spent += std::chrono::steady_clock::now() - start;
      written += out.size();
      destroyTree(root);
    }
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
  state.counters["files"] = static_cast<double>(files.size());
}

void PrintText(benchmark::State& state) {
  printTrees(state, realisticProject(), false);
}

void PrintJson(benchmark::State& state) {
  printTrees(state, realisticProject(), true);
}

void RealCodeText(benchmark::State& state) {
  printTrees(state, realCode(), false);
}

void RealCodeJson(benchmark::State& state) {
  printTrees(state, realCode(), true);
}

BENCHMARK(WordLookup)->DenseRange(0, 2)->ArgName("plain")->Unit(benchmark::kMillisecond);
BENCHMARK(RealisticFile)->Unit(benchmark::kMillisecond);
BENCHMARK(RealisticProject)->Unit(benchmark::kMillisecond);
BENCHMARK(Tokenize)
    ->ArgsProduct({{1, 20}, {0, 1}})
    ->ArgNames({"MB", "crlf"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Parse)->Arg(1)->Arg(20)->ArgName("MB")->Unit(benchmark::kMillisecond);
BENCHMARK(TokenizeParse)
    ->ArgsProduct({{1, 20}, {0, 1}})
    ->ArgNames({"MB", "crlf"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PrintText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrintJson)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#ifndef NDEBUG
  std::fputs("WARNING: built with assertions; figures are not representative\n", stderr);
#endif
#if !defined(__OPTIMIZE__)
  std::fputs("WARNING: built without optimisation; figures are not representative\n", stderr);
#endif
  benchmark::Initialize(&argc, argv);
  if (!realCode().empty()) {
    benchmark::RegisterBenchmark("RealCode", RealCode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RealCodeParse", RealCodeParse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RealCodeMemchr", RealCodeMemchr)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RealCodeText", RealCodeText)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RealCodeJson", RealCodeJson)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
