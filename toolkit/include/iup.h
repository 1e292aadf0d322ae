/* iup.h: the part of the IUP C API that marlpad and its plug-ins use.
 *
 * Names, types, constants and signatures are those of IUP 3.30's public header, so that code
 * written against this header builds unchanged against the real toolkit. Every function is a
 * plain C function with the platform's default calling convention. */
#ifndef IUP_H
#define IUP_H

#include "iupkey.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef IUP_EXPORT
#if defined(_WIN32)
#define IUP_EXPORT
#else
/* Default visibility keeps these symbols exported when the library is built with hidden
   visibility, so separately loaded plug-ins can still link to them. */
#define IUP_EXPORT __attribute__((visibility("default")))
#endif
#endif

/* Opaque to users of this header: they hold only pointers and reach attributes, callbacks and
   children through the functions below. */
typedef struct Ihandle_ Ihandle;
/* Callbacks with more parameters, such as ACTION(ih, state) of a toggle, are cast to this type for
   storage and must be cast back to their real signature before being called. */
typedef int (*Icallback)(Ihandle*);

/* Callback return values */
#define IUP_IGNORE -1
#define IUP_DEFAULT -2
#define IUP_CLOSE -3
#define IUP_CONTINUE -4

/* Function results */
#define IUP_ERROR 1
/* Success is zero, so a result must be compared with this constant and not tested as a boolean. */
#define IUP_NOERROR 0
#define IUP_OPENED -1
#define IUP_INVALID -1
/* Not -1, because negative ids can be real ones, as in "TITLE-1". The Id setters and getters treat
   this value as "no id" and use the bare name. */
#define IUP_INVALID_ID -10

/* Dialog positions */
#define IUP_CENTER 0xFFFF
#define IUP_LEFT 0xFFFE
#define IUP_RIGHT 0xFFFD
#define IUP_MOUSEPOS 0xFFFC
#define IUP_CURRENT 0xFFFB
#define IUP_CENTERPARENT 0xFFFA
#define IUP_LEFTPARENT 0xFFF9
#define IUP_RIGHTPARENT 0xFFF8
#define IUP_TOP IUP_LEFT
#define IUP_BOTTOM IUP_RIGHT

/* SHOW_CB states */
#define IUP_SHOW 0
#define IUP_RESTORE 1
#define IUP_MINIMIZE 2
#define IUP_MAXIMIZE 3
#define IUP_HIDE 4

/* Mouse buttons */
#define IUP_BUTTON1 '1'
/* Buttons are character codes: the second button is '2' (50), not the number 2. */
#define IUP_BUTTON2 '2'
#define IUP_BUTTON3 '3'
#define IUP_BUTTON4 '4'
#define IUP_BUTTON5 '5'

/* Mouse status string: 10 characters, a space where a flag is not set */
#define iup_isshift(_s) (_s[0] == 'S')
#define iup_iscontrol(_s) (_s[1] == 'C')
#define iup_isbutton1(_s) (_s[2] == '1')
#define iup_isbutton2(_s) (_s[3] == '2')
#define iup_isbutton3(_s) (_s[4] == '3')
/* In "  1  D    " index 2 holds '1' and index 5 holds 'D', so this and iup_isbutton1 are both
   true. */
#define iup_isdouble(_s) (_s[5] == 'D')
#define iup_isalt(_s) (_s[6] == 'A')
#define iup_issys(_s) (_s[7] == 'Y')
#define iup_isbutton4(_s) (_s[8] == '4')
#define iup_isbutton5(_s) (_s[9] == '5')

/* Main API */
IUP_EXPORT int IupOpen(int* argc, char*** argv);
IUP_EXPORT void IupClose(void);
IUP_EXPORT int IupMainLoop(void);
IUP_EXPORT int IupLoopStep(void);
IUP_EXPORT void IupExitLoop(void);
IUP_EXPORT void IupFlush(void);

/* Attributes */
IUP_EXPORT void IupSetAttribute(Ihandle* ih, const char* name, const char* value);
/* Copies value, so a local buffer may be reused at once. IupSetAttribute keeps the caller's
   pointer, which must stay valid while it is stored. NULL removes the stored entry in both. */
IUP_EXPORT void IupSetStrAttribute(Ihandle* ih, const char* name, const char* value);
/* Values are copied. "A" without '=' passes NULL and so clears A, while A="" sets an empty string.
   Names and values are cut at 255 characters. */
