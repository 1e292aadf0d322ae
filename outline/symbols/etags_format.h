// Tags files in the format of Emacs's etags, which visit-tags-table, find-tag and xref read: one
// section per source file, a form feed line, "FILE,SIZE", then a line per declaration with the
// text of its line up to the name, DEL, the name, SOH, and "LINE,OFFSET". The name is given
// explicitly, so Emacs matches it whole (and, by its defaults, without regard to case).
#ifndef OUTLINE_SYMBOLS_ETAGS_FORMAT_H
#define OUTLINE_SYMBOLS_ETAGS_FORMAT_H

#include <string>
#include <string_view>
#include <vector>

#include "symbol_entries.h"

namespace outline {

// Appends the section of one source file, named `file` in the tags file, whose text is
// `source`. Names and file names with a line break, DEL, SOH or a zero byte cannot be written
// and are left out; false when the file name is one of them (nothing appended).
bool appendEtagsSection(std::string& out, const std::vector<SymbolEntry>& entries,
                        std::string_view file, std::string_view source);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_ETAGS_FORMAT_H
