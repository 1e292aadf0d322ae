// captions.cpp: lookupCaption, guarded so that the configuration's fixed "group.key" buffer is
// never overrun and an unterminated group is never read past the record.
#include "captions.h"

#include <cstring>

#include <iup.h>
#include <iup_config.h>

#include "host_fields.h"

namespace frame {

const char* lookupCaption(const char* key) {
  Ihandle* captions = pluginCaptions();
  const char* group = languageGroup();
  if (captions == nullptr || group == nullptr || key == nullptr) return nullptr;
  if (std::strlen(group) + 1 + std::strlen(key) > kCaptionNameLimit) return nullptr;
  return IupConfigGetVariableStr(captions, group, key);
}

const char* captionOrEmpty(const char* key) {
  const char* caption = lookupCaption(key);
  return caption == nullptr ? "" : caption;
}

}  // namespace frame
