// tree_bench.cpp: filling the toolkit stand-in's tree the way an outline does (sons added last
// to first at their parent's id, each with its USERDATA), 1000 branches of 100 leaves, then
// clearing it with DELNODE0=CHILDREN; deleting a marked chain and counting the children of a
// wide root. Build with optimisation.
#include <benchmark/benchmark.h>

#include "iup.h"

namespace {

struct Bench {
  Ihandle* tree = nullptr;
  Bench() {
    IupOpen(nullptr, nullptr);
    tree = IupTree();
    IupMap(IupDialog(tree));
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void FillAndClear(benchmark::State& state) {
  Ihandle* t = bench().tree;
  int branches = int(state.range(0));
  for (auto _ : state) {
    for (int b = branches - 1; b >= 0; --b) {
      IupSetAttribute(t, "ADDBRANCH0", "branch");
      int id = IupGetInt(t, "LASTADDNODE");
      for (int l = 99; l >= 0; --l) {
        IupSetAttributeId(t, "ADDLEAF", id, "leaf");
        IupSetAttributeId(t, "USERDATA", IupGetInt(t, "LASTADDNODE"), reinterpret_cast<char*>(t));
      }
    }
    IupSetAttribute(t, "DELNODE0", "CHILDREN");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * branches * 101);
}

// A chain of branches below the root, every node marked, removed with DELNODE=MARKED.
void DeleteMarkedChain(benchmark::State& state) {
  Ihandle* t = bench().tree;
  IupSetAttribute(t, "MARKMODE", "MULTIPLE");
  int depth = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    for (int id = 0; id < depth; ++id)
      IupSetAttributeId(t, "ADDBRANCH", id, "n");
    IupSetAttribute(t, "VALUE", "MARKALL");
    IupSetAttribute(t, "MARKED0", "NO");  // the root stays for the next round
    state.ResumeTiming();
    IupSetAttribute(t, "DELNODE0", "MARKED");
  }
  IupSetAttribute(t, "MARKMODE", "SINGLE");
  state.SetItemsProcessed(int64_t(state.iterations()) * depth);
}

// CHILDCOUNT of a root with many leaves.
void ChildCountWide(benchmark::State& state) {
  Ihandle* t = bench().tree;
  int leaves = int(state.range(0));
  for (int l = 0; l < leaves; ++l)
    IupSetAttribute(t, "ADDLEAF0", "leaf");
  for (auto _ : state)
    benchmark::DoNotOptimize(IupGetInt(t, "CHILDCOUNT0"));
  IupSetAttribute(t, "DELNODE0", "CHILDREN");
  state.SetItemsProcessed(int64_t(state.iterations()) * leaves);
}

}  // namespace

BENCHMARK(FillAndClear)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteMarkedChain)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChildCountWide)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IupClose();
  return 0;
}
