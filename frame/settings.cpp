// settings.cpp: writing a plug-in's values into the host's settings configuration.
#include "settings.h"

#include <string>

#include <iup.h>
#include <iup_config.h>

#include "host_fields.h"

namespace frame {

bool isStorableSettingValue(std::string_view value) {
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool storeSetting(const char* group, const char* key, std::string_view value) {
  Ihandle* config = settingsConfig();
  if (config == nullptr || !isStorableSettingValue(value)) return false;
  IupConfigSetVariableStr(config, group, key, std::string(value).c_str());
  return true;
}

}  // namespace frame