IUP_EXPORT Ihandle* IupSetAttributes(Ihandle* ih, const char* str);
IUP_EXPORT void IupSetInt(Ihandle* ih, const char* name, int value);
/* The text is cut at 32766 characters and then copied. A NULL format changes nothing. */
IUP_EXPORT void IupSetStrf(Ihandle* ih, const char* name, const char* format, ...);
IUP_EXPORT void IupSetAttributeId(Ihandle* ih, const char* name, int id, const char* value);
IUP_EXPORT void IupSetStrAttributeId(Ihandle* ih, const char* name, int id, const char* value);
IUP_EXPORT void IupSetIntId(Ihandle* ih, const char* name, int id, int value);
IUP_EXPORT void IupSetStrfId(Ihandle* ih, const char* name, int id, const char* format, ...);
/* The result belongs to the toolkit or to whoever set it: don't free or write to it, and copy it
   before changing the attribute. A NULL ih reads a global, and a write-only attribute reads NULL. */
IUP_EXPORT char* IupGetAttribute(Ihandle* ih, const char* name);
/* Text that is no number is read as a boolean, giving 1 or 0, so a 0 may also mean the attribute
   is unset. */
IUP_EXPORT int IupGetInt(Ihandle* ih, const char* name);
IUP_EXPORT int IupGetIntInt(Ihandle* ih, const char* name, int* i1, int* i2);
/* Unlike IupGetAttribute, an id lookup stops at the element's own table: neither the parents nor
   the registered default are tried. */
IUP_EXPORT char* IupGetAttributeId(Ihandle* ih, const char* name, int id);
IUP_EXPORT int IupGetIntId(Ihandle* ih, const char* name, int id);
/* Stores the name of ih_named, not its pointer. An unnamed element first gets a name made from its
   address, so that IupGetAttributeHandle can find it again. */
IUP_EXPORT void IupSetAttributeHandle(Ihandle* ih, const char* name, Ihandle* ih_named);
IUP_EXPORT Ihandle* IupGetAttributeHandle(Ihandle* ih, const char* name);
/* Removes the stored value here and in every descendant, so that an inherited value can show
   through again. No attribute handler runs. */
IUP_EXPORT void IupResetAttribute(Ihandle* ih, const char* name);
IUP_EXPORT void IupStoreAttribute(Ihandle* ih, const char* name, const char* value);

/* Callbacks and globals */
IUP_EXPORT Icallback IupSetCallback(Ihandle* ih, const char* name, Icallback func);
/* Callbacks and attributes share their names: storing an attribute value drops a callback set
   under the same name on that element. */
IUP_EXPORT Icallback IupGetCallback(Ihandle* ih, const char* name);
IUP_EXPORT Icallback IupSetFunction(const char* name, Icallback func);
IUP_EXPORT Icallback IupGetFunction(const char* name);
IUP_EXPORT void IupSetGlobal(const char* name, const char* value);
/* The copying attribute setters come here when ih is NULL; IupSetAttribute goes to IupSetGlobal
   instead. */
IUP_EXPORT void IupSetStrGlobal(const char* name, const char* value);
IUP_EXPORT char* IupGetGlobal(const char* name);

/* Handle names */
IUP_EXPORT Ihandle* IupSetHandle(const char* name, Ihandle* ih);
IUP_EXPORT Ihandle* IupGetHandle(const char* name);
IUP_EXPORT char* IupGetName(Ihandle* ih);
IUP_EXPORT char* IupGetClassName(Ihandle* ih);

/* Hierarchy */
IUP_EXPORT Ihandle* IupGetChild(Ihandle* ih, int pos);
IUP_EXPORT int IupGetChildCount(Ihandle* ih);
IUP_EXPORT int IupGetChildPos(Ihandle* ih, Ihandle* child);
IUP_EXPORT Ihandle* IupGetNextChild(Ihandle* ih, Ihandle* child);
IUP_EXPORT Ihandle* IupGetParent(Ihandle* ih);
IUP_EXPORT Ihandle* IupGetDialog(Ihandle* ih);
IUP_EXPORT Ihandle* IupGetDialogChild(Ihandle* ih, const char* name);
IUP_EXPORT Ihandle* IupAppend(Ihandle* ih, Ihandle* child);
IUP_EXPORT Ihandle* IupInsert(Ihandle* ih, Ihandle* ref_child, Ihandle* child);
IUP_EXPORT void IupDetach(Ihandle* child);

