// element_shape.h: a dialog's layout as one line of text, to compare with what a test expects:
// class names, the attributes that matter for each class, children in brackets.
//
//   shapeOf(dialog, {{"label", {"TITLE"}}, {"button", {"TITLE", "MINSIZE"}}})
//   // "dialog [vbox [label TITLE=Text:, button TITLE=OK MINSIZE=60x0]]"
#ifndef TESTS_SUPPORT_ELEMENT_SHAPE_H
#define TESTS_SUPPORT_ELEMENT_SHAPE_H

#include <string>
#include <string_view>
#include <vector>

#include <iup.h>

// The attributes printed for the elements of one class, in this order, where set.
struct ShapeAttributes {
  std::string_view className;
  std::vector<const char*> names;
};

// Whether a value of "0" or "0x0" (the spacing a box has by default) is printed.
enum class ZeroValues { shown, leftOut };

// The element tree below and including `element` (see the top of this file).
inline std::string shapeOf(Ihandle* element, const std::vector<ShapeAttributes>& shown,
                           ZeroValues zeros = ZeroValues::shown) {
  const char* className = IupGetClassName(element);
  std::string out = className != nullptr ? className : "";
  for (const ShapeAttributes& row : shown) {
    if (row.className != out) continue;
    for (const char* name : row.names) {
      const char* value = IupGetAttribute(element, name);
      if (value == nullptr) continue;
      if (zeros == ZeroValues::leftOut &&
          (std::string_view(value) == "0" || std::string_view(value) == "0x0")) {
        continue;
      }
      out += std::string(" ") + name + "=" + value;
    }
  }
  if (IupGetChildCount(element) > 0) {
    out += " [";
    for (int i = 0; i < IupGetChildCount(element); ++i) {
      out += (i > 0 ? ", " : "") + shapeOf(IupGetChild(element, i), shown, zeros);
    }
    out += "]";
  }
  return out;
}

#endif  // TESTS_SUPPORT_ELEMENT_SHAPE_H
