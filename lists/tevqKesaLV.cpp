// The lists and documents window: construction, the tree build, the
// descriptions of miscellaneous files and the invoice labels.

#include "tevqKesaLV.h"

#include <cstdio>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include <QColor>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidgetItem>

#include "globals.h"
#include "ke_listpack_userdata.h"
#include "ke_lv_export.h"
#include "ke_lv_tree.h"
#include "ke_xml_keyring.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

// Null becomes an empty string.
QString lvL1(const char *s) { return QString::fromLatin1(s ? s : ""); }

// True when the spool root holds a company other than the sample (0, 299998).
bool lvHasRealFirma(const char *spoolDir) {
  // A missing or unreadable folder sets the error code instead of throwing, and the answer is then
  // false.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(spoolDir ? spoolDir : "", ec), end;
       !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename();
    if (name.size() != 6) continue;
    // A name that does not start with digits gives 0 and is skipped like the sample: "backup"
    // gives 0, "000007" gives 7 and ends the search.
    long v = strtol(name.c_str(), nullptr, 10);
    if (v != 0 && v != 299998) return true;
  }
  return false;
}

}  // namespace

// Sets up the widgets, builds the tree once and only then listens for company list changes. The
// check boxes get their state before their signals are connected, so setting them does not start a
// build of its own.
tevqKesaLV::tevqKesaLV(tevqKesaIf *main, bool last_only, bool current_fkn_only, QWidget *parent)
    : tevqKesaDialog(parent, main, "listview", false) {
  setFixedSize(600, 635);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Listen und Dokumente"));
  initOnlineHelp("list");

  lv_ = new tevqKesaListView(this, ":lv");
  lv_->setGeometry(10, 10, 485, 530);
  lv_->setColumnCount(1);
  lv_->setHeaderLabels({QString()});
  lv_->setHeaderHidden(true);
  lv_->setSelectionMode(QAbstractItemView::SingleSelection);
  lv_->setSortingEnabled(false);
  lv_->setRootIsDecorated(true);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *cur, QTreeWidgetItem *) { on_lv_current_changed(cur); });
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int) { on_lv_selected(item); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaLV::on_lv_selected);
  // Building the rows changes items too; checking_ keeps those changes from being taken for clicks
  // of the user.
  connect(lv_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
    if (!checking_) lvClicked(item);
  });

  pbOpen_ = new tevqKesaPushButton("&Öffnen", this);
  pbOpen_->setHelp(":pb_open");
  pbOpen_->setGeometry(510, 10, 80, 25);
  pbExport_ = new tevqKesaPushButton("E&xportieren", this);
  pbExport_->setHelp(":pb_export");
  pbExport_->setGeometry(510, 45, 80, 25);
  pbDel_ = new tevqKesaPushButton("&Löschen", this);
  pbDel_->setHelp(":pb_del");
  pbDel_->setGeometry(510, 80, 80, 25);
  pbImport_ = new tevqKesaPushButton("Listen von t.e.v. &importieren", this);
  pbImport_->setHelp(":pb_import");
  pbImport_->setGeometry(325, 600, 175, 25);
  // The delete key goes through the button instead of calling on_del() directly.
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &tevQPushButton::fire);
  connect(pbOpen_, &QPushButton::clicked, this, &tevqKesaLV::on_open);
  connect(pbImport_, &QPushButton::clicked, this, &tevqKesaLV::on_import);
  connect(pbExport_, &QPushButton::clicked, this, &tevqKesaLV::on_export);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaLV::on_del);

  cbLastOnly_ = new tevqKesaCheckBox("&nur die Listen der jeweils letzten Abrechnung anzeigen", this);
  cbLastOnly_->setHelp(":cb_last_only");
  cbLastOnly_->setGeometry(10, 540, 480, 20);
  cbLastOnly_->setChecked(last_only);
  cbCurrentFkn_ = new tevqKesaCheckBox("nur die Listen zur &aktuellen Firma anzeigen", this);
  cbCurrentFkn_->setHelp(":cb_current_fkn_only");
  bool current = kesa->currentFkn() != 0;
  // With nothing but the sample company a filter by company makes no sense. The box is then
  // unchecked as well as hidden, because initLv() reads its state.
  if (!lvHasRealFirma(kesa->spoolDir())) {
    cbCurrentFkn_->setChecked(false);
    cbCurrentFkn_->setEnabled(false);
    cbCurrentFkn_->hide();
  } else {
    cbCurrentFkn_->setGeometry(10, 562, 480, 20);
    cbCurrentFkn_->setEnabled(current);
    // Without a current company the box can be neither checked nor used, whatever the caller asked
    // for.
    cbCurrentFkn_->setChecked(current && current_fkn_only);
  }
  connect(cbLastOnly_, &QCheckBox::toggled, this, &tevqKesaLV::on_cb_last_only);
  connect(cbCurrentFkn_, &QCheckBox::toggled, this, &tevqKesaLV::on_cb_current_fkn_only);

  sep_ = new tevQFrame(this);
  sep_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  sep_->setGeometry(2, 585, 596, 4);
  pbClose_ = new tevqKesaPushButton("&Schließen", this);
  pbClose_->setHelp(":pb_close");
  pbClose_->setAccel(Qt::Key_F12);
  pbClose_->setAccel(Qt::Key_F4);
  pbClose_->setGeometry(510, 600, 80, 25);
  connect(pbClose_, &QPushButton::clicked, this, &QDialog::accept);

  if (initLv(last_only, current && current_fkn_only) != 0) {
    tevq_err("%s: initLv() fails", TEV_LOC);
    return;
  }
  updateButtons();
  // The viewport gets its final width only with the layout of the shown window, so the column is
  // sized from the event loop.
  QTimer::singleShot(0, this, &tevqKesaLV::init);
  connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaLV::hdlModInfo);
  lv_->setFocus();
  // Set last, so it stays false when the constructor returned early.
  constructed_ = true;
}

