// hardcopy_settings.h: the page-setup settings as data, and what each stored text sets on the
// editor when printing. Free of the toolkit.
//
// The settings live in the host's settings configuration, group "Print"; all values are texts.
// Lists store the 1-based index of the chosen item; the other fields store the typed text.
#ifndef HARDCOPY_HARDCOPY_SETTINGS_H
#define HARDCOPY_HARDCOPY_SETTINGS_H

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hardcopy {

inline constexpr const char* kPrintGroup = "Print";

// How a setting is edited in the page-setup dialog.
enum class FieldKind {
  text,  // IupText holding the typed text
  list,  // dropdown IupList whose VALUE is the item index
  spin,  // IupText with a spin from kMagnificationMin to kMagnificationMax
};

inline constexpr int kMagnificationMin = -10;
inline constexpr int kMagnificationMax = 10;

// One list item: its caption key in the dialog and the editor value it stands for.
struct PrintChoice {
  const char* captionKey;
  const char* editorValue;
};

struct PrintSetting {
  const char* key;                       // key in group "Print"
  const char* elementName;               // NAME of the dialog field
  const char* labelCaptionKey;           // caption of the field's label
  const char* editorAttribute;           // attribute the print action sets
  const char* shownDefault;              // shown when the key is absent or empty
  FieldKind kind;                        //
  std::span<const PrintChoice> choices;  // list items, item i + 1 is choices[i]
};

// The eight settings in row order of the dialog, which is also the order in which they are
// stored and applied: "ml", "mr", "mt", "mb", "u", "ww", "c", "mg".
extern const std::array<PrintSetting, 8> kPrintSettings;

// The order in which the dialog creates its labels ("ml", "mr", "mt", "mb", "u", "mg", "c",
// "ww"): indexes into kPrintSettings. The grid still holds them in row order.
extern const std::array<int, 8> kLabelCreationOrder;

// The text a field shows for a stored value: the value when present and not empty, else the
// setting's default.
std::string shownValue(const PrintSetting& setting, const char* stored);

// The value the print action sets on the editor for a stored text, or nullopt to leave the
// attribute untouched:
// - a key never stored (null) is left untouched;
// - a key stored empty sets what the dialog showed for it, its default;
// - margins go unchanged; a list index sets its item's editor value, an index that matches no
//   item ("5") sets nothing;
// - the magnification is the leading integer of the text clamped to -10..10, a text without
//   one gives "0", so a hand-edited value never reaches the printer out of range.
std::optional<std::string> editorValue(const PrintSetting& setting, const char* stored);

// The paper the margins are checked against: the narrower and the shorter of A4 (210 x 297 mm)
// and Letter (215.9 x 279.4 mm), so that a check passed holds on both. A pixel is counted at 72
// to the inch, the coarsest resolution a print context reports, so that no printer's pixels make
// a margin wider than the check allowed.
inline constexpr double kPaperWidthMm = 210.0;
inline constexpr double kPaperHeightMm = 279.4;
inline constexpr double kPixelsPerInch = 72.0;

// What is wrong with the typed margins, naming the fields by their index in kPrintSettings.
struct MarginFault {
  enum class Kind {
    notANumber,  // field is no decimal number of 0 or more ("abc", "-1", "1,5", "", a line break)
    tooWide,     // field and other, left and right, leave less than a quarter of the width
    tooHigh,     // field and other, top and bottom, leave less than a quarter of the height
  };
  Kind kind;
  int field;
  int other = -1;
};

// The margin fields' texts in row order (left, right, top, bottom) and the unit list's text (the
// stored form: "1" pixels, "2" inches, "3" centimetres; anything else counts as inches, the
// editor's own default). nullopt when they may be stored: each a decimal number of 0 or more
// (digits with at most one dot), and each pair leaving at least a quarter of the paper.
std::optional<MarginFault> checkMargins(const std::array<std::string, 4>& margins,
                                        std::string_view unit);

}  // namespace hardcopy

#endif  // HARDCOPY_HARDCOPY_SETTINGS_H
