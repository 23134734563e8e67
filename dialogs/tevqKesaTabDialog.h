#pragma once
// Base of the program's tab dialogs whose tabs are pages (tevqKesaDialog):
// hands navigation events to its pages and shows the page that took one,
// moves from page to page when Return runs off the end of a page, raises a
// page on request of the main window or of a check-result path, the shared
// accelerators, the stored window position and the log lines.
//
// Its pages are the tevqKesaDialog objects of its tabs, tab by tab in tab
// order, each followed by the pages inside it.

#include <QList>

#include "tevQTabDialog.h"
#include "tevqKesaEventNav.h"
#include "tevqKesaKNav.h"

class tevqKesaAccel;
class tevqKesaDialog;
class tevqKesaIf;

class tevqKesaTabDialog : public tevQTabDialog {
  Q_OBJECT

 public:
  tevqKesaTabDialog(QWidget *parent, tevqKesaIf *kesa, const char *name = nullptr,
                    bool modal = false, Qt::WindowFlags f = Qt::WindowFlags());
  ~tevqKesaTabDialog() override;

  tevqKesaIf *kesaIf() const { return kesa; }
  // The shared accelerators and F12; a second call only enables them again.
  void initAccel();
  void syncNavHints();
  bool isPage(QWidget *w) const;
  QList<tevqKesaDialog *> pages() const;
  // Hands a check-result path to the pages and shows the page that took it.
  void fireKNavigateTo(tevqKesaKNav *k);
  void saveWinPos();
  void restoreWinPos();
  // May the dialog close; the company window overrides it.
  virtual bool closeOk() { return true; }

 public slots:
  void hdlNav(tevqKesaEventNav *e);
  void hdlNavNextTab(bool forward);
  void hdlShowPage(tevqKesaDialog *page);
  void panic();

 protected slots:
  void init();
  void hdlDialogStdAccel(int id);

 signals:
  void navigateTo(tevqKesaEventNav *e);
  void kNavigateTo(tevqKesaKNav *k);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

  tevqKesaIf *kesa;  // the main window, not owned

 private:
  tevqKesaAccel *mainAccel_ = nullptr;  // child
  tevqKesaAccel *stdAccel_ = nullptr;   // child
};
