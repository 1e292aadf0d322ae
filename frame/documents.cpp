// documents.cpp: documentsOpen and the bounded active-editor lookup shared by every command.
#include "documents.h"

#include <cmath>
#include <cstdlib>

#include "host_fields.h"

namespace frame {

bool documentsOpen() {
  Ihandle* tabs = documentTabs();
  return tabs != nullptr && IupGetChildCount(tabs) >= 2;
}

Ihandle* activeEditor() {
  Ihandle* tabs = documentTabs();
  if (tabs == nullptr) return nullptr;
  const char* text = IupGetAttribute(tabs, "VALUEPOS");
  if (text == nullptr) return nullptr;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text || !std::isfinite(value)) return nullptr;
  value = std::round(value);
  // Position 0 is the start page; anything past the last tab or the array is no document.
  int tabCount = IupGetChildCount(tabs);
  if (value < 1 || value > tabCount - 1 || value >= static_cast<double>(kHostEditorSlots)) {
    return nullptr;
  }
  return editor(static_cast<int>(value));
}

}  // namespace frame
