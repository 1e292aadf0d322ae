// editor_bench.cpp: the editor control of the toolkit stand-in on a 50 MB document of one
// million lines. Cases: setting VALUE, reading VALUE, LINEid lookups, LINECOUNT after an
// edit, an insert and a delete in the middle, a thousand edits walking down the text, and a
// grouped undo of them. Each reports bytes of document per second where that means something.
// Build with optimisation: the figures of a debug build say nothing.
#include <benchmark/benchmark.h>

#include <random>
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

struct Bench {
  Ihandle* editor = nullptr;
  std::string document;
  Bench() {
    IupOpen(nullptr, nullptr);
    IupScintillaOpen();
    editor = IupScintilla();
    IupMap(IupDialog(editor));
    for (int i = 0; document.size() < 50u * 1000 * 1000; ++i)
      document += "  Dim As Integer value" + std::to_string(i) + " = 42  ' comment\r\n";
  }
  void reset() {
    IupSetAttribute(editor, "VALUE", document.c_str());
    IupSetAttribute(editor, "UNDO", "CLEAR");
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void SetValue(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state)
    b.reset();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.document.size()));
}

void GetValue(benchmark::State& state) {
  Bench& b = bench();
  b.reset();
  for (auto _ : state)
    benchmark::DoNotOptimize(IupGetAttribute(b.editor, "VALUE"));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.document.size()));
}

void LineLookup(benchmark::State& state) {
  Bench& b = bench();
  b.reset();
  int lines = IupGetInt(b.editor, "LINECOUNT");
  std::mt19937 rng(7);
  for (auto _ : state)
    benchmark::DoNotOptimize(IupGetAttributeId(b.editor, "LINE", int(rng() % unsigned(lines))));
}

void InsertDeleteMiddle(benchmark::State& state) {
  Bench& b = bench();
  b.reset();
  int middle = int(b.document.size() / 2);
  for (auto _ : state) {
    IupSetAttributeId(b.editor, "INSERT", middle, "inserted line\r\n");
    IupSetStrf(b.editor, "DELETERANGE", "%d,%d", middle, 15);
    benchmark::DoNotOptimize(IupGetInt(b.editor, "LINECOUNT"));
  }
}

// A thousand line edits walking down the document, as one undo group, then undone.
void WalkingEditsAndUndo(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
    IupSetAttribute(b.editor, "UNDOACTION", "BEGIN");
    for (int line = 0; line < 1000000; line += 1000) {
      int pos = 0;
      IupTextConvertLinColToPos(b.editor, line, 0, &pos);
      IupSetStrf(b.editor, "DELETERANGE", "%d,%d", pos, 2);
      IupSetAttributeId(b.editor, "INSERT", pos, "\t");
    }
    IupSetAttribute(b.editor, "UNDOACTION", "END");
    IupSetAttribute(b.editor, "UNDO", "YES");
  }
}

}  // namespace

BENCHMARK(SetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(GetValue)->Unit(benchmark::kMillisecond);
BENCHMARK(LineLookup);
BENCHMARK(InsertDeleteMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkingEditsAndUndo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("document", "50 MB, about 1e6 lines with CR LF");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IupClose();
  return 0;
}
