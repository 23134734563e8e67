#pragma once
// The control check ("Kontrolle"): runs the record checks over the company and
// the employees of the current period (or the company alone, or one employee
// record), lists the messages with headings and links, leads from a message
// link to its field and from a code link to the message's description (where
// a hint can be suppressed), and prints or exports the list. The run dialog
// keeps a hidden embedded instance and reads its counts and text.

#include <QString>
#include <QStringList>

#include "tevqKesaDialog.h"

class QComboBox;
class QLineEdit;
class QPainter;
class QPrinter;
class QPushButton;
class QTextBrowser;
struct ke_xml_k;
struct tevqKesaKNav;

class tevqKesaK : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Scope of a run.
  enum KMode : int { KModeAll = 0, KModeFirma = 1, KModePnr = 2, KModePnrNeu = 3, KModePnrNach = 4 };

  tevqKesaK(QWidget *parent, tevqKesaIf *kesa, bool embedded);
  ~tevqKesaK() override;

  // Refills the scope box; modes 2 to 4 add and select the item of employee
  // pnr (month: of the new or back calculation).
  void setMode(int mode, int pnr, int month);
  // The counts over the current list (a list must exist).
  void cnt(int *hints, int *errors, int *preAllowed) const;
  // "keine Fehler oder Hinweise gefunden", "2 Hinweise, 1 Fehler gefunden", ...
  QString statusText() const;
  // The rich text of the list (with the introduction when embedded).
  QString fmtText();
  // Handles a link of the list: 0 when handled, 1 on failure; *target (when
  // given) receives the window the path reached, or null.
  int kNav(const QString &href, QWidget **target);

  // The list of the last run (null before the first), kept by the dialog.
  ke_xml_k *list() const { return list_; }
  bool isEmbedded() const { return embedded_; }

 public slots:
  void start();
  void doPrint();

 private:
  bool embedded_;
  ke_xml_k *list_ = nullptr;
};
