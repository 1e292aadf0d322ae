// Every call and constant of the IUP subset is declared with IUP's own signature and value:
// the function pointer types below are those of the declaration table the plug-ins are written
// against, so a changed parameter or return type fails to compile. This file also compiles all
// public headers as C++.
#include <gtest/gtest.h>

#include <type_traits>

#include "iup.h"
#include "iup_config.h"
#include "iup_driver.h"
#include "iup_scintilla.h"
#include "iupkey.h"

// Defined in a translation unit built as C. C linkage keeps the name unmangled, so that the linker
// can match this declaration with the definition there.
extern "C" int toolkit_headers_c_check(void);

// decltype(&fn) is an unevaluated operand, so a check calls nothing. std::is_same_v allows no
// conversion: char* for const char*, a missing ellipsis or an added noexcept makes a different
// type and fails. The parameter list is passed in its own parentheses, which keeps its commas from
// splitting the macro arguments: (IupGetInt, int, (Ihandle*, const char*)) becomes a comparison
// with int(*)(Ihandle*, const char*). The function name is stringized into the message, so the
// compiler error names the call that differs.
#define CHECK_SIGNATURE(fn, ret, params) \
  static_assert(std::is_same_v<decltype(&fn), ret(*) params>, #fn " has the wrong signature")

namespace {

// The body holds nothing but static assertions, so all the work is done when the file is compiled
// and the function needs no caller. [[maybe_unused]] keeps the compiler from warning about an
// uncalled function with internal linkage. A call added to the headers needs its own line here to
// be covered.
[[maybe_unused]] void checkSignatures() {
  CHECK_SIGNATURE(IupOpen, int, (int*, char***));
  CHECK_SIGNATURE(IupClose, void, (void));
  CHECK_SIGNATURE(IupMainLoop, int, (void));
  CHECK_SIGNATURE(IupLoopStep, int, (void));
  CHECK_SIGNATURE(IupExitLoop, void, (void));
  CHECK_SIGNATURE(IupFlush, void, (void));
  CHECK_SIGNATURE(IupSetAttribute, void, (Ihandle*, const char*, const char*));
  CHECK_SIGNATURE(IupSetStrAttribute, void, (Ihandle*, const char*, const char*));
  CHECK_SIGNATURE(IupSetAttributes, Ihandle*, (Ihandle*, const char*));
  CHECK_SIGNATURE(IupSetInt, void, (Ihandle*, const char*, int));
  // The ellipsis is part of the function type, so a declaration with the same fixed parameters but
  // no variable arguments would not match.
  CHECK_SIGNATURE(IupSetStrf, void, (Ihandle*, const char*, const char*, ...));
  CHECK_SIGNATURE(IupSetAttributeId, void, (Ihandle*, const char*, int, const char*));
  CHECK_SIGNATURE(IupSetStrAttributeId, void, (Ihandle*, const char*, int, const char*));
  CHECK_SIGNATURE(IupSetIntId, void, (Ihandle*, const char*, int, int));
  CHECK_SIGNATURE(IupSetStrfId, void, (Ihandle*, const char*, int, const char*, ...));
  // The result is a plain char*, while IupConfigGetVariableStr below returns const char*. The two
  // are distinct types here, so adding or dropping const in a header breaks the build.
  CHECK_SIGNATURE(IupGetAttribute, char*, (Ihandle*, const char*));
  CHECK_SIGNATURE(IupGetInt, int, (Ihandle*, const char*));
  CHECK_SIGNATURE(IupGetIntInt, int, (Ihandle*, const char*, int*, int*));
  CHECK_SIGNATURE(IupGetAttributeId, char*, (Ihandle*, const char*, int));
  CHECK_SIGNATURE(IupGetIntId, int, (Ihandle*, const char*, int));
  CHECK_SIGNATURE(IupSetAttributeHandle, void, (Ihandle*, const char*, Ihandle*));
  CHECK_SIGNATURE(IupGetAttributeHandle, Ihandle*, (Ihandle*, const char*));
  CHECK_SIGNATURE(IupResetAttribute, void, (Ihandle*, const char*));
  CHECK_SIGNATURE(IupStoreAttribute, void, (Ihandle*, const char*, const char*));
  // These four lines use the name Icallback on both sides of the comparison. They would still pass
  // if the alias itself changed, which is why it is pinned separately below.
  CHECK_SIGNATURE(IupSetCallback, Icallback, (Ihandle*, const char*, Icallback));
  CHECK_SIGNATURE(IupGetCallback, Icallback, (Ihandle*, const char*));
  CHECK_SIGNATURE(IupSetFunction, Icallback, (const char*, Icallback));
  CHECK_SIGNATURE(IupGetFunction, Icallback, (const char*));
  CHECK_SIGNATURE(IupSetGlobal, void, (const char*, const char*));
  CHECK_SIGNATURE(IupSetStrGlobal, void, (const char*, const char*));
  CHECK_SIGNATURE(IupGetGlobal, char*, (const char*));
  CHECK_SIGNATURE(IupSetHandle, Ihandle*, (const char*, Ihandle*));
  CHECK_SIGNATURE(IupGetHandle, Ihandle*, (const char*));
  CHECK_SIGNATURE(IupGetName, char*, (Ihandle*));
  CHECK_SIGNATURE(IupGetClassName, char*, (Ihandle*));
  CHECK_SIGNATURE(IupGetChild, Ihandle*, (Ihandle*, int));
  CHECK_SIGNATURE(IupGetChildCount, int, (Ihandle*));
  CHECK_SIGNATURE(IupGetChildPos, int, (Ihandle*, Ihandle*));
  CHECK_SIGNATURE(IupGetNextChild, Ihandle*, (Ihandle*, Ihandle*));
  CHECK_SIGNATURE(IupGetParent, Ihandle*, (Ihandle*));
  CHECK_SIGNATURE(IupGetDialog, Ihandle*, (Ihandle*));
  CHECK_SIGNATURE(IupGetDialogChild, Ihandle*, (Ihandle*, const char*));
  CHECK_SIGNATURE(IupAppend, Ihandle*, (Ihandle*, Ihandle*));
  CHECK_SIGNATURE(IupInsert, Ihandle*, (Ihandle*, Ihandle*, Ihandle*));
  CHECK_SIGNATURE(IupDetach, void, (Ihandle*));
  CHECK_SIGNATURE(IupMap, int, (Ihandle*));
  CHECK_SIGNATURE(IupUnmap, void, (Ihandle*));
  CHECK_SIGNATURE(IupRefresh, void, (Ihandle*));
  CHECK_SIGNATURE(IupRefreshChildren, void, (Ihandle*));
  CHECK_SIGNATURE(IupUpdate, void, (Ihandle*));
  CHECK_SIGNATURE(IupRedraw, void, (Ihandle*, int));
  CHECK_SIGNATURE(IupSetFocus, Ihandle*, (Ihandle*));
  CHECK_SIGNATURE(IupGetFocus, Ihandle*, (void));
  CHECK_SIGNATURE(IupDestroy, void, (Ihandle*));
  CHECK_SIGNATURE(IupShow, int, (Ihandle*));
  CHECK_SIGNATURE(IupShowXY, int, (Ihandle*, int, int));
  CHECK_SIGNATURE(IupHide, int, (Ihandle*));
  CHECK_SIGNATURE(IupPopup, int, (Ihandle*, int, int));
  CHECK_SIGNATURE(IupMessage, void, (const char*, const char*));
  CHECK_SIGNATURE(IupDialog, Ihandle*, (Ihandle*));
  // The container constructors come in pairs: one takes its children as variable arguments, and
  // the one ending in v takes them as an array of Ihandle*.
  CHECK_SIGNATURE(IupVbox, Ihandle*, (Ihandle*, ...));
  CHECK_SIGNATURE(IupVboxv, Ihandle*, (Ihandle**));
  CHECK_SIGNATURE(IupHbox, Ihandle*, (Ihandle*, ...));
  CHECK_SIGNATURE(IupHboxv, Ihandle*, (Ihandle**));
  CHECK_SIGNATURE(IupGridBox, Ihandle*, (Ihandle*, ...));
  CHECK_SIGNATURE(IupGridBoxv, Ihandle*, (Ihandle**));
  CHECK_SIGNATURE(IupFrame, Ihandle*, (Ihandle*));
  CHECK_SIGNATURE(IupFill, Ihandle*, (void));
  CHECK_SIGNATURE(IupLabel, Ihandle*, (const char*));
  CHECK_SIGNATURE(IupButton, Ihandle*, (const char*, const char*));
  CHECK_SIGNATURE(IupToggle, Ihandle*, (const char*, const char*));
  CHECK_SIGNATURE(IupText, Ihandle*, (const char*));
  CHECK_SIGNATURE(IupVal, Ihandle*, (const char*));
  CHECK_SIGNATURE(IupList, Ihandle*, (const char*));
  CHECK_SIGNATURE(IupTree, Ihandle*, (void));
  CHECK_SIGNATURE(IupTabs, Ihandle*, (Ihandle*, ...));
  CHECK_SIGNATURE(IupTabsv, Ihandle*, (Ihandle**));
  CHECK_SIGNATURE(IupTimer, Ihandle*, (void));
  CHECK_SIGNATURE(IupImage, Ihandle*, (int, int, const unsigned char*));
  CHECK_SIGNATURE(IupImageRGB, Ihandle*, (int, int, const unsigned char*));
  CHECK_SIGNATURE(IupImageRGBA, Ihandle*, (int, int, const unsigned char*));
  CHECK_SIGNATURE(IupMenu, Ihandle*, (Ihandle*, ...));
  CHECK_SIGNATURE(IupMenuv, Ihandle*, (Ihandle**));
  CHECK_SIGNATURE(IupItem, Ihandle*, (const char*, const char*));
  CHECK_SIGNATURE(IupSubmenu, Ihandle*, (const char*, Ihandle*));
  CHECK_SIGNATURE(IupSeparator, Ihandle*, (void));
  CHECK_SIGNATURE(IupUser, Ihandle*, (void));
  CHECK_SIGNATURE(IupConvertXYToPos, int, (Ihandle*, int, int));
  CHECK_SIGNATURE(IupTextConvertLinColToPos, void, (Ihandle*, int, int, int*));
  CHECK_SIGNATURE(IupTextConvertPosToLinCol, void, (Ihandle*, int, int*, int*));
  CHECK_SIGNATURE(IupTreeGetId, int, (Ihandle*, void*));
  CHECK_SIGNATURE(IupTreeSetUserId, int, (Ihandle*, int, void*));
  CHECK_SIGNATURE(IupTreeGetUserId, void*, (Ihandle*, int));
  CHECK_SIGNATURE(IupConfig, Ihandle*, (void));
  CHECK_SIGNATURE(IupConfigLoad, int, (Ihandle*));
  CHECK_SIGNATURE(IupConfigSave, int, (Ihandle*));
  CHECK_SIGNATURE(IupConfigSetVariableStr, void, (Ihandle*, const char*, const char*, const char*));
  CHECK_SIGNATURE(IupConfigGetVariableStr, const char*, (Ihandle*, const char*, const char*));
  CHECK_SIGNATURE(IupConfigSetVariableInt, void, (Ihandle*, const char*, const char*, int));
  CHECK_SIGNATURE(IupConfigGetVariableInt, int, (Ihandle*, const char*, const char*));
  CHECK_SIGNATURE(IupConfigGetVariableStrDef, const char*,
                  (Ihandle*, const char*, const char*, const char*));
  CHECK_SIGNATURE(IupConfigGetVariableIntDef, int, (Ihandle*, const char*, const char*, int));
  CHECK_SIGNATURE(IupScintillaOpen, void, (void));
  CHECK_SIGNATURE(IupScintilla, Ihandle*, (void));
}

// Pins the alias itself, as the checks above would follow any change to it. Callbacks with other
// parameter lists have to be cast to this type before they are registered, which the tests do with
// cb().
static_assert(std::is_same_v<Icallback, int (*)(Ihandle*)>);

// One row of the table below. The macro's name is stored as text because the preprocessor replaces
// the macro by its number, and a failure message could not name it otherwise. Both numbers are
// long, so that negative codes and values up to 0xFFFF compare without a change of sign.
struct Constant {
  const char* name;
  long value;
  long expected;
};

// The second column comes from the headers and the third is written out by hand, so a changed
// header value shows up as a mismatch. Several names share one value: IUP_IGNORE, IUP_OPENED and
// IUP_INVALID are all -1, IUP_LEFT equals IUP_TOP, and IUP_RIGHT equals IUP_BOTTOM. Code can tell
// these apart by context alone. The button codes 49 to 53 are the characters '1' to '5', not the
// numbers 1 to 5. K_F11 is 65480, ten above K_F1 at 0xFFBE, which is 65470.
const Constant kConstants[] = {
    {"IUP_IGNORE", IUP_IGNORE, -1},
    {"IUP_DEFAULT", IUP_DEFAULT, -2},
    {"IUP_CLOSE", IUP_CLOSE, -3},
    {"IUP_CONTINUE", IUP_CONTINUE, -4},
    {"IUP_ERROR", IUP_ERROR, 1},
    {"IUP_NOERROR", IUP_NOERROR, 0},
    {"IUP_OPENED", IUP_OPENED, -1},
    {"IUP_INVALID", IUP_INVALID, -1},
    {"IUP_INVALID_ID", IUP_INVALID_ID, -10},
    {"IUP_CENTER", IUP_CENTER, 0xFFFF},
    {"IUP_LEFT", IUP_LEFT, 0xFFFE},
    {"IUP_TOP", IUP_TOP, 0xFFFE},
    {"IUP_RIGHT", IUP_RIGHT, 0xFFFD},
    {"IUP_BOTTOM", IUP_BOTTOM, 0xFFFD},
    {"IUP_MOUSEPOS", IUP_MOUSEPOS, 0xFFFC},
    {"IUP_CURRENT", IUP_CURRENT, 0xFFFB},
    {"IUP_CENTERPARENT", IUP_CENTERPARENT, 0xFFFA},
    {"IUP_LEFTPARENT", IUP_LEFTPARENT, 0xFFF9},
    {"IUP_RIGHTPARENT", IUP_RIGHTPARENT, 0xFFF8},
    {"IUP_BUTTON1", IUP_BUTTON1, 49},
    {"IUP_BUTTON2", IUP_BUTTON2, 50},
    {"IUP_BUTTON3", IUP_BUTTON3, 51},
    {"IUP_BUTTON4", IUP_BUTTON4, 52},
    {"IUP_BUTTON5", IUP_BUTTON5, 53},
    {"K_BS", K_BS, 8},
    {"K_TAB", K_TAB, 9},
    {"K_CR", K_CR, 13},
    {"K_ESC", K_ESC, 0xFF1B},
    {"K_UP", K_UP, 0xFF52},
    {"K_DOWN", K_DOWN, 0xFF54},
    {"K_DEL", K_DEL, 0xFFFF},
    {"K_F1", K_F1, 0xFFBE},
    {"K_F11", K_F11, 65480},
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong constant by name.
TEST(Signatures, ConstantsHaveIupValues) {
  for (const Constant& c : kConstants)
    EXPECT_EQ(c.value, c.expected) << c.name;
}

// Applying a modifier to key 0 leaves just its flag, which shows that the four flags are separate
// bits far above the key codes in the table.
TEST(Signatures, KeyModifierFlags) {
  EXPECT_EQ(iup_XkeyShift(0), 0x10000000);
  EXPECT_EQ(iup_XkeyCtrl(0), 0x20000000);
  EXPECT_EQ(iup_XkeyAlt(0), 0x40000000);
  // 0x80000000 is the top bit of a 32-bit value and does not fit in a signed int. The cast makes
  // both sides unsigned, so the comparison does not depend on the sign of the macro's result.
  EXPECT_EQ(static_cast<unsigned>(iup_XkeySys(0)), 0x80000000u);
  // A round trip through one modifier: 'S' is 0x53, with Ctrl it becomes 0x20000053, the Ctrl test
  // finds its bit, the Alt test does not, and the base macro strips the flag to give 'S' again.
  EXPECT_TRUE(iup_isCtrlXkey(iup_XkeyCtrl('S')));
  EXPECT_FALSE(iup_isAltXkey(iup_XkeyCtrl('S')));
  EXPECT_EQ(iup_XkeyBase(iup_XkeyCtrl('S')), 'S');
}

TEST(Signatures, StatusStringMacros) {
  // Each status macro looks at one fixed position of the string: 'S' at index 0, '1' at index 2
  // and 'D' at index 5. Index 1, where Ctrl would be shown, is blank, so iup_iscontrol is false.
  // The blanks therefore matter, and removing one would shift the later flags.
  const char pressed[] = "S 1  D    ";
  const char none[] = "          ";
  EXPECT_TRUE(iup_isshift(pressed));
  EXPECT_TRUE(iup_isbutton1(pressed));
  EXPECT_TRUE(iup_isdouble(pressed));
  EXPECT_FALSE(iup_iscontrol(pressed));
  EXPECT_FALSE(iup_isbutton1(none));
  EXPECT_FALSE(iup_isdouble(none));
}

// The expected number is the sum 5 + 2 + 1 + 1, so a check added to or removed from the C side has
// to change it here too.
TEST(Signatures, HeadersCompileAsC) {
  // The C translation unit's own checks: 5 non-null pointers, two status tests, K_F11, Ctrl.
  EXPECT_EQ(toolkit_headers_c_check(), 9);
}

}  // namespace
