// captions.cpp: caption lookups, guarded so that the configuration's fixed "group.key" buffer is
// never overrun and an unterminated group is never read past the record.
#include "captions.h"

#include <cstring>

#include <iup.h>
#include <iup_config.h>

#include "host_fields.h"
#include "text_rules.h"

namespace frame {
namespace {

const char* lookupIn(Ihandle* captions, const char* key) {
  const char* group = languageGroup();
  if (captions == nullptr || group == nullptr || key == nullptr) return nullptr;
  if (std::strlen(group) + 1 + std::strlen(key) > kCaptionNameLimit) return nullptr;
  return IupConfigGetVariableStr(captions, group, key);
}

}  // namespace

const char* lookupCaption(const char* key) {
  return lookupIn(pluginCaptions(), key);
}

const char* lookupHostCaption(const char* key) {
  return lookupIn(hostCaptions(), key);
}

const char* captionOrEmpty(const char* key) {
  return textrules::orEmpty(lookupCaption(key));
}

const char* captionOr(const char* key, const char* fallback) {
  const char* text = lookupCaption(key);
  return text != nullptr ? text : fallback;
}

Ihandle* makeLabel(const char* captionKey) {
  Ihandle* label = IupLabel(nullptr);
  IupSetStrAttribute(label, "TITLE", lookupCaption(captionKey));
  return label;
}

}  // namespace frame