/* Mapping, layout and display */
IUP_EXPORT int IupMap(Ihandle* ih);
/* While an element is unmapped, most attribute handlers do not run; values wait in its table for
   the next mapping, except those flagged to be dropped. */
IUP_EXPORT void IupUnmap(Ihandle* ih);
IUP_EXPORT void IupRefresh(Ihandle* ih);
IUP_EXPORT void IupRefreshChildren(Ihandle* ih);
IUP_EXPORT void IupUpdate(Ihandle* ih);
IUP_EXPORT void IupRedraw(Ihandle* ih, int children);
IUP_EXPORT Ihandle* IupSetFocus(Ihandle* ih);
IUP_EXPORT Ihandle* IupGetFocus(void);
IUP_EXPORT void IupDestroy(Ihandle* ih);
IUP_EXPORT int IupShow(Ihandle* ih);
IUP_EXPORT int IupShowXY(Ihandle* ih, int x, int y);
IUP_EXPORT int IupHide(Ihandle* ih);
/* Runs a nested loop and returns once the dialog is hidden, so the caller can read its fields
   afterwards and still has to destroy it. */
IUP_EXPORT int IupPopup(Ihandle* ih, int x, int y);
IUP_EXPORT void IupMessage(const char* title, const char* msg);

/* Elements */
IUP_EXPORT Ihandle* IupDialog(Ihandle* child);
/* The variable list must end with a null pointer; a plain 0 is an int and may be passed with the
   wrong size. The forms ending in v take an array that ends with NULL. */
IUP_EXPORT Ihandle* IupVbox(Ihandle* child, ...);
IUP_EXPORT Ihandle* IupVboxv(Ihandle** children);
IUP_EXPORT Ihandle* IupHbox(Ihandle* child, ...);
IUP_EXPORT Ihandle* IupHboxv(Ihandle** children);
IUP_EXPORT Ihandle* IupGridBox(Ihandle* child, ...);
IUP_EXPORT Ihandle* IupGridBoxv(Ihandle** children);
IUP_EXPORT Ihandle* IupFrame(Ihandle* child);
IUP_EXPORT Ihandle* IupFill(void);
IUP_EXPORT Ihandle* IupLabel(const char* title);
IUP_EXPORT Ihandle* IupButton(const char* title, const char* action);
IUP_EXPORT Ihandle* IupToggle(const char* title, const char* action);
IUP_EXPORT Ihandle* IupText(const char* action);
IUP_EXPORT Ihandle* IupVal(const char* type);
IUP_EXPORT Ihandle* IupList(const char* action);
IUP_EXPORT Ihandle* IupTree(void);
IUP_EXPORT Ihandle* IupTabs(Ihandle* child, ...);
IUP_EXPORT Ihandle* IupTabsv(Ihandle** children);
IUP_EXPORT Ihandle* IupTimer(void);
IUP_EXPORT Ihandle* IupImage(int width, int height, const unsigned char* pixels);
/* Pixels are three bytes each here, one in IupImage and four in IupImageRGBA: a 16 by 16 image
   needs 768, 256 or 1024 bytes. */
IUP_EXPORT Ihandle* IupImageRGB(int width, int height, const unsigned char* pixels);
IUP_EXPORT Ihandle* IupImageRGBA(int width, int height, const unsigned char* pixels);
IUP_EXPORT Ihandle* IupMenu(Ihandle* child, ...);
IUP_EXPORT Ihandle* IupMenuv(Ihandle** children);
IUP_EXPORT Ihandle* IupItem(const char* title, const char* action);
IUP_EXPORT Ihandle* IupSubmenu(const char* title, Ihandle* child);
IUP_EXPORT Ihandle* IupSeparator(void);
IUP_EXPORT Ihandle* IupUser(void);

/* Element helpers */
IUP_EXPORT int IupConvertXYToPos(Ihandle* ih, int x, int y);
IUP_EXPORT void IupTextConvertLinColToPos(Ihandle* ih, int lin, int col, int* pos);
IUP_EXPORT void IupTextConvertPosToLinCol(Ihandle* ih, int pos, int* lin, int* col);
/* Node ids are positions and shift when nodes are added or removed; looking a node up by its user
   pointer finds its current id. */
IUP_EXPORT int IupTreeGetId(Ihandle* ih, void* userid);
IUP_EXPORT int IupTreeSetUserId(Ihandle* ih, int id, void* userid);
IUP_EXPORT void* IupTreeGetUserId(Ihandle* ih, int id);

#ifdef __cplusplus
}
#endif

#endif /* IUP_H */
