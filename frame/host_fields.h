// host_fields.h: typed reads (and, for the host and tests, writes) of the host record's fields.
//
// The record is opaque bytes: every field is copied out of (or into) its slot at the byte offset
// that host_record.h gives for this target, never read through a C++ struct. Each reader takes
// the record explicitly and defaults to the plug-in's own `hostRecord`; a null record reads as
// null everywhere.
#ifndef FRAME_HOST_FIELDS_H
#define FRAME_HOST_FIELDS_H

#include "host_record.h"
#include "plugin_state.h"

namespace frame {

// The host's main window, parent of plug-in dialogs.
Ihandle* mainDialog(const HostRecord* record = hostRecord);
// The tab container: "VALUEPOS" is the active position, position 0 is the start page.
Ihandle* documentTabs(const HostRecord* record = hostRecord);
// The box that takes plug-in toolbar buttons.
Ihandle* toolbarBox(const HostRecord* record = hostRecord);
// The host's settings configuration (a group per plug-in).
Ihandle* settingsConfig(const HostRecord* record = hostRecord);
// The host's own captions ("optionbtnok", "optionbtncancel").
Ihandle* hostCaptions(const HostRecord* record = hostRecord);
// The plug-in captions ("plug_" keys).
Ihandle* pluginCaptions(const HostRecord* record = hostRecord);
// The menu item whose third parent is the menu bar.
Ihandle* menuAnchorItem(const HostRecord* record = hostRecord);
// The inline caption group name, or null when the record is null or the bytes have no zero
// within kLanguageGroupCapacity (an unterminated group is never handed to the toolkit).
const char* languageGroup(const HostRecord* record = hostRecord);
// Slot `position` of the editor array, or null for a null record or a position outside
// 0 .. kHostEditorSlots - 1. No check against the tabs: use activeEditor() for commands.
Ihandle* editor(int position, const HostRecord* record = hostRecord);

// Writers, for the host and for tests that build a record by hand. REQUIRES: record points to
// at least kHostRecordSize bytes.
void setHostHandle(HostRecord* record, HostField field, Ihandle* handle);
// Copies `group` (cut to kLanguageGroupCapacity - 1 bytes) and its closing zero into the record.
void setLanguageGroup(HostRecord* record, const char* group);
// Sets editor slot `position`; positions outside 0 .. kHostEditorSlots - 1 are ignored.
void setEditorSlot(HostRecord* record, int position, Ihandle* editorHandle);

}  // namespace frame

#endif  // FRAME_HOST_FIELDS_H
