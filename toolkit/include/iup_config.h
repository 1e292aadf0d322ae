/* iup_config.h: IupConfig, a element holding "GROUP.KEY" variables that load from and save to a
 * text file of "[group]" headers and "key=value" lines. */
#ifndef IUP_CONFIG_H
#define IUP_CONFIG_H

/* Like the real header it includes nothing: include iup.h first. */

#ifdef __cplusplus
extern "C" {
#endif

IUP_EXPORT Ihandle* IupConfig(void);
IUP_EXPORT int IupConfigLoad(Ihandle* ih);
IUP_EXPORT int IupConfigSave(Ihandle* ih);
IUP_EXPORT void IupConfigSetVariableStr(Ihandle* ih, const char* group, const char* key,
                                        const char* value);
IUP_EXPORT const char* IupConfigGetVariableStr(Ihandle* ih, const char* group, const char* key);
IUP_EXPORT void IupConfigSetVariableInt(Ihandle* ih, const char* group, const char* key, int value);
IUP_EXPORT int IupConfigGetVariableInt(Ihandle* ih, const char* group, const char* key);
IUP_EXPORT const char* IupConfigGetVariableStrDef(Ihandle* ih, const char* group, const char* key,
                                                  const char* def);
IUP_EXPORT int IupConfigGetVariableIntDef(Ihandle* ih, const char* group, const char* key, int def);

#ifdef __cplusplus
}
#endif

#endif /* IUP_CONFIG_H */
