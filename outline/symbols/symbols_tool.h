// The symbol commands of fboutline: `--format=ctags` writes a tags file, `--lsp` runs the
// language server on stdin and stdout.
#pragma once

// Whether the command line asks for one of them (an argument --lsp or --format=... before any
// "--").
bool isSymbolsCommand(int argc, char** argv);

// Runs the command and returns the exit status.
int runSymbolsCommand(int argc, char** argv);
