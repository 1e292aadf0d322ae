// outline_rebuild_bench: how long one rebuild of the outline takes, from the editor's text to a
// filled tree view (tokenize, parse, fillTree with titles and images, release of the old tree),
// through the toolkit stand-in.
//
// Cases: a generated program of about 20 MB (types, procedures with long bodies, variables,
// enumerations), and one of 1,000 lines with the same mix. Times in milliseconds; the byte rate
// is reported too. BM_ParseTwentyMegabytes is the tokenize and parse part alone, so that the
// share of the tree view shows.
#include <benchmark/benchmark.h>

#include <string>

#include <iup.h>

#include "outline_panel.h"

using namespace outline;  // the model and its symbols

namespace {

// One unit of the program: about 60 lines, about a dozen outline nodes.
void appendUnit(std::string& out, int n) {
  const std::string id = std::to_string(n);
  out += "type Shape" + id + " extends Base\n";
  out += "  x as single\n  y as single\n  name as zstring ptr\n";
  out += "  declare function area(byval scale as double) as double\n";
  out += "end type\n";
  out += "enum Colour" + id + "\n  Red" + id + "\n  Green" + id + "\n  Blue" + id + "\nend enum\n";
  out += "dim shared table" + id + "(0 to 99) as integer\n";
  out += "function Shape" + id + ".area(byval scale as double) as double\n";
  out += "  dim total as double = 0\n";
  for (int i = 0; i < 20; ++i) {
    out += "  if x > " + std::to_string(i) + " then total += x * scale ' accumulate\n";
  }
  out += "  return total\nend function\n";
  out += "sub render" + id + "(byval s as Shape" + id + " ptr, byref count as long)\n";
  out += "  for i as integer = 0 to 99\n";
  for (int i = 0; i < 20; ++i) {
    out += "    table" + id + "(i) = table" + id + "(i) + count * " + std::to_string(i) + "\n";
  }
  out += "  next\nend sub\n";
}

std::string program(std::size_t bytes) {
  std::string out;
  out.reserve(bytes + 4096);
  for (int n = 0; out.size() < bytes; ++n)
    appendUnit(out, n);
  return out;
}

std::string programOfLines(int lines) {
  std::string out;
  for (int n = 0;; ++n) {
    std::string unit;
    appendUnit(unit, n);
    out += unit;
    int count = 0;
    for (char c : out)
      count += c == '\n';
    if (count >= lines) break;
  }
  // Cut at the requested line.
  std::size_t at = 0;
  for (int i = 0; i < lines; ++i)
    at = out.find('\n', at) + 1;
  out.resize(at);
  return out;
}

struct Toolkit {
  Toolkit() {
    IupOpen(nullptr, nullptr);
    outline::loadOutlinePanel();
    outline::OutlinePanel& panel = outline::outlinePanel();
    panel.treeForeground = "0 0 0";
    panel.treeBackground = "255 255 255";
    panel.lastTitle = "bench.bas";
    dialog = IupDialog(panel.outlineTree);
    IupShow(dialog);
    editor = IupUser();
  }
  Ihandle* dialog = nullptr;
  Ihandle* editor = nullptr;
};

Toolkit& toolkit() {
  static Toolkit instance;
  return instance;
}

void rebuild(benchmark::State& state, const std::string& text) {
  Toolkit& tk = toolkit();
  IupSetAttribute(tk.editor, "VALUE", text.c_str());  // the pointer is kept: text outlives it
  for (auto _ : state) {
    outline::rebuildOutline(tk.editor);
    benchmark::DoNotOptimize(outline::outlinePanel().heldRoot);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["nodes"] = IupGetInt(outline::outlinePanel().outlineTree, "COUNT");
}

void BM_RebuildTwentyMegabytes(benchmark::State& state) {
  static const std::string text = program(20u << 20);
  rebuild(state, text);
}
BENCHMARK(BM_RebuildTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParseTwentyMegabytes(benchmark::State& state) {
  static const std::string text = program(20u << 20);
  TokenList tokens;
  OutlineParser parser;
  for (auto _ : state) {
    setText(parser, tokens, text);
    OutlineNode* root = parse(parser, "bench.bas");
    benchmark::DoNotOptimize(root);
    destroyTree(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebuildThousandLines(benchmark::State& state) {
  static const std::string text = programOfLines(1000);
  rebuild(state, text);
}
BENCHMARK(BM_RebuildThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
