// plugin_state.cpp: the one definition of the frame's module state in each plug-in.
#include "plugin_state.h"

namespace frame {

HostRecord* hostRecord = nullptr;

}  // namespace frame
