// documents.h: the gate of every document command and the one lookup of the active editor.
#ifndef FRAME_DOCUMENTS_H
#define FRAME_DOCUMENTS_H

#include <iup.h>

namespace frame {

// True when hostRecord's tab container exists and has two or more children (the start page is
// one of them); false for a null record or null tabs, without calling the toolkit on null.
bool documentsOpen();

// The editor of the active tab: "VALUEPOS" read as a number and rounded; an editor only for a
// position from 1 to the tab count - 1 (and inside the editor array) whose slot is not null,
// else null. Every command does nothing on null.
Ihandle* activeEditor();

}  // namespace frame

#endif  // FRAME_DOCUMENTS_H
