// Fuzz target over tokenize + parse + destroyTree: any input must give a token list and a tree
// that keep their invariants, and the same tree when its tokens are read a window at a time,
// from a copy of the text or from the text itself taken over.
// Built with libFuzzer by scripts/fuzz-outline.sh, and replayed over the fixtures and the corpus
// by fuzz_replay_main.cpp in every build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "outline_support.h"

using namespace outline;  // the model and its symbols

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TokenList list;
  const Token* first = tokenize(list, text);
  int32_t count = first ? tokenCount(list) : 0;
  std::string fault = checkTokens(first, count, text);
  if (fault.empty()) {
    OutlineParser parser;
    setTokens(parser, first, count);
    OutlineNode* root = parse(parser, "fuzz.bas");
    fault = checkTree(root, text);
    if (fault.empty()) {
      // Read a window at a time, the same tokens give the same tree.
      OutlineParser windowed;
      TokenList windowList;
      setText(windowed, windowList, text);
      OutlineNode* again = parse(windowed, "fuzz.bas");
      if (renderSons(again) != renderSons(root) || again->tail != root->tail)
        fault = "the tree read a window at a time differs";
      destroyTree(again);
      // And so do they when the list takes the bytes over, as fboutline hands them.
      OutlineParser taking;
      TokenList takingList;
      std::string bytes(text);
      if (!setTextTaking(taking, takingList, bytes)) {
        fault = "a taken text lost its tokens";
      } else {
        OutlineNode* taken = parse(taking, "fuzz.bas");
        if (fault.empty() && (renderSons(taken) != renderSons(root) || taken->tail != root->tail))
          fault = "the tree of a taken text differs";
        destroyTree(taken);
      }
    }
    destroyTree(root);
  }
  if (!fault.empty()) {
    std::fprintf(stderr, "outline invariant broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
