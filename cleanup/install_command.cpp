// install_command.cpp: installCommand over the frame's edit-extension installation.
#include "install_command.h"

#include "frame.h"

namespace cleanup {

std::int32_t installCommand(frame::HostRecord* record, const char* captionKey, Icallback action) {
  if (record == nullptr) return 0;
  frame::hostRecord = record;
  return frame::installExtensionItem(captionKey, action) != nullptr ? 1 : 0;
}

}  // namespace cleanup
