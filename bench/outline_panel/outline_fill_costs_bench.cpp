// outline_fill_costs_bench: what the outline's tree view costs the real toolkits, as the toolkit
// stand-in counts it (IupDriverTreeCosts in toolkit/driver/iup_driver.h), for documents of 0.25,
// 1 and 5 MB shaped as large real ones (tests/support/outline_documents.h).
//
// Cases, each on a shown window, per document size in KB:
//   BM_Press       the rebuild of a press: tokenize, parse, fill the view a level at a time;
//   BM_OpenGroup   opening the middle row under the root (a group of up to 1,000 rows);
//   BM_SearchPick  the search for the last unit's Green<n> and the pick that fills its group and
//                  branch and opens them;
//   BM_Refresh     a press while the view is filled and one group is open;
//   BM_WholeFill   for comparison, the same tree added whole, every branch open, row by row.
// Counters: cache_steps (entries of IUP's array of rows scanned or moved, both drivers),
// sibling_steps (siblings GTK walks to find rows' paths), redraws (Windows, redraw on),
// shown_rows and shown_row_steps (the rows GTK's view then validates, and the siblings it walks
// for them), rows (the outline's rows), and each count per outline row ("/row"). The times are
// the stand-in's, not a real toolkit's.
#include <benchmark/benchmark.h>

#include <string>

#include <iup.h>
#include <iup_driver.h>

#include "outline_documents.h"
#include "outline_panel.h"
#include "shown_outline_panel.h"

namespace {

// Opened once for the whole run.
marlpad::testing::ShownOutlinePanel& toolkit() {
  static marlpad::testing::ShownOutlinePanel shown;
  static const bool opened = (shown.open("bench.bas"), true);
  (void)opened;
  return shown;
}

// The document of a size, loaded into the editor; its unit count.
int load(std::size_t kilobytes) {
  static std::string text;
  static std::size_t loaded = 0;
  static int units = 0;
  if (loaded != kilobytes) {
    text = marlpad::testing::outlineDocument(kilobytes << 10, &units);
    loaded = kilobytes;
  }
  IupSetAttribute(toolkit().editor, "VALUE", text.c_str());
  return units;
}

void report(benchmark::State& state, const IupDriverTreeCosts& c, int units) {
  const double rows = double(units) * marlpad::testing::kOutlineUnitRows;
  auto both = [&](const char* name, long long value) {
    state.counters[name] = double(value);
    state.counters[std::string(name) + "/row"] = double(value) / rows;
  };
  both("cache_steps", c.cacheSteps);
  both("sibling_steps", c.siblingSteps);
  both("redraws", c.redraws);
  both("shown_rows", c.shownRows);
  both("shown_row_steps", c.shownRowSteps);
  state.counters["rows"] = rows;
}

// Runs `prepare` untimed, then `step` timed, and reports the counts of the last step.
template <class Prepare, class Step>
void run(benchmark::State& state, Prepare prepare, Step step) {
  const int units = load(std::size_t(state.range(0)));
  IupDriverTreeCosts costs{};
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    IupDriverTreeResetCosts(outline::outlinePanel().outlineTree);
    state.ResumeTiming();
    step(units);
    state.PauseTiming();
    IupDriverTreeGetCosts(outline::outlinePanel().outlineTree, &costs);
    state.ResumeTiming();
  }
  report(state, costs, units);
}

void openMiddle() {
  Ihandle* tree = outline::outlinePanel().outlineTree;
  IupDriverTreeToggle(tree, IupGetInt(tree, "COUNT") / 2 | 1);
}

void BM_Press(benchmark::State& state) {
  run(
      state, [] {}, [](int) { outline::rebuildOutline(toolkit().editor); });
}

void BM_OpenGroup(benchmark::State& state) {
  run(
      state, [] { outline::rebuildOutline(toolkit().editor); }, [](int) { openMiddle(); });
}

void BM_SearchPick(benchmark::State& state) {
  run(
      state, [] { outline::rebuildOutline(toolkit().editor); },
      [](int units) {
        IupSetStrAttribute(toolkit().list, "VALUE", ("Green" + std::to_string(units - 1)).c_str());
        outline::searchDropdown(toolkit().list, 1);
      });
}

void BM_Refresh(benchmark::State& state) {
  run(
      state,
      [] {
        outline::rebuildOutline(toolkit().editor);
        openMiddle();
      },
      [](int) { outline::rebuildOutline(toolkit().editor); });
}

void BM_WholeFill(benchmark::State& state) {
  run(
      state,
      [] {
        outline::rebuildOutline(toolkit().editor);
        Ihandle* tree = outline::outlinePanel().outlineTree;
        IupSetAttribute(tree, "DELNODE", "ALL");
        IupSetAttribute(tree, "ADDBRANCH-1", "bench.bas");
        IupSetAttribute(tree, "ADDEXPANDED", "YES");
      },
      [](int) {
        const outline::OutlineNode* root = outline::outlinePanel().heldRoot;
        for (int i = outline::sonCount(root) - 1; i >= 0; --i)
          outline::addNode(outline::sonAt(root, i), 0);
      });
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(256)->Arg(1024)->Arg(5120)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Press)->Apply(sizes);
BENCHMARK(BM_OpenGroup)->Apply(sizes);
BENCHMARK(BM_SearchPick)->Apply(sizes);
BENCHMARK(BM_Refresh)->Apply(sizes);
BENCHMARK(BM_WholeFill)->Apply(sizes)->Iterations(1);

}  // namespace
