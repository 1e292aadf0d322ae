// stencil_host.cpp: host procedure binding, path conversion, case folding and the host directory.
#include "stencil_host.h"

#include <frame.h>

#include "stencil_state.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace stencil {

namespace {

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
  if (frame::HostModule host = frame::loadPendingHostModule()) bindFrom(host);
}

void bindStencilHost() {
  StencilState& state = stencilState();
  bindFrom(frame::loadHostModule());
#if defined(_WIN32)
  state.separator = "\\";
#else
  state.separator = "/";
#endif
}

std::string convertPath(const std::string& path) {
  frame::EncodePathProc encode = stencilState().encodePath;
  if (encode == nullptr) return path;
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
#if defined(_WIN32)
  char buffer[MAX_PATH];
  DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  path.assign(buffer, length);
  std::size_t cut = path.find_last_of("\\/");
#else
  char buffer[4096];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
  path.assign(buffer, static_cast<std::size_t>(length));
  std::size_t cut = path.rfind('/');
#endif
  if (cut == std::string::npos) return {};
  return path.substr(0, cut);
}

TemplateStore pluginStore() {
  return TemplateStore{executableDirectory(), stencilState().separator, convertPath, foldCase,
                       &files::platformFileSystem()};
}

}  // namespace stencil