tevqKesaLV::~tevqKesaLV() = default;

void tevqKesaLV::init() { lv_->setColumnWidth(0, lv_->viewport()->width()); }

// The two item classes keep their data behind different accessors. The row stays owner of the
// result, which is valid only until the tree is cleared; items of other classes give null.
tevq_kesa_lv_data *tevqKesaLV::itemData(QTreeWidgetItem *item) {
  if (auto *c = dynamic_cast<tevqKesaCheckListItem *>(item))
    return static_cast<tevq_kesa_lv_data *>(c->data());
  if (auto *p = dynamic_cast<tevQListViewItem *>(item))
    return static_cast<tevq_kesa_lv_data *>(p->userData());
  return nullptr;
}

// Each of the three output pointers may be null if the caller does not need that text. On failure
// none of them is touched.
int tevqKesaLV::getMiscTypeDesc(const QString &path, QString *text, QString *type,
                                QString *text2, tev_el_estack *estack) {
  char *t = nullptr, *x = nullptr, *x2 = nullptr;
  if (ke_listpack_file_userdata(path.toLocal8Bit().constData(), &t, &x, &x2, estack) != 0)
    return 1;
  if (type) *type = lvL1(t);
  if (text) *text = lvL1(x);
  if (text2) *text2 = lvL1(x2);
  // The texts are copied into the strings above, so the buffers can go.
  tev_free(t);
  tev_free(x);
  tev_free(x2);
  return 0;
}

std::string tevqKesaLV::getRechnungInfo(tevq_kesa_lv_data *entry) {
  tevQApplication *app = tevQApplication::instance();
  return invoiceLabel(entry, app ? app->estack() : wd_err_anchor());
}

