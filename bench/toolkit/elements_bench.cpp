// elements_bench.cpp: the toolkit stand-in with many elements or items: a list filled one
// item at a time (after map with APPENDITEM, before map by "COUNT+1"), and a deeply nested
// layout mapped and destroyed. Build with optimisation.
#include <benchmark/benchmark.h>

#include "iup.h"

namespace {

struct Open {
  Open() { IupOpen(nullptr, nullptr); }
};

void open() {
  static Open o;
}

// APPENDITEM on a mapped list, the way a search window fills its results.
void ListAppendMapped(benchmark::State& state) {
  open();
  int items = int(state.range(0));
  for (auto _ : state) {
    Ihandle* list = IupList(nullptr);
    Ihandle* dlg = IupDialog(list);
    IupMap(dlg);
    for (int i = 0; i < items; ++i)
      IupSetStrAttribute(list, "APPENDITEM", "item text");
    benchmark::DoNotOptimize(IupGetInt(list, "COUNT"));
    IupDestroy(dlg);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * items);
}

// Items "1".."n" before map, each at COUNT+1, then mapped.
void ListFillBeforeMap(benchmark::State& state) {
  open();
  int items = int(state.range(0));
  for (auto _ : state) {
    Ihandle* list = IupList(nullptr);
    Ihandle* dlg = IupDialog(list);
    for (int i = 0; i < items; ++i)
      IupSetStrAttributeId(list, "", IupGetInt(list, "COUNT") + 1, "item text");
    IupMap(dlg);
    IupDestroy(dlg);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * items);
}

// A chain of nested boxes in a dialog, mapped and destroyed.
void NestedBoxes(benchmark::State& state) {
  open();
  int depth = int(state.range(0));
  for (auto _ : state) {
    Ihandle* h = IupLabel("x");
    for (int i = 0; i < depth; ++i)
      h = IupVbox(h, nullptr);
    Ihandle* dlg = IupDialog(h);
    IupMap(dlg);
    IupDestroy(dlg);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * depth);
}

}  // namespace

BENCHMARK(ListAppendMapped)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListFillBeforeMap)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(NestedBoxes)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IupClose();
  return 0;
}
