// main.cpp: the marlpad executable. With files it opens them and runs the window; with --script
// it runs a batch script; --command and --outline are shortcuts that build a script of their own.
//
//   marlpad [--host-dir DIR] [FILE...]
//   marlpad [--host-dir DIR] --script SCRIPT            (SCRIPT "-" reads standard input)
//   marlpad [--host-dir DIR] --command KEY FILE [--select START:END] --save OUT
//   marlpad [--host-dir DIR] --outline FILE [--mode N]
//   marlpad --help                                      (these lines and the script commands)
//
// Exit status: 0 done, 1 a command failed, 2 wrong arguments.
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <iup.h>

#include "batch.h"
#include "file_read.h"
#include "host.h"
#include "introspection.h"

namespace {

constexpr const char* kOutlineTip = "norvik Outline";

constexpr const char* kUsage =
    "usage: marlpad [--host-dir DIR] [FILE...]\n"
    "       marlpad [--host-dir DIR] --script SCRIPT\n"
    "       marlpad [--host-dir DIR] --command KEY FILE [--select START:END] --save OUT\n"
    "       marlpad [--host-dir DIR] --outline FILE [--mode N]\n";

int usage(const std::string& message) {
  std::cerr << "marlpad: " << message << "\n" << kUsage;
  return 2;
}

// --help: the usage, then the script language, on standard output.
int help() {
  std::cout << kUsage << "       marlpad --help\n"
            << "SCRIPT \"-\" reads standard input. --command and --outline run a script of their\n"
            << "own: open FILE, [select], menu-key KEY, save OUT; open FILE, press the outline\n"
            << "button, [outline-mode N], print-outline.\n"
            << marlpad::scriptHelp();
  return 0;
}

struct Arguments {
  std::string hostDir;
  std::string script;  // --script
  std::string commandKey;
  std::string outlineFile;
  std::string mode;
  std::string select;
  std::string save;
  std::vector<std::string> files;
  bool help = false;  // --help
};

// True when `text` survives as the argument of a script line: no line break inside and no blank
// at either end.
bool scriptSafe(const std::string& text) {
  if (text.find_first_of("\r\n") != std::string::npos) return false;
  return text.empty() ||
         (text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t');
}

// Reads the arguments; an empty result string means success.
std::string parseArguments(int argc, char** argv, Arguments* args) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string* into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    if (arg == "--help") {
      args->help = true;
    } else if (arg == "--host-dir") {
      if (!value(&args->hostDir)) return "--host-dir needs a folder";
    } else if (arg == "--script") {
      if (!value(&args->script)) return "--script needs a file";
    } else if (arg == "--command") {
      if (!value(&args->commandKey)) return "--command needs a caption key";
    } else if (arg == "--outline") {
      if (!value(&args->outlineFile)) return "--outline needs a file";
    } else if (arg == "--mode") {
      if (!value(&args->mode)) return "--mode needs a number";
    } else if (arg == "--select") {
      if (!value(&args->select)) return "--select needs START:END";
    } else if (arg == "--save") {
      if (!value(&args->save)) return "--save needs a file";
    } else if (arg.rfind("--", 0) == 0) {
      return "unknown option " + arg;
    } else {
      args->files.push_back(arg);
    }
  }
  const int modes = !args->script.empty() + !args->commandKey.empty() + !args->outlineFile.empty();
  if (modes > 1) return "--script, --command and --outline exclude each other";
  if (!args->commandKey.empty()) {
    if (args->files.size() != 1) return "--command needs exactly one FILE";
    if (args->save.empty()) return "--command needs --save OUT";
  } else if (!args->select.empty() || !args->save.empty()) {
    return "--select and --save belong to --command";
  }
  if (!args->mode.empty() && args->outlineFile.empty()) return "--mode belongs to --outline";
  // A shortcut becomes script lines, whose arguments end at the line and lose outer blanks:
  // such a name would reach the script as another name (or another command).
  for (const std::string* text :
       {&args->commandKey, &args->outlineFile, &args->mode, &args->select, &args->save}) {
    if (!scriptSafe(*text)) return "cannot pass \"" + *text + "\" to the batch script";
  }
  if (!args->commandKey.empty() && !scriptSafe(args->files.front())) {
    return "cannot pass \"" + args->files.front() + "\" to the batch script";
  }
  if ((!args->script.empty() || !args->outlineFile.empty()) && !args->files.empty()) {
    return "unexpected file " + args->files.front();
  }
  return "";
}

bool readScript(const std::string& path, std::string* text) {
  if (path == "-") {
    text->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  return files::readWholeFile(files::utf8FileSystem(), path, *text).ok();
}

// The script that a shortcut stands for. Every line names the file or argument as given, so
// error messages speak of what the user typed.
std::string shortcutScript(const Arguments& args) {
  std::ostringstream script;
  if (!args.commandKey.empty()) {
    script << "open " << args.files.front() << "\n";
    if (!args.select.empty()) script << "select " << args.select << "\n";
    script << "menu-key " << args.commandKey << "\n"
           << "save " << args.save << "\n";
    return script.str();
  }
  script << "open " << args.outlineFile << "\n";
  if (marlpad::findToolbarButton(kOutlineTip) == nullptr) {
    // No outline plug-in installed: show the document and what the host offers instead.
    script << "print-tabs\nprint-menus\n";
    return script.str();
  }
  script << "press-toolbar " << kOutlineTip << "\n";
  if (!args.mode.empty()) script << "outline-mode " << args.mode << "\n";
  script << "print-outline\n";
  return script.str();
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Standard output carries document bytes and outline prints as they are: no CR added before
  // each LF (a CR LF document would come out with CR CR LF).
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  Arguments args;
  const std::string problem = parseArguments(argc, argv, &args);
  if (!problem.empty()) return usage(problem);
  if (args.help) return help();

  std::string script;
  std::string scriptName = args.script;
  if (!args.script.empty() && !readScript(args.script, &script)) {
    std::cerr << "marlpad: cannot read the script " << args.script << "\n";
    return 1;
  }

  std::string error;
  if (!marlpad::startHost(args.hostDir, &error)) {
    std::cerr << "marlpad: " << error << "\n";
    return 1;
  }
  int status = 0;
  if (!args.commandKey.empty() || !args.outlineFile.empty()) {
    script = shortcutScript(args);
    scriptName = !args.commandKey.empty() ? "--command" : "--outline";
  }
  if (!scriptName.empty()) {
    const int messagesBefore = marlpad::shownMessageCount();
    status = marlpad::runScript(script, scriptName, std::cout, std::cerr);
    // The outline shortcut prints the tree alone: a message box the outline showed (it could
    // not outline the document) would go unseen, so it goes to standard error and the run fails.
    if (!args.outlineFile.empty()) {
      for (int index = messagesBefore; index < marlpad::shownMessageCount(); ++index) {
        const char* text = marlpad::shownMessageText(index);
        std::cerr << "marlpad: --outline: " << (text != nullptr ? text : "") << "\n";
        status = 1;
      }
    }
  } else {
    for (const std::string& file : args.files) {
      if (marlpad::openFile(file, &error) < 0) {
        std::cerr << "marlpad: " << error << "\n";
        status = 1;
      }
    }
    if (status == 0) IupMainLoop();
  }
  if (!marlpad::stopHost(status == 0) && status == 0) status = 1;
  return status;
}
