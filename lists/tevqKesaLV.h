#pragma once
// The window "t.e.v. KesaOnline - Listen und Dokumente": one tree of what the
// computing service sent back (per company its months, runs, contribution
// estimates and lists, its invoices and delivery notes) and of the documents
// folder. From it the user opens PDF lists in a viewer, deletes lists,
// runs, months or companies from the archive, imports further list packages
// and exports an entry, or the merge of the checked PDF entries, into a file
// (bank transfer files with a new execution date on request).
//
// Stored lists are only read (deciphered into temporary copies) or deleted.
// The main window keeps one instance, shows it again and tells it where to
// go (navigateTo, navigateToDocuments).

#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "tevqKesaDialog.h"
#include "tevqKesaIf.h"
#include "tevq_kesa_lv_data.h"

class QTreeWidgetItem;
class tevQFrame;
class tevqKesaCheckBox;
class tevqKesaListView;
class tevqKesaPushButton;
struct keLvRow;
struct tev_el_estack;

class tevqKesaLV : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaLV(tevqKesaIf *main, bool last_only, bool current_fkn_only, QWidget *parent = nullptr);
  ~tevqKesaLV() override;

  // Whether the first build of the tree succeeded.
  bool constructed() const { return constructed_; }

  // Rebuilds the whole tree: 0, or 1 with lines on the application's stack.
  int initLv(bool last_only, bool current_fkn_only);
  // Rebuilds the tree with the check boxes as they are (a failure is shown).
  void refresh();

  // Type, description and second description of a stored miscellaneous
  // file from its USERDATA: 0, or 1 with lines on estack (thread-safe).
  static int getMiscTypeDesc(const QString &path, QString *text, QString *type, QString *text2,
                             tev_el_estack *estack);
  // The label of an invoice row ("Rechnung #4711 vom 31.01.2025").
  std::string getRechnungInfo(tevq_kesa_lv_data *entry);

  // The record of a row (null for none).
  static tevq_kesa_lv_data *itemData(QTreeWidgetItem *item);

  // --- actions ---------------------------------------------------------------
  void navigateTo(int fkn, int year, int mo, int seqnr);
  int navigateToDocuments();
  static bool pdfReaderAvail();
  // Deciphers one entry into target (documents are copied); without an
  // entry the merge of the checked PDF entries. 0, or 1 with lines pushed.
  // With part the target is a new file of the merge folder, written without
  // the flush of a data file (ke_lv_export_part).
  int exportFile(tevq_kesa_lv_data *entry, const char *target, bool part = false);
  // Deletes the files and folders behind a row and below it: 0 or 1.
  int remove(QTreeWidgetItem *row);
  void updateButtons();
  bool anyChecked() const;
  // The ticked PDF entries at and below row (all rows without one).
  int checkedPdfCount(QTreeWidgetItem *row = nullptr) const;
  void setCheckedRecursive(QTreeWidgetItem *row, bool on);
  bool isCheckedRecursive(QTreeWidgetItem *row) const;

  // --- export ----------------------------------------------------------------
  // Path of the rewritten temporary copy; null when the entry is to be
  // exported unchanged (cancelled or failed; the failure is shown). With
  // *abort set the export is not to happen at all.
  const char *changeADat(tevq_kesa_lv_data *entry);
  const char *changeADatSepa(tevq_kesa_lv_data *entry, bool *abort = nullptr);
  int mergePdfSelected(const char *target);
  int exportChecked(const char *folder, int *counter);
  int exportChecked(QTreeWidgetItem *row, const char *folder, int *counter);

  tevqKesaListView *listView() const { return lv_; }
  tevqKesaPushButton *openButton() const { return pbOpen_; }
  tevqKesaPushButton *exportButton() const { return pbExport_; }
  tevqKesaPushButton *delButton() const { return pbDel_; }
  tevqKesaCheckBox *lastOnlyBox() const { return cbLastOnly_; }
  tevqKesaCheckBox *currentFknBox() const { return cbCurrentFkn_; }

 public slots:
  void init();
  void on_open();
  void on_export();
  void on_del();
  void on_cb_last_only(bool on);
  void on_cb_current_fkn_only(bool on);
  void on_firm_changed(int fkn);
  void hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data);
  void on_lv_current_changed(QTreeWidgetItem *item);
  void on_lv_selected(QTreeWidgetItem *item);
  void on_import();
  void lvClicked(QTreeWidgetItem *item);

 private:
  void addRows(QTreeWidgetItem *parent, std::vector<std::unique_ptr<keLvRow>> &rows);
  std::string tmpName(const char *suffix);
  std::string invoiceLabel(tevq_kesa_lv_data *entry, tev_el_estack *estack);
  void rebuild(bool last_only, bool current_fkn_only);

  tevqKesaListView *lv_;
  tevqKesaPushButton *pbOpen_, *pbExport_, *pbDel_, *pbImport_, *pbClose_;
  tevqKesaCheckBox *cbLastOnly_, *cbCurrentFkn_;
  tevQFrame *sep_;
  bool constructed_ = false;
  bool checking_ = false;  // check states being set by the window itself
  std::string dtaPath_, sepaPath_;  // the last rewritten copies
  // The merge's parts in their order ("description MM.YYYY"), and the one
  // the merger refused (empty: none); the merger's reason is on the stack.
  std::vector<std::string> mergeParts_;
  std::string mergeRefused_;
  // After a failed merge of refused outside data: logs the stack, clears it
  // and tells the user which list cannot be merged; false for other failures.
  bool reportRefusedMerge();
};
