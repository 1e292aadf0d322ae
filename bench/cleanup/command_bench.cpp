// command_bench.cpp: the whole clean-up command through the toolkit stand-in's editor control.
//
// Cases, each on a 50 MB document with one million occurrences and nothing selected (so the
// command selects and replaces the whole document as one undo step): squeeze blank lines, remove
// line breaks, strip trailing blanks. Reported in MB/s of document; target: under a second each.
// Loading the document and clearing the undo history run outside the timing.
#include <benchmark/benchmark.h>
#include <iup.h>
#include <iup_scintilla.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame.h"
#include "join_text.h"
#include "run_on_selection.h"
#include "squeeze_text.h"
#include "strip_text.h"

namespace {

constexpr std::size_t kLines = 1000u * 1000u;

// One host window with one open document; the record is the frame's hostRecord.
struct BenchHost {
  BenchHost() : bytes(frame::kHostRecordSize, 0) {
    IupOpen(nullptr, nullptr);
    IupScintillaOpen();
    editor = IupScintilla();
    tabs = IupTabs(IupVbox(nullptr), editor, nullptr);
    dialog = IupDialog(tabs);
    IupMap(dialog);
    auto* record = reinterpret_cast<frame::HostRecord*>(bytes.data());
    frame::setHostHandle(record, frame::HostField::documentTabs, tabs);
    frame::setEditorSlot(record, 1, editor);
    IupSetInt(tabs, "VALUEPOS", 1);
    frame::hostRecord = record;
  }
  ~BenchHost() { IupClose(); }
  std::vector<unsigned char> bytes;
  Ihandle* editor = nullptr;
  Ihandle* tabs = nullptr;
  Ihandle* dialog = nullptr;
};

BenchHost& host() {
  static BenchHost instance;
  return instance;
}

// kLines lines of 45 letters and spaces, each followed by `lineEnd`: about 50 MB.
std::string documentWith(const std::string& lineEnd) {
  std::string line = "    Dim As Integer counter = counter + 1  ";
  while (line.size() + lineEnd.size() < 50)
    line += 'x';
  line += lineEnd;
  std::string text;
  text.reserve(line.size() * kLines);
  for (std::size_t index = 0; index < kLines; ++index)
    text += line;
  return text;
}

void Command(benchmark::State& state, cleanup::Transformation transformation, const char* lineEnd) {
  BenchHost& bench = host();
  std::string document = documentWith(lineEnd);
  for (auto _ : state) {
    state.PauseTiming();
    IupSetAttribute(bench.editor, "VALUE", document.c_str());
    IupSetAttribute(bench.editor, "UNDO", "CLEAR");  // any value but YES and ALL empties it
    state.ResumeTiming();
    if (frame::documentsOpen()) cleanup::runOnSelection(transformation);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK_CAPTURE(Command, squeeze, cleanup::squeezeEmptyLinesIn, "\r\n\r\n\r\n\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, join, cleanup::removeLineBreaksIn, "\r\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, strip, cleanup::stripTrailingBlanksIn, " \t \r\n")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#if !defined(__OPTIMIZE__) || !defined(NDEBUG)
  std::fprintf(stderr, "WARNING: built without optimisation or with assertions; figures are low\n");
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("document", "50 MB, 1e6 lines, nothing selected");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
