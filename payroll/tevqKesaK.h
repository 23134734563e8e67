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

class QFrame;
class QTimer;
class QPainter;
class QPrinter;
class tevQComboBox;
class tevQLineEdit;
class tevQTextBrowser;
class tevqKesaPushButton;
struct ke_xml_k;
struct ke_xml_k_msg;
struct tevq_kesa_hign_list;
struct keKRunEnv;
struct tev_el_estack;
struct tevqKesaKNav;

class tevqKesaK : public tevqKesaDialog {
  Q_OBJECT

 public:
  // Scope of a run (the same values as keKMode).
  enum KMode : int { KModeAll = 0, KModeFirma = 1, KModePnr = 2, KModePnrNeu = 3, KModePnrNach = 4 };

  // Modal when embedded (the run dialog's instance); then init runs at once,
  // else from the event loop.
  tevqKesaK(QWidget *parent, tevqKesaIf *kesa, bool embedded);
  ~tevqKesaK() override;

  // Refills the scope box; modes 0 and 1 select "gesamte Abrechnung" or
  // "Firma"; modes 2 to 4 add and select the item of employee pnr (with the
  // month of the new or back calculation) and keep them.
  void setMode(int mode, int pnr, int month);
  // The counts over the current list (a list must exist).
  void cnt(int *hints, int *errors, int *preAllowed) const;
  // "keine Fehler oder Hinweise gefunden", "2 Hinweise, 1 Fehler gefunden", ...
  QString statusText() const;
  // The rich text of the list (with the introduction when embedded); gives
  // the code links their numbers.
  QString fmtText();
  // Handles a link of the list: 0 when handled, 1 on failure (lines pushed
  // on the dialog's error stack); *target (when given) receives the window
  // the path reached, or null.
  int kNav(const QString &href, QWidget **target);

  // The path of a link text (':' form); null when it cannot be split.
  static tevqKesaKNav *href2KNav(const char *text);
  // A link as a text browser reports it, with its percent escapes resolved.
  static QString linkText(const QString &href);
  // The code link and the text of a message, as the list shows them.
  QString msgCodeLink(ke_xml_k_msg *msg);
  static QString msgRichText(const ke_xml_k_msg *msg);
  // The heading of a locator in the current list, or null.
  const ke_xml_k_msg *msgDesc(const char *locator) const;
  // Drops suppressed hints from the current list.
  void removeHign(const tevq_kesa_hign_list *hign);
  // 0 when the check ran to its end, 1 otherwise (lines pushed).
  int run();

  // The list of the last run (null before the first), kept by the dialog.
  ke_xml_k *list() const { return list_; }
  bool isEmbedded() const { return embedded_; }
  bool isInitialized() const { return initialized_; }
  int mode() const;
  // The lines of the last failure (empty when none).
  std::string lastError() const { return lastError_; }
  // Whether the last start refused the check (its period's year has no
  // payroll constants).
  bool refused() const { return !refused_.empty(); }
  // The data of the period changed since the last run: the window says so
  // and, when it becomes active with no company or employee window open
  // (nothing unsaved to take along), checks again at once.
  bool stale() const { return stale_; }

  tevQTextBrowser *browser() const { return tb_; }
  tevQLineEdit *statusLine() const { return leStatus_; }
  tevQComboBox *scopeBox() const { return cbScope_; }
  tevqKesaPushButton *restartButton() const { return pbRestart_; }
  tevqKesaPushButton *printButton() const { return pbPrint_; }
  tevqKesaPushButton *exportButton() const { return pbExport_; }

 public slots:
  void start();
  void doPrint();
  void init();
  void complete();
  void tbActivated(const QString &href);
  void hdlAccel(int id);
  void doExport();
  int printKProt(QPainter *painter, QPrinter *printer, struct ke_xml_k *list);
  bool preparePrint(const QString &text, int width, QStringList &lines);

 protected:
  // The message list takes what the window grows by (a maximised window);
  // the lines and buttons below it keep to the bottom.
  void resizeEvent(QResizeEvent *event) override;
  void place();
  bool event(QEvent *event) override;

 private:
  unsigned checkFlags() const;
  void fillEnv(keKRunEnv *env) const;
  int codeLink(int linkId, const char *href, QWidget **target, tev_el_estack *st);
  int navigate(const char *href, QWidget **target, tev_el_estack *st);
  void report(const char *what, tev_el_estack *st);
  // Compares the period folder with the one the last run read (deep: every
  // file); a change marks the list stale, and with again runs the check.
  void recheck(bool deep, bool again);
  void markStale();

  bool embedded_;
  bool initialized_ = false;
  bool startPending_ = false;
  int pnrMode_ = 0, pnr_ = 0, month_ = 0;
  int linkCounter_ = 0;
  ke_xml_k *list_ = nullptr;  // owned
  std::string lastError_;
  std::string refused_;  // the refusal of the last start, empty when it ran
  std::string refusedStatus_;  // the status line of that refusal
  std::string stamp_;    // the period folder as the last run read it (ke_k_stamp)
  bool stale_ = false;
  bool rechecked_ = false;  // the last run was started by a change of the data
  bool saveRefused_ = false;  // an open window refused to save: nothing was checked
  QTimer *staleTimer_ = nullptr;  // child
  tevQTextBrowser *tb_;
  tevQLineEdit *leStatus_;
  tevQComboBox *cbScope_;
  tevqKesaPushButton *pbExport_;
  tevqKesaPushButton *pbPrint_;
  tevqKesaPushButton *pbRestart_;
  tevqKesaPushButton *pbClose_;
  QFrame *line_;
};
