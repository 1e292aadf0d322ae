// host_platform_test.cpp: the host's Windows code (platform_win.cpp) run under Wine: the
// UTF-8/UTF-16LE conversion and the lower-case fold must give what the Linux host gives, and the
// path and file helpers must behave as the host relies on. Built with the host's text_tools.cpp.
//
//   host_platform_test.exe SCRATCH-FOLDER
//
// Exit status 0 when every check passed; each failure is printed on standard error.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "../host/text_tools_cases.h"
#include "file_read.h"
#include "file_replace.h"
#include "folder_walk.h"
#include "platform_win.h"
#include "text_tools.h"

namespace {

// Shared by the checks through check(); main turns a nonzero count into exit status 1.
int failures = 0;

// Used in failure messages, so bytes that are not printable can still be compared by eye. An empty
// string gives "(empty)" rather than a blank.
std::string hex(const std::string& bytes) {
  std::string out;
  // Two hex digits, a space and the terminating NUL fill the four bytes exactly.
  char byte[4];
  // The unsigned type matters: as a signed char, E9 would widen to FFFFFFE9 and be cut short by
  // the buffer.
  for (unsigned char c : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", c);
    out += byte;
  }
  return out.empty() ? "(empty)" : out;
}

// A failure is counted and the run goes on, so one run reports every failed check. The message is
// built by the caller even when the check passes.
void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    ++failures;
  }
}

void checkConversion() {
  for (const text_cases::Conversion& p : text_cases::kConversions) {
    const auto wide = marlpad::convertEncoding(p.utf8, "UTF-16LE", "UTF-8");
    // The test of `wide` comes first because a refused conversion holds no value to dereference.
    check(wide && *wide == p.utf16,
          "UTF-8 to UTF-16LE of " + hex(p.utf8) + ": got " + (wide ? hex(*wide) : "nothing"));
    const auto narrow = marlpad::convertEncoding(p.utf16, "UTF-8", "UTF-16LE");
    check(narrow && *narrow == p.utf8,
          "UTF-16LE to UTF-8 of " + hex(p.utf16) + ": got " + (narrow ? hex(*narrow) : "nothing"));
  }
  // U+00E9 is E9 00 in little-endian order. The explicit length 2 keeps the zero byte, which a
  // plain literal would lose.
  check(marlpad::convertEncoding("\xC3\xA9", "utf-16le", "utf-8") == std::string("\xE9\0", 2),
        "encoding names in lower case");

  for (const text_cases::Refused& r : text_cases::kRefused) {
    check(!marlpad::convertEncoding(r.bytes, r.target, r.source).has_value(),
          std::string("conversion not refused: ") + r.why);
  }

  // Each round adds 1 + 2 + 3 = 6 bytes of UTF-8, which become three 2-byte units, so both forms
  // are 120000 bytes long. A conversion limited to a small buffer would fail here.
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "a\xC3\xA9\xE2\x82\xAC";
  const auto wide = marlpad::convertEncoding(text, "UTF-16LE", "UTF-8");
  check(wide && wide->size() == 20000u * 6, "a long text to UTF-16LE");
  check(wide && marlpad::convertEncoding(*wide, "UTF-8", "UTF-16LE") == text,
        "a long text back to UTF-8");
}

void checkFold() {
  for (const text_cases::Fold& c : text_cases::kFolds) {
    const std::string got = marlpad::foldLowerUtf8(c.in);
    check(got == c.out, "lower case of " + hex(c.in) + ": got " + hex(got));
  }
}

// Reads without the file helpers under test, so their results are judged independently. Binary
// mode keeps CR LF as written; a file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void checkPaths(const std::string& scratch) {
  struct Case {
    const char* path;
    bool absolute;
  };
  // A leading slash or backslash counts as absolute even without a drive, while "C:x" does not,
  // since it depends on the current folder of drive C.
  const Case cases[] = {{"C:\\x", true},  {"c:/x", true},   {"\\\\server\\share", true},
                        {"/tmp/x", true}, {"\\x", true},    {"x", false},
                        {"C:x", false},   {"..\\x", false}, {"", false}};
  for (const Case& c : cases) {
    check(files::isAbsolutePath(c.path) == c.absolute,
          std::string("isAbsolutePath(\"") + c.path + "\")");
  }

  files::FileSystem& disk = files::utf8FileSystem();
  std::string folder;
  // The resolved folder is the base of every path below, so a failure here makes later checks fail
  // too.
  check(disk.resolveFolder(scratch, folder) && files::isAbsolutePath(folder),
        "the scratch folder resolves to an absolute path");
  std::string again;
  check(disk.resolveFolder(folder + "\\", again) && again == folder,
        "a trailing backslash names the same folder: " + again + " / " + folder);
  check(!disk.resolveFolder(folder + "\\no-such-folder", again),
        "a missing folder does not resolve");

  const std::string file = folder + "\\replaced.txt";
  check(!disk.resolveFolder(file, again), "a file is not a folder");
  files::ReplaceOutcome saved = files::replaceFile(disk, file, "first\r\n");
  check(saved.ok(), "a new file written: " + saved.reason());
  check(readAll(file) == "first\r\n", "the new file holds its bytes");
  // The length 8 covers the six letters, the embedded NUL and the LF; without it the text would
  // end at the NUL.
  saved = files::replaceFile(disk, file, std::string("second\0\n", 8));
  check(saved.ok(), "an existing file replaced: " + saved.reason());
  check(readAll(file) == std::string("second\0\n", 8), "the replaced file holds the new bytes");
  saved = files::replaceFile(disk, folder + "\\no-such-folder\\x.txt", "x");
  check(!saved.ok() && !saved.reason().empty(),
        "a file in a missing folder is refused with a reason");
  check(readAll(file) == std::string("second\0\n", 8), "a refused write leaves others alone");
  // The attribute is cleared again below; left set, it would make a second run in the same folder
  // fail at its first write.
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
  saved = files::replaceFile(disk, file, "third");
  check(saved.failedStep == files::ReplaceStep::readOnly, "a read-only file is not replaced");
  check(readAll(file) == std::string("second\0\n", 8), "the read-only file is unchanged");
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::string bytes;
  check(files::readWholeFile(disk, folder, bytes).result == files::ReadResult::notRegular,
        "a folder is not read as a file");
  check(files::readWholeFile(disk, file, bytes).ok() && bytes == std::string("second\0\n", 8),
        "the file reads back whole");

  // No temporary file stays behind.
  WIN32_FIND_DATAA entry;
  // The scratch folder must hold no other files at the start, since each one is counted. Folders
  // are skipped, among them the "." and ".." entries. If the listing fails, the count stays 0 and
  // the check fails.
  HANDLE listing = FindFirstFileA((folder + "\\*").c_str(), &entry);
  int count = 0;
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ++count;
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
  }
  check(count == 1, "only the written file is in the folder (" + std::to_string(count) + ")");

  std::string exePath;
  check(disk.executablePath(exePath), "the executable's path is known");
  const std::string exe = files::folderOf(exePath);
  // This holds only while the program keeps the name host_platform_test.exe.
  check(
      files::isAbsolutePath(exe) &&
          GetFileAttributesA((exe + "\\host_platform_test.exe").c_str()) != INVALID_FILE_ATTRIBUTES,
      "the executable's folder holds the executable: " + exe);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host_platform_test SCRATCH-FOLDER\n");
    // Status 2 keeps wrong usage apart from failed checks, which give 1.
    return 2;
  }
  checkConversion();
  checkFold();
  checkPaths(argv[1]);
  if (failures != 0) {
    std::fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  std::printf("host platform calls: all checks passed\n");
  return 0;
}
