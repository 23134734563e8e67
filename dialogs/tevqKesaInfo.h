#pragma once
// A small modal box that shows a longer rich-text message (a report of what
// an operation did, or the reasons why it was refused) with one close
// button (F4 and F12 close it too).

#include <QString>

#include "tevqKesaDialog.h"

class tevQPushButton;
class tevQTextBrowser;

class tevqKesaInfo : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaInfo(tevqKesaIf *kesa, const QString &title, const QString &text);

  // Shows the box modally and returns when the user has closed it.
  static void showInfo(tevqKesaIf *kesa, const QString &title, const QString &text);

  tevQTextBrowser *browser() const { return browser_; }
  tevQPushButton *closeButton() const { return close_; }

 private:
  tevQTextBrowser *browser_;  // child
  tevQPushButton *close_;     // child
};
