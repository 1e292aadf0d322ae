/* iup_scintilla.h: the editor control. In the real toolkit it lives in its own library
 * (iup_scintilla); only the host calls these two functions. */
#ifndef IUP_SCINTILLA_H
#define IUP_SCINTILLA_H

/* Like the real header it includes nothing: include iup.h first. */

#ifdef __cplusplus
extern "C" {
#endif

IUP_EXPORT void IupScintillaOpen(void);
IUP_EXPORT Ihandle* IupScintilla(void);

#ifdef __cplusplus
}
#endif

#endif /* IUP_SCINTILLA_H */