// Gives the label of an invoice row and falls back to "Rechnung" when the key is missing. Errors
// only add lines to estack, so the caller gets a usable label in any case and has to look at the
// stack to notice them.
std::string tevqKesaLV::invoiceLabel(tevq_kesa_lv_data *entry, tev_el_estack *estack) {
  // Deciphered in memory: the tree needs two lines of the PDF, no copy on disk.
  std::string label = "Rechnung";
  TEVQ_ASSERT(entry->fname);
  const char *key = nullptr;
  // Entries of company 0 are read without a key; for the others the data key comes from the
  // keyring.
  if (entry->fkn != 0) {
    Globals *g = kesa->globals();
    ke_xml_key_firma *f = g && g->keyring ? keyringGetFirma(g->keyring, entry->fkn) : nullptr;
    if (!f || !f->data_key) {
      tev_err_push(estack, -1, "%s: keyringGetFirma(%d) fails", TEV_LOC, entry->fkn);
      return label;
    }
    key = f->data_key;
  }
  if (ke_lv_invoice_label_stored(entry->fname, key, &label, estack) != 0)
    tev_err_push(estack, -1, "%s: ke_lv_invoice_label_stored() fails", TEV_LOC);
  return label;
}

// Turns the rows into tree items, depth first. A null parent means the top level. Afterwards the
// items own the entries' data, and the rows must not be used for it any more.
void tevqKesaLV::addRows(QTreeWidgetItem *parent, std::vector<std::unique_ptr<keLvRow>> &rows) {
  for (auto &rowp : rows) {
    keLvRow &row = *rowp;
    QString label = lvL1(row.label.c_str());
    QTreeWidgetItem *item;
    if (row.check) {
      auto *c = new tevqKesaCheckListItem(static_cast<QTreeWidgetItem *>(nullptr), label,
                                          tevqKesaCheckListItem::CheckBox);
      // take() hands the data over together with the function that frees it, so it goes when the
      // item goes.
      c->setUserdata(row.take(), tevq_kesa_lv_data_free);
      item = c;
    } else {
      auto *p = new tevQListViewItem(static_cast<QTreeWidgetItem *>(nullptr), {label});
      // A row without data, such as a plain heading, gets no user data.
      if (row.data) p->setUserData(row.take(), tevq_kesa_lv_data_free);
      item = p;
    }
    if (parent)
      parent->addChild(item);
    else
      lv_->addTopLevelItem(item);
    if (auto *p = dynamic_cast<tevQListViewItem *>(item)) {
      if (row.color == keLvRow::Grey) {
        p->setColor(QColor(160, 160, 164));
        // Grey rows can be seen but not selected, so they never become the target of the buttons
        // through a selection.
        p->setFlags(p->flags() & ~Qt::ItemIsSelectable);
      } else if (row.color == keLvRow::Magenta) {
        p->setColor(QColor(255, 0, 255));
      }
    }
    // Ends by itself at rows without children, as the loop then has nothing to do.
    addRows(item, row.rows);
  }
}

// Name for a temporary file from one of two places, depending on the module. In the first case the
// result is empty when there is no spool or it gives no name, so callers must check for that.
std::string tevqKesaLV::tmpName(const char *suffix) {
  if (kesa->isModuleActivate("dat_home_tmp")) {
    const char *n = kesa->spool() ? kesa->spool()->datHomeTmpFname(suffix) : nullptr;
    return n ? n : "";
  }
  return kesa->newTmpFile(suffix, nullptr);
}

