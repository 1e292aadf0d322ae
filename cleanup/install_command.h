// install_command.h: the entry point shared by the three clean-up plug-ins.
#ifndef CLEANUP_INSTALL_COMMAND_H
#define CLEANUP_INSTALL_COMMAND_H

#include <cstdint>

#include <iup.h>

#include "host_record.h"

namespace cleanup {

// Keeps `record` as the plug-in's hostRecord and adds the command's item, titled with the caption
// of `captionKey`, to the edit-extension submenu. Returns 1 when installed, 0 when the record is
// null or the item could not be attached (nothing is left behind then).
std::int32_t installCommand(frame::HostRecord* record, const char* captionKey, Icallback action);

}  // namespace cleanup

#endif  // CLEANUP_INSTALL_COMMAND_H
