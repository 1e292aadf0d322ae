// hardcopy_settings.cpp: the settings table and the stored-text to editor-value rules.
#include "hardcopy_settings.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

#include "text_rules.h"

namespace hardcopy {
namespace {

// The order of each choice table is part of the stored format: settings hold the position counted
// from 1, so "2" means INCH here. Reordering entries would change what saved settings mean.
constexpr PrintChoice kUnitChoices[] = {
    {"plug_hardcopypix", "PIXELS"},
    {"plug_hardcopyinch", "INCH"},
    {"plug_hardcopycm", "CM"},
};
constexpr PrintChoice kWrapChoices[] = {
    {"plug_hardcopynone", "NONE"},
    {"plug_hardcopyword", "WORD"},
};
constexpr PrintChoice kColourChoices[] = {
    {"plug_hardcopynorm", "NORMAL"},
    {"plug_hardcopyinv", "INVERTLIGHT"},
    {"plug_hardcopyblwi", "BLACKONWHITE"},
    {"plug_hardcopycolw", "COLORONWHITE"},
};

// The leading integer of a text (blanks and a sign allowed) clamped to the magnification range;
// 0 when the text holds no digits there.
int magnificationOf(std::string_view text) {
  const std::size_t start = std::min(text.find_first_not_of(" \t"), text.size());
  return static_cast<int>(
      textrules::leadingInteger(text.substr(start), kMagnificationMin, kMagnificationMax).value_or(0));
}

// A decimal number of 0 or more as IupGetDouble would read all of it: digits with at most one
// dot and at least one digit; nullopt for anything else.
std::optional<double> marginNumber(std::string_view text) {
  bool digit = false;
  bool dot = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

// Millimetres of paper in the unit of the unit list's text.
double paperInUnit(double millimetres, std::string_view unit) {
  const double inches = millimetres / 25.4;
  if (unit == "1") return inches * kPixelsPerInch;
  if (unit == "3") return millimetres / 10.0;
  return inches;
}

}  // namespace

std::optional<MarginFault> checkMargins(const std::array<std::string, 4>& margins,
                                        std::string_view unit) {
  std::array<double, 4> values{};
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> value = marginNumber(margins[i]);
    if (!value) return MarginFault{MarginFault::Kind::notANumber, i};
    values[i] = *value;
  }
  // At least a quarter left: the two margins together take at most three quarters.
  if (values[0] + values[1] > 0.75 * paperInUnit(kPaperWidthMm, unit)) {
    return MarginFault{MarginFault::Kind::tooWide, 0, 1};
  }
  if (values[2] + values[3] > 0.75 * paperInUnit(kPaperHeightMm, unit)) {
    return MarginFault{MarginFault::Kind::tooHigh, 2, 3};
  }
  return std::nullopt;
}

// Defaults of list settings are positions too: "2" for `ww` selects WORD, and "1" for `c` selects
// NORMAL.
const std::array<PrintSetting, 8> kPrintSettings = {{
    {"ml", "mlprint", "plug_hardcopyml", "PRINTMARGINLEFT", "0", FieldKind::text, {}},
    {"mr", "mrprint", "plug_hardcopymr", "PRINTMARGINRIGHT", "0", FieldKind::text, {}},
    {"mt", "mtprint", "plug_hardcopymt", "PRINTMARGINTOP", "0", FieldKind::text, {}},
    {"mb", "mbprint", "plug_hardcopymb", "PRINTMARGINBOTTOM", "0", FieldKind::text, {}},
    {"u", "uprint", "plug_hardcopyu", "PRINTMARGINUNITS", "2", FieldKind::list, kUnitChoices},
    {"ww", "wwprint", "plug_hardcopyww", "PRINTWORDWRAP", "2", FieldKind::list, kWrapChoices},
    {"c", "cprint", "plug_hardcopyc", "PRINTCOLOR", "1", FieldKind::list, kColourChoices},
    {"mg", "mgprint", "plug_hardcopymg", "PRINTMAGNIFICATION", "0", FieldKind::spin, {}},
}};

// Indices into kPrintSettings, each once; the last four run u, mg, c, ww. Reordering the table
// changes which settings these numbers pick.
const std::array<int, 8> kLabelCreationOrder = {0, 1, 2, 3, 4, 7, 6, 5};

std::string shownValue(const PrintSetting& setting, const char* stored) {
  if (stored == nullptr || *stored == '\0') return setting.shownDefault;
  return stored;
}

// Null and empty differ here: null gives nullopt, so printDocument leaves the editor's attribute
// alone, while an empty text takes the default, which for `u` is "2" and so "INCH".
std::optional<std::string> editorValue(const PrintSetting& setting, const char* stored) {
  if (stored == nullptr) return std::nullopt;
  const std::string text = shownValue(setting, stored);
  switch (setting.kind) {
    case FieldKind::text:
      return text;
    case FieldKind::spin:
      return std::to_string(magnificationOf(text));
    case FieldKind::list:
      for (std::size_t i = 0; i < setting.choices.size(); ++i) {
        // Texts are compared, not numbers: "2" matches the second choice, but "02" or " 2" matches
        // none and ends in nullopt.
        if (text == std::to_string(i + 1)) return setting.choices[i].editorValue;
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace hardcopy
