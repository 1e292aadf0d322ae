/* iupkey.h: key codes passed to K_ANY, GLOBALKEYPRESS_CB and a host's hot-key hook.
 * Printable keys are their character codes; the others follow IUP 3.30. */
#ifndef IUPKEY_H
#define IUPKEY_H

#define K_SP ' '
#define K_BS 8
#define K_TAB 9
#define K_LF 10
#define K_CR 13
#define K_ESC 0xFF1B
#define K_PAUSE 0xFF13
#define K_HOME 0xFF50
#define K_LEFT 0xFF51
#define K_UP 0xFF52
#define K_RIGHT 0xFF53
#define K_DOWN 0xFF54
#define K_PGUP 0xFF55
#define K_PGDN 0xFF56
#define K_END 0xFF57
#define K_INS 0xFF63
#define K_DEL 0xFFFF
#define K_F1 0xFFBE
#define K_F2 0xFFBF
#define K_F3 0xFFC0
#define K_F4 0xFFC1
#define K_F5 0xFFC2
#define K_F6 0xFFC3
#define K_F7 0xFFC4
#define K_F8 0xFFC5
#define K_F9 0xFFC6
#define K_F10 0xFFC7
#define K_F11 0xFFC8
#define K_F12 0xFFC9

/* Modifier flags, or-ed into a key code */
#define iup_isShiftXkey(_c) (((_c) & 0x10000000) != 0)
#define iup_isCtrlXkey(_c) (((_c) & 0x20000000) != 0)
#define iup_isAltXkey(_c) (((_c) & 0x40000000) != 0)
#define iup_isSysXkey(_c) (((_c) & 0x80000000) != 0)
#define iup_XkeyBase(_c) ((_c) & 0x0FFFFFFF)
#define iup_XkeyShift(_c) ((_c) | 0x10000000)
#define iup_XkeyCtrl(_c) ((_c) | 0x20000000)
#define iup_XkeyAlt(_c) ((_c) | 0x40000000)
#define iup_XkeySys(_c) ((int)((unsigned int)(_c) | 0x80000000u))

#endif /* IUPKEY_H */
