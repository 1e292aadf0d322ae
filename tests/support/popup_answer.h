// popup_answer.h: answers the modal dialogs a test brings up, through the stand-in driver's
// popup handler, for as long as the answer object lives.
#ifndef TESTS_SUPPORT_POPUP_ANSWER_H
#define TESTS_SUPPORT_POPUP_ANSWER_H

#include <functional>
#include <utility>

#include <iup.h>
#include <iup_driver.h>

// Answers every modal dialog with `answer` while it lives.
class PopupAnswer {
 public:
  explicit PopupAnswer(std::function<void(Ihandle*)> answer) : answer_(std::move(answer)) {
    IupDriverSetPopupHandler(&PopupAnswer::dispatch, this);
  }
  ~PopupAnswer() { IupDriverSetPopupHandler(nullptr, nullptr); }
  PopupAnswer(const PopupAnswer&) = delete;
  PopupAnswer& operator=(const PopupAnswer&) = delete;
  int shown() const { return shown_; }

 private:
  static void dispatch(Ihandle* dialog, void* self) {
    auto* answer = static_cast<PopupAnswer*>(self);
    ++answer->shown_;
    answer->answer_(dialog);
  }
  std::function<void(Ihandle*)> answer_;
  int shown_ = 0;
};

#endif  // TESTS_SUPPORT_POPUP_ANSWER_H
