// stencil_host.cpp: host procedure binding, path conversion, case folding and the host directory.
#include "stencil_host.h"

#include <frame.h>

#include "file_replace.h"
#include "stencil_state.h"

namespace stencil {

namespace {

// Replaces both pointers on each call, so a later bind overrides an earlier one; convertPath and
// foldCase test their pointer for null before each call and have a fallback.
void bindFrom(frame::HostModule host) {
  StencilState& state = stencilState();
  // Both take a string record address and a 32-bit mode: 8 bytes of arguments.
  state.encodePath = reinterpret_cast<frame::EncodePathProc>(
      frame::bindHostProcedure(host, "ENC_ENCODE_PATH_PROC", 8));
  state.caseUtf8 =
      reinterpret_cast<frame::CaseUtf8Proc>(frame::bindHostProcedure(host, "MISC_CASE_UTF8", 8));
}

}  // namespace

void bindPendingStencilHost() {
  // With no pending module the pointers bound earlier stay untouched.
  if (frame::HostModule host = frame::loadPendingHostModule()) bindFrom(host);
}

void bindStencilHost() {
  StencilState& state = stencilState();
  bindFrom(frame::loadHostModule());
#if defined(_WIN32)
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  state.separator.assign(1, kSeparator);
}

std::string convertPath(const std::string& path) {
  frame::EncodePathProc encode = stencilState().encodePath;
  if (encode == nullptr) return path;
  // The record is built over this local copy, not the caller's const string, and the copy must
  // stay alive until the host call returns.
  std::string copy = path;
  frame::StringRecord record = frame::ordinaryRecord(copy);
  return frame::takeOverRecord(encode(&record, 0));
}

std::string foldCase(const std::string& text) {
  frame::CaseUtf8Proc fold = stencilState().caseUtf8;
  if (fold == nullptr) return textrules::asciiLowered(text);
  std::string copy = text;
  frame::StringRecord record = frame::ordinaryRecord(copy);
  return frame::takeOverRecord(fold(&record, 1));
}

std::string executableDirectory() {
  std::string path;
  if (!files::platformFileSystem().executablePath(path)) return {};
  return files::folderOf(path);
}

// Builds a new store on each call, looking up the executable's folder again. The separator is
// copied from the state, so bindStencilHost must have run first, whereas convertPath and foldCase
// read their host pointers only when called.
TemplateStore pluginStore() {
  return TemplateStore{executableDirectory(), stencilState().separator, convertPath, foldCase,
                       &files::platformFileSystem()};
}

}  // namespace stencil
