// settings.h: the one way a plug-in writes a value into the host's settings configuration.
//
// IupConfigSave writes each value as it stands on a "key=value" line, so a line break in a value
// would end the line and let the rest be read as keys and groups of their own ("1\n[Print]\nmr=9"
// would set another setting). No value with a control character is ever written.
#ifndef FRAME_SETTINGS_H
#define FRAME_SETTINGS_H

#include <string_view>

namespace frame {

// True when value can stand on one line of a configuration file: no byte below 0x20 and no DEL.
bool isStorableSettingValue(std::string_view value);

// Sets group.key to a copy of value in the host's settings configuration. False, and nothing
// changed, when there is no configuration or the value is not storable.
bool storeSetting(const char* group, const char* key, std::string_view value);

}  // namespace frame

#endif  // FRAME_SETTINGS_H
