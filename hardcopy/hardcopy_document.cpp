// hardcopy_document.cpp: the print action, settings onto the editor's print attributes.
#include <iup.h>
#include <iup_config.h>

#include "frame.h"
#include "hardcopy_settings.h"
#include "hardcopy_state.h"

namespace hardcopy {

int printDocument(Ihandle*) {
  if (!frame::documentsOpen()) return IUP_DEFAULT;
  Ihandle* editor = frame::activeEditor();
  if (editor == nullptr) return IUP_DEFAULT;
  if (Ihandle* config = frame::settingsConfig()) {
    for (const PrintSetting& setting : kPrintSettings) {
      const char* stored = IupConfigGetVariableStr(config, kPrintGroup, setting.key);
      // A copy: the configuration frees its own copy whenever the value changes.
      if (auto value = editorValue(setting, stored)) {
        IupSetStrAttribute(editor, setting.editorAttribute, value->c_str());
      }
    }
  }
  IupSetAttribute(editor, "PRINT", "");
  return IUP_DEFAULT;
}

}  // namespace hardcopy
