// colfill_unbound_test.cpp: plug_colfill in a program that exports no host procedures, so
// both stay unbound at library load: the dialog still opens, and OK changes nothing.
#include <gtest/gtest.h>

#include <string>

#include <iup.h>
#include <iup_driver.h>
#include <iup_scintilla.h>

#include "hand_built_host.h"

namespace hand_host {
namespace {

struct Answer {
  int shown = 0;
};

void answerWithOk(Ihandle* dialog, void* user) {
  ++static_cast<Answer*>(user)->shown;
  IupSetAttribute(IupGetDialogChild(dialog, "PLUG_BPTXT"), "VALUE", "ab");
  IupSetAttribute(IupGetDialogChild(dialog, "PLUG_BPUPDOWNCOLUMN"), "VALUE", "1");
  IupSetAttribute(IupGetDialogChild(dialog, "PLUG_BPUPDOWNFSTR"), "VALUE", "1");
  IupDriverActivate(IupGetDialogChild(dialog, "PLUG_BPOK"));
  IupDriverClose(dialog);
}

TEST(ColfillWithoutHostProcedures, OkChangesNothing) {
  frame::InitPluginProc init = loadInitProc(COLFILL_PLUGIN_PATH);
  ASSERT_NE(init, nullptr);
  HandBuiltHost host;
  ASSERT_EQ(init(host.record(), 0, 0, 0), 1);
  Ihandle* item = findByTitle(host.menuBar(), "Block paste");
  ASSERT_NE(item, nullptr);
  Ihandle* editor = host.openDocument("\txyz\nxyz\n");
  IupSetAttribute(editor, "ISCHANGES", "NO");
  IupSetAttribute(editor, "UNDO", "CLEAR");  // any value but YES or ALL empties the history

  Answer answer;
  IupDriverSetPopupHandler(answerWithOk, &answer);
  EXPECT_EQ(IupDriverActivate(item), IUP_DEFAULT);
  IupDriverSetPopupHandler(nullptr, nullptr);
  EXPECT_EQ(answer.shown, 1);
  EXPECT_STREQ(IupGetAttribute(editor, "VALUE"), "\txyz\nxyz\n");
  EXPECT_STREQ(IupGetAttribute(editor, "ISCHANGES"), "NO");
  EXPECT_STREQ(IupGetAttribute(editor, "UNDO"), "NO") << "no undo step either";
}

}  // namespace
}  // namespace hand_host
