// The symbol commands of fboutline (its command line is read in fboutline_main.cpp):
// `--format=ctags` and `--format=etags` write a tags file, `--lsp` runs the language server on
// stdin and stdout.
#ifndef OUTLINE_TOOL_SYMBOLS_TOOL_H
#define OUTLINE_TOOL_SYMBOLS_TOOL_H

#include <string>
#include <vector>

namespace outline {

// The tags formats: Universal Ctags' extended format, and the TAGS file of Emacs's etags.
enum class TagsFormat { Ctags, Etags };

// Writes the tags file of the sources `paths` names (folders walked with `recursive`) in
// `format` to `output`, or to standard output when it is empty or "-"; returns the exit status.
int runTags(TagsFormat format, const std::vector<std::string>& paths, bool recursive,
            const std::string& output);

// Serves messages until the client asks to exit or goes away; returns the exit status.
int runLanguageServer();

}  // namespace outline

#endif  // OUTLINE_TOOL_SYMBOLS_TOOL_H
