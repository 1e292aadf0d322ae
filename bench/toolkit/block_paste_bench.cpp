// block_paste_bench.cpp: the edit pattern of block paste on the toolkit stand-in's editor
// control, over documents of growing line counts (10,000 to 640,000 lines). Each line is read
// (LINE), its start and the next line's found (IupTextConvertLinColToPos), deleted whole with
// its line end (DELETERANGE) and inserted again with two bytes added at column 4 (INSERT), all
// inside one UNDOACTION group; then the group is undone. Cases:
//   BlockPaste/<lines>       every line of the document once, as one paste
//   BlockPasteUndo/<lines>   the same, then UNDO=YES of the whole group
// The figure to read is the time per line (items per second): near constant when an edit costs
// the same on a short and on a long document. Build with optimisation: the figures of a debug
// build say nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "iup.h"
#include "iup_scintilla.h"

namespace {

#ifndef NDEBUG
const bool kWarned = [] {
  std::fprintf(stderr, "WARNING: built with assertions; the figures are not representative\n");
  return true;
}();
#endif

Ihandle* editor() {
  static Ihandle* sci = [] {
    IupOpen(nullptr, nullptr);
    IupScintillaOpen();
    Ihandle* s = IupScintilla();
    IupMap(IupDialog(s));
    return s;
  }();
  return sci;
}

std::string document(int lines) {
  std::string text;
  text.reserve(size_t(lines) * 28);
  for (int i = 0; i < lines; ++i)
    text += "    Dim x" + std::to_string(i) + " As Integer\r\n";
  return text;
}

int lineStart(Ihandle* sci, int line) {
  int pos = 0;
  IupTextConvertLinColToPos(sci, line, 0, &pos);
  return pos;
}

// One block paste over every line, as the plug-in does it.
void pasteEveryLine(Ihandle* sci) {
  IupSetAttribute(sci, "UNDOACTION", "BEGIN");
  const int lines = IupGetInt(sci, "LINECOUNT");
  for (int line = 0; line < lines; ++line) {
    std::string bytes = IupGetAttributeId(sci, "LINE", line);
    const int start = lineStart(sci, line);
    bytes.insert(bytes.size() < 4 ? bytes.size() : 4, "ab");
    IupSetStrf(sci, "DELETERANGE", "%d,%d", start, int(bytes.size()) - 2);
    IupSetStrAttributeId(sci, "INSERT", start, bytes.c_str());
  }
  IupSetAttribute(sci, "UNDOACTION", "END");
}

// With `undo`, the whole paste is undone again in the timed part.
void BlockPaste(benchmark::State& state, bool undo) {
  Ihandle* sci = editor();
  const std::string text = document(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    IupSetStrAttribute(sci, "VALUE", text.c_str());
    IupSetAttribute(sci, "UNDO", "CLEAR");
    state.ResumeTiming();
    pasteEveryLine(sci);
    if (undo) IupSetAttribute(sci, "UNDO", "YES");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

void Doublings(benchmark::internal::Benchmark* b) {
  for (int lines = 10000; lines <= 640000; lines *= 2)
    b->Arg(lines);
}

BENCHMARK_CAPTURE(BlockPaste, Paste, false)->Apply(Doublings)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlockPaste, PasteThenUndo, true)->Apply(Doublings)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("edit", "per line: LINE, line start, DELETERANGE, INSERT");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IupClose();
  return 0;
}