// Clears and rebuilds the whole tree. Entries that cannot be read are reported in one message, but
// the result is still 0, since the other rows can be used.
int tevqKesaLV::initLv(bool last_only, bool current_fkn_only) {
  tevQApplication *app = tevQApplication::instance();
  if (app) app->setBusy(true);
  // Set before clear(), so that neither emptying nor filling the tree counts as a click.
  checking_ = true;
  lv_->clear();
  keLvTreeEnv env;
  tevqKesaSpool *spool = kesa->spool();
  env.archiveDir = spool->archiveDir(-1, -1, -1, -1, false);
  env.docDir = spool->docDir();
  env.lastOnly = last_only;
  // Both the argument and the box must ask for it. A hidden box is unchecked, so the filter then
  // stays off even if the argument is true.
  if (current_fkn_only && cbCurrentFkn_->isChecked()) env.onlyFkn = kesa->currentFkn();
  env.permitted = [this](int fkn) { return kesa->isPermitted(TEVQ_KESA_PERM_LV, fkn); };
  // The spool's name comes first, then the one in the keyring; without either the name is empty.
  // The lambdas hold this and spool, which is fine because env ends with this call.
  env.firmaName = [this, spool](int fkn) -> std::string {
    const char *name = spool->firmaName(fkn);
    if (name && *name) return name;
    Globals *g = kesa->globals();
    if (g && g->keyring)
      if (ke_xml_key_firma *f = keyringGetFirma(g->keyring, fkn); f && f->name) return f->name;
    return {};
  };
  env.invoiceLabel = [this](tevq_kesa_lv_data *entry, tev_el_estack *estack) {
    return invoiceLabel(entry, estack);
  };
  std::vector<std::unique_ptr<keLvRow>> top;
  int failures = 0;
  // A separate stack collects the failures of the single entries, so that they can be joined below
  // instead of filling the application's stack one by one.
  tev_el_estack *estack = tev_err_new();
  ke_lv_tree_build(env, &top, &failures, estack);
  addRows(nullptr, top);
  // An empty tree says so, and why where the check boxes leave things out.
  const bool filtered = last_only || env.onlyFkn != 0;
  lv_->setEmptyText(
      (filtered ? QStringLiteral("Für diese Auswahl sind keine Listen oder Dokumente vorhanden.")
                : QStringLiteral("Es sind keine Listen oder Dokumente vorhanden.")) +
      QStringLiteral("\n\nDie Listen einer Abrechnung kommen mit „Listen von t.e.v. importieren“."));
  // Clicks count again before a message box can open and let the user act.
  checking_ = false;
  if (app) app->setBusy(false);
  if (failures > 0) {
    // One message for all entries that could not be described.
    tev_el_estack *appStack = app ? app->estack() : wd_err_anchor();
    // With three failures the user sees one box with the count and the joined lines beneath it.
    // The joined text is a buffer of its own and is freed here.
    char *joined = tev_err_join(estack, "\n");
    tev_err_push(appStack, -1, "%s: %d Einträge konnten nicht gelesen werden:\n%s", TEV_LOC,
                 failures, joined ? joined : "");
    tev_free(joined);
    tevq_internalError(TEV_LOC);
  }
  tev_err_free(estack);
  return 0;
}

void tevqKesaLV::rebuild(bool last_only, bool current_fkn_only) {
  if (initLv(last_only, current_fkn_only) != 0) {
    tevq_err("%s: initLv() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // Clearing the tree has removed the selected item, so the buttons must be set anew.
  updateButtons();
}

void tevqKesaLV::refresh() { rebuild(cbLastOnly_->isChecked(), cbCurrentFkn_->isChecked()); }

// toggled passes the new state of this box; the other one is asked for its own.
void tevqKesaLV::on_cb_last_only(bool on) { rebuild(on, cbCurrentFkn_->isChecked()); }

void tevqKesaLV::on_cb_current_fkn_only(bool on) { rebuild(cbLastOnly_->isChecked(), on); }

void tevqKesaLV::on_firm_changed(int) {
  // Without the company filter the tree does not depend on the current company and can stay as it
  // is.
  if (cbCurrentFkn_->isChecked()) rebuild(cbLastOnly_->isChecked(), true);
}

void tevqKesaLV::hdlModInfo(tevq_kesa_mod_info kind, const QWidget *, void *) {
  if (kind != TEVQ_KESA_MOD_INFO_FIRMA_LIST) return;
  {
    // Unchecking would otherwise call on_cb_last_only() and build the tree a second time. The
    // block ends before initLv(), so later clicks are signalled again.
    const QSignalBlocker block(cbLastOnly_);
    cbLastOnly_->setChecked(false);
  }
  if (initLv(cbLastOnly_->isChecked(), cbCurrentFkn_->isChecked()) != 0) {
    tevq_err("%s: initLv() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  // Unlike in rebuild(), the buttons are updated after a failure too.
  updateButtons();
}
