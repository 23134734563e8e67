#pragma once
// Second page of the SEPA conversion: the conversion run over the company
// file and the employee files of the current period, with a ".bak" copy of
// every file it rewrites, the problem list and its printout.

#include <QString>

#include "tevqKesaDialog.h"

class QLabel;
class QPainter;
class QPrinter;
class QProgressBar;
class tevqKesaListView;
class tevqKesaPushButton;
class tevqKesaSepaWizard;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct tev_xml2_cel_bank;
struct xml2_list;

class tevqKesaSepaWizardDo : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaSepaWizardDo(tevqKesaSepaWizard *wizard, tevqKesaIf *kesa);
  ~tevqKesaSepaWizardDo() override;

  // 0: the company was converted; 1: the run failed and nothing was changed.
  int do_conversion(QProgressBar *progress);
  static int make_backup_file(const QString &path, xml2_list **backups);
  static int copy_file(const QString &from, const QString &to);
  int printout(QPainter *painter, QPrinter *printer);
  // Puts back the ".bak" copies an interrupted run left in dir (only while
  // the company file's copy is there, else the run had finished and the
  // copies are only removed). 0, or 1 with a line on the error stack.
  static int recover_backups(const QString &dir);

  // The problem lines of the last run ("Typ;PNR;Name;Beschreibung").
  QStringList problems() const;
  tevqKesaListView *listView() const { return lv_; }
  QLabel *textLabel() const { return text_; }
  QLabel *pictureLabel() const { return picture_; }
  tevqKesaPushButton *printButton() const { return pb_print_; }
  QProgressBar *progressBar() const { return progress_; }

 public slots:
  void start();

 private slots:
  void on_print();

 private:
  void freeProblems();
  void addLine(const char *type, const char *pnr, const char *name, const char *area,
               const char *nr, const char *nrName, const char *msg, const char *iban);
  void convertBank(tev_xml2_cel_bank *bank, bool deleted, const char *pnr, const char *name,
                   const char *area, const char *nr, const char *nrName);
  void convertFirma(l_xml2_el_firma *firma);
  void convertPersonal(l_xml2_el_personal *pers);

  tevqKesaSepaWizard *wizard_;
  QProgressBar *progress_;
  QLabel *picture_;
  QLabel *text_;
  tevqKesaListView *lv_;
  tevqKesaPushButton *pb_print_;
  xml2_list *problems_ = nullptr;  // of QString*, in the order found
  int error_ = 0;                  // the run's error flag
};
