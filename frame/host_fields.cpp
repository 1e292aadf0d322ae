// host_fields.cpp: field reads and writes at the offsets of host_record.h, by memcpy, so that an
// unaligned or narrower slot never becomes a misread pointer.
#include "host_fields.h"

#include <cstring>

namespace frame {
namespace {

const unsigned char* bytesOf(const HostRecord* record) {
  return reinterpret_cast<const unsigned char*>(record);
}

// Copies the pointer value stored in the slot, sizeof(Ihandle*) bytes. The offset is not checked
// here, so callers must pass one that lies inside the record.
Ihandle* readHandleAt(const HostRecord* record, std::size_t offset) {
  if (record == nullptr) return nullptr;
  Ihandle* handle = nullptr;
  std::memcpy(&handle, bytesOf(record) + offset, sizeof handle);
  return handle;
}

Ihandle* readField(const HostRecord* record, HostField field) {
  return readHandleAt(record, hostFieldOffset(field));
}

// Stores only the pointer, so the record takes no ownership of the element. A null handle is
// written like any other and empties the slot.
void writeHandleAt(HostRecord* record, std::size_t offset, Ihandle* handle) {
  if (record == nullptr) return;
  std::memcpy(reinterpret_cast<unsigned char*>(record) + offset, &handle, sizeof handle);
}

}  // namespace

Ihandle* mainDialog(const HostRecord* record) {
  return readField(record, HostField::mainDialog);
}
Ihandle* documentTabs(const HostRecord* record) {
  return readField(record, HostField::documentTabs);
}
Ihandle* toolbarBox(const HostRecord* record) {
  return readField(record, HostField::toolbarBox);
}
Ihandle* settingsConfig(const HostRecord* record) {
  return readField(record, HostField::settingsConfig);
}
Ihandle* hostCaptions(const HostRecord* record) {
  return readField(record, HostField::hostCaptions);
}
Ihandle* pluginCaptions(const HostRecord* record) {
  return readField(record, HostField::pluginCaptions);
}
Ihandle* menuAnchorItem(const HostRecord* record) {
  return readField(record, HostField::menuAnchorItem);
}

const char* languageGroup(const HostRecord* record) {
  if (record == nullptr) return nullptr;
  const char* group =
      reinterpret_cast<const char*>(bytesOf(record) + hostFieldOffset(HostField::languageGroup));
  // The search stops at the field's capacity; a zero in its very last byte still counts as
  // terminated. The result points into the record, so a later setLanguageGroup changes the text
  // behind it.
  if (std::memchr(group, '\0', kLanguageGroupCapacity) == nullptr) return nullptr;
  return group;
}

Ihandle* editor(int position, const HostRecord* record) {
  if (position < 0 || static_cast<std::size_t>(position) >= kHostEditorSlots) return nullptr;
  // Slots lie side by side: with 8-byte pointers, position 3 is read 24 bytes after the start of
  // the array.
  return readHandleAt(record, hostFieldOffset(HostField::editors) +
                                  static_cast<std::size_t>(position) * sizeof(Ihandle*));
}

void setHostHandle(HostRecord* record, HostField field, Ihandle* handle) {
  // These two fields are not single handles: pointer bytes would overwrite the group's text, or
  // slot 0 of the array. Each has its own writer below.
  if (field == HostField::languageGroup || field == HostField::editors) return;
  writeHandleAt(record, hostFieldOffset(field), handle);
}

void setLanguageGroup(HostRecord* record, const char* group) {
  if (record == nullptr) return;
  char* target = reinterpret_cast<char*>(record) + hostFieldOffset(HostField::languageGroup);
  // Stopping one byte short of the capacity leaves room for the zero; a null group is stored as
  // empty text.
  std::size_t length = group == nullptr ? 0 : strnlen(group, kLanguageGroupCapacity - 1);
  if (length > 0) std::memcpy(target, group, length);
  // Bytes after the zero keep their old content: "en" over "german" leaves "man" behind it, which
  // string readers never reach.
  target[length] = '\0';
}

// Storing null makes editor() return null for that position, so activeEditor() reports no document
// there.
void setEditorSlot(HostRecord* record, int position, Ihandle* editorHandle) {
  if (position < 0 || static_cast<std::size_t>(position) >= kHostEditorSlots) return;
  writeHandleAt(
      record,
      hostFieldOffset(HostField::editors) + static_cast<std::size_t>(position) * sizeof(Ihandle*),
      editorHandle);
}

}  // namespace frame
