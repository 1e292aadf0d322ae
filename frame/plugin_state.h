// plugin_state.h: the module state that the frame keeps for the plug-in it is linked into.
//
// The frame is linked statically, with hidden symbols, into every plug-in, so each plug-in has
// its own `hostRecord`; no other module can see or bind to it.
#ifndef FRAME_PLUGIN_STATE_H
#define FRAME_PLUGIN_STATE_H

#include "host_record.h"

namespace frame {

// The record the host passed to INITPLUGINPROC; null until then, never freed or cleared.
extern HostRecord* hostRecord;

}  // namespace frame

#endif  // FRAME_PLUGIN_STATE_H
