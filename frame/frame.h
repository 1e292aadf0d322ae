// frame.h: everything a plug-in needs from the frame, in one include.
#ifndef FRAME_FRAME_H
#define FRAME_FRAME_H

#include "callbacks.h"
#include "captions.h"
#include "documents.h"
#include "entry_points.h"
#include "host_fields.h"
#include "host_procedures.h"
#include "host_record.h"
#include "install.h"
#include "load_hooks.h"
#include "plugin_state.h"
#include "settings.h"
#include "spin_position.h"
#include "string_record.h"
#include "text_rules.h"
#include "toolkit_driver.h"

#endif  // FRAME_FRAME_H
