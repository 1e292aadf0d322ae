/* The public headers and the driver header compile as C99 with every warning an error; the
 * function below takes the address of a few calls so that the declarations are really used. */
#include "iup.h"
#include "iup_config.h"
#include "iup_driver.h"
#include "iup_scintilla.h"
#include "iupkey.h"

int toolkit_headers_c_check(void);

int toolkit_headers_c_check(void) {
  int (*open_fn)(int*, char***) = IupOpen;
  Ihandle* (*vbox_fn)(Ihandle*, ...) = IupVbox;
  const char* (*get_var)(Ihandle*, const char*, const char*) = IupConfigGetVariableStr;
  Ihandle* (*sci_fn)(void) = IupScintilla;
  int (*activate_fn)(Ihandle*) = IupDriverActivate;
  const char status[] = "  1  D    ";
  return (open_fn != 0) + (vbox_fn != 0) + (get_var != 0) + (sci_fn != 0) + (activate_fn != 0) +
         iup_isbutton1(status) + iup_isdouble(status) + (K_F11 == 65480) +
         (iup_isCtrlXkey(iup_XkeyCtrl('S')) ? 1 : 0);
}
