#include "tevqKesaHign.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidgetItem>

#include "common_xml.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "mx_const_xgen.h"
#include "mx_val_xgen.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_mem.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_kesa_hign_list.h"

namespace {

struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  operator tev_el_estack *() const { return s; }
};

using HignPtr = std::unique_ptr<tevq_kesa_hign_list, void (*)(tevq_kesa_hign_list *)>;

tevqKesaCheckListItem *noticeItem(QTreeWidgetItem *group, const QString &text, int pnr, int id,
                                  int kind, bool enabled) {
  auto *it = new tevqKesaCheckListItem(group, text, tevqKesaCheckListItem::CheckBox);
  it->setOn(true);
  tevq_kesa_hign_userdata *pu = tevq_kesa_hign_userdata_new();
  pu->pnr = pnr;
  pu->id = id;
  pu->kind = kind;
  it->setUserdata(pu, [](void *p) { tevq_kesa_hign_userdata_free(static_cast<tevq_kesa_hign_userdata *>(p)); });
  if (!enabled) it->setFlags(it->flags() & ~Qt::ItemIsEnabled);
  return it;
}

QTreeWidgetItem *groupItem(QTreeWidget *lv, const QString &text) {
  auto *g = new QTreeWidgetItem(QStringList{text});
  lv->insertTopLevelItem(0, g);
  return g;
}

// Removes every entry of a HIGN_LIST whose id is id; the others keep their order.
void removeId(xml2_list **head, int id) {
  xml2_list **pp = head;
  while (*pp) {
    auto *h = static_cast<l_xml2_el_hign *>((*pp)->v);
    TEVQ_ASSERT(h);
    if (std::atoi(h->id ? h->id : "") == id) {
      xml2_list *gone = *pp;
      *pp = gone->next;
      gone->next = nullptr;
      tev_xml2_el_list_el_free(gone, l_xml2_el_hign_free);
    } else {
      pp = &(*pp)->next;
    }
  }
}

}  // namespace

tevq_kesa_hign_userdata *tevq_kesa_hign_userdata_new() {
  auto *p = static_cast<tevq_kesa_hign_userdata *>(tev_calloc(1, sizeof(tevq_kesa_hign_userdata)));
  p->pnr = p->id = p->kind = -1;
  return p;
}

void tevq_kesa_hign_userdata_free(tevq_kesa_hign_userdata *p) { tev_free(p); }

tevqKesaHign::tevqKesaHign(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "hign", true) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Hinweise"));
  setFixedSize(450, 460);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 10, 431, 385);
  lv_->setColumnCount(1);
  lv_->setHeaderLabels({QStringLiteral("Folgende Hinweise werden unterdrückt:")});
  lv_->setRootIsDecorated(true);
  lv_->setSortingEnabled(false);
  lv_->setAutoResizeColumn(0);
  lv_->header()->setSectionsClickable(true);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(2, 410, 446, 4);
  pbCancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  pbCancel_->setGeometry(290, 425, 70, 25);
  pbClose_ = new QPushButton(QStringLiteral("Schließen"), this);
  pbClose_->setGeometry(370, 425, 70, 25);
  pbClose_->setDefault(true);
  // While every tick is as stored, closing is the one thing to do: "Abbrechen"
  // is shown only once a tick was taken away, to close without writing it.
  pbClose_->setToolTip(QStringLiteral("Die Hinweise ohne Haken wieder einschalten und schließen"));
  pbCancel_->setToolTip(QStringLiteral("Schließen, ohne Hinweise wieder einzuschalten"));
  connect(lv_, &QTreeWidget::itemChanged, this, &tevqKesaHign::syncButtons);
  // Cancel closes without writing what was unchecked since the last write.
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaHign::accept);
  connect(pbClose_, &QPushButton::clicked, this, &tevqKesaHign::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
          &tevqKesaHign::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &tevqKesaHign::accept);
  connect(lv_->header(), &QHeaderView::sectionClicked, this, &tevqKesaHign::on_lv_header);
  initOnlineHelp("hign");

  // A failure is left on the application's error stack for the opener.
  Stack st;
  if (initLv(st) != 0) {
    tev_err_push(st, -1, "%s: initLv() fails", TEV_LOC);
    char *t = tev_err_join(st, "\n");
    tevq_err("%s", t ? t : "");
    tev_free(t);
    return;
  }
  syncButtons();
  lv_->setFocus();
  ok_ = true;
}

void tevqKesaHign::syncButtons() {
  bool unticked = false;
  for (int i = 0; !unticked && i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *group = lv_->topLevelItem(i);
    for (int j = 0; !unticked && j < group->childCount(); ++j)
      if (auto *it = dynamic_cast<tevqKesaCheckListItem *>(group->child(j)))
        unticked = !it->isOn();
  }
  pbCancel_->setVisible(unticked);
}

tevqKesaHign::~tevqKesaHign() = default;

void tevqKesaHign::report(const char *what, tev_el_estack *st) {
  (void)what;
  kesa->errMessage((std::string("Ooops! interner fehler bei:\n") + TEV_LOC).c_str(), st);
}

std::string tevqKesaHign::noticeText(int id) const {
  const mx_const *pc = kesa->currentConst();
  const mx_val *v = pc ? mx_val_lookup(pc->ke_k_ign_list, id) : nullptr;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%03d %s", id, v && v->val ? v->val : "?");
  return buf;
}

int tevqKesaHign::initLv(tev_el_estack *st) {
  HignPtr list(tevq_kesa_hign_list_load(kesa, st), tevq_kesa_hign_list_free);
  if (!list) {
    tev_err_push(st, -1, "%s: tevq_kesa_hign_list_load() fails", TEV_LOC);
    return 1;
  }
  tevq_kesa_hign_list *raw = list.release();
  if (orderPnr_)
    tevq_kesa_hign_list_sort_pnr_desc(&raw);
  else
    tevq_kesa_hign_list_sort_name_desc(&raw);
  list.reset(raw);
  lv_->clear();
  const bool ro = readOnly();
  // Each new row goes to the top of its parent: made in reverse display order.
  if (raw->ke_list) {
    QTreeWidgetItem *g = groupItem(lv_, QStringLiteral("KesaOnline Programmhinweise"));
    for (const tevq_kesa_hign_list_id *p = raw->ke_list; p; p = p->next) {
      const char *name = kesa->cinfoName(p->id);
      noticeItem(g, QString::fromLatin1(name ? name : "?"), -1, p->id, 1, true);
    }
    g->setExpanded(true);
  }
  for (const tevq_kesa_hign_list_pnr *pe = raw->pnr_list; pe; pe = pe->next) {
    char head[512];
    std::snprintf(head, sizeof head, "Personalnummer %06d %s", pe->pnr, pe->name ? pe->name : "");
    QTreeWidgetItem *g = groupItem(lv_, QString::fromLatin1(head));
    for (const tevq_kesa_hign_list_id *p = pe->id_list; p; p = p->next)
      noticeItem(g, QString::fromLatin1(noticeText(p->id).c_str()), pe->pnr, p->id, -1, !ro);
    g->setExpanded(true);
  }
  if (raw->id_list) {
    QTreeWidgetItem *g = groupItem(lv_, QStringLiteral("Firma"));
    for (const tevq_kesa_hign_list_id *p = raw->id_list; p; p = p->next)
      noticeItem(g, QString::fromLatin1(noticeText(p->id).c_str()), -1, p->id, -1, !ro);
    g->setExpanded(true);
  }
  if (QTreeWidgetItem *first = lv_->topLevelItem(0)) {
    lv_->setCurrentItem(first);
    lv_->scrollToItem(first);
  }
  return 0;
}

int tevqKesaHign::doit(tev_el_estack *st) {
  xml2_list *cinfo = nullptr;
  const bool ro = readOnly();
  l_xml2_el_firma *pf = kesa->currentFirma();
  const std::string dir = kesa->currentZrDir() ? kesa->currentZrDir() : "";
  const int fkn = kesa->currentFkn();
  int rc = 0;
  for (int i = 0; rc == 0 && i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *group = lv_->topLevelItem(i);
    bool changed = false;
    int groupPnr = -1;
    ke_xml_personal *doc = nullptr;
    tev_file_stamp stamp;  // the version of doc, which its save checks
    for (int j = 0; j < group->childCount(); ++j) {
      auto *it = dynamic_cast<tevqKesaCheckListItem *>(group->child(j));
      TEVQ_ASSERT(it != nullptr);
      auto *pu = static_cast<tevq_kesa_hign_userdata *>(it->data());
      TEVQ_ASSERT(pu != nullptr);
      if (pu->kind == 1) {
        if (it->isOn()) {
          auto *c = static_cast<ke_xml_config_cinfo *>(ke_xml_config_cinfo_new(nullptr, nullptr));
          c->id = tev_strdup(std::to_string(pu->id).c_str());
          tev_xml2_el_list_append(&cinfo, c);
        }
        continue;
      }
      if (ro || !pf || it->isOn()) continue;
      xml2_list **hign = nullptr;
      if (pu->pnr == -1) {
        hign = &pf->hign_list;
      } else {
        if (!doc) {
          const std::string path =
              tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pu->pnr, 0, 0, dir.c_str());
          doc = personalParseStamped(path.c_str(), fkn, &stamp, st);
          if (!doc || !doc->personal) {
            ke_xml_personal_free(doc);
            doc = nullptr;
            tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
            rc = 1;
            break;
          }
          if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
          groupPnr = pu->pnr;
        }
        if (std::atoi(doc->personal->pnr ? doc->personal->pnr : "") != pu->pnr) {
          // A file of another employee under this one's name (copied or
          // swapped by hand): nothing is written into it.
          tevq_stdError("<qt>Die Hinweise von %06d wurden nicht gespeichert: die Datei des "
                        "Mitarbeiters enthält die Daten des Mitarbeiters %s.</qt>",
                        pu->pnr, doc->personal->pnr ? doc->personal->pnr : "ohne Nummer");
          rc = kConflict;
          break;
        }
        hign = &doc->personal->hign_list;
      }
      removeId(hign, pu->id);
      changed = true;
    }
    if (rc == 0 && changed) {
      if (doc) {
        const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, groupPnr, 0, 0, dir.c_str());
        if (commonWriteXMLChecked(path.c_str(), nullptr, doc, ke_xml_personal_desc, fkn, 0,
                                  &stamp, st) != 0) {
          if (tev_err_has_code(st, TEV_ERR_FILE_CHANGED)) {
            // Another program's version stays; the clerk is told.
            tev_err_clear(st);
            tev_file_stamp now;
            tev_file_stamp_take(path.c_str(), false, &now, st);
            tev_err_clear(st);
            tevq_stdError("<qt>Die Hinweise von %06d wurden nicht gespeichert: die Daten des "
                          "Mitarbeiters wurden inzwischen in einem anderen Programm %s, %s.<br>Die "
                          "Daten des anderen Programms bleiben gespeichert.</qt>",
                          groupPnr, now.exists ? "geändert" : "gelöscht",
                          tev_file_stamp_change_text(now).c_str());
            rc = kConflict;
          } else {
            tev_err_push(st, -1, "%s: commonWriteXML() fails", TEV_LOC);
            rc = 1;
          }
        } else {
          if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.c_str());
          tevq_kesa_mod_info_hign info{groupPnr, doc->personal->hign_list};
          kesa->emitModInfo(TEVQ_KESA_MOD_INFO_HIGN, nullptr, &info);
        }
      } else if (kesa->saveFirmaXML(0) != 0) {
        if (tevqKesaIf::saveToldClerk()) {
          rc = kConflict;
        } else {
          tev_err_push(st, -1, "%s: saveFirmaXML() fails", TEV_LOC);
          rc = 1;
        }
      }
    }
    ke_xml_personal_free(doc);
  }
  if (rc != 0) {
    tev_xml2_el_list_free(cinfo, ke_xml_config_cinfo_free);
    return rc;
  }
  if (ke_xml_config *config = kesa->config()) {
    tev_xml2_el_list_free(config->cinfo_list, ke_xml_config_cinfo_free);
    config->cinfo_list = cinfo;
    if (kesa->wrConfig(false) != 0) {
      tev_err_push(st, -1, "%s: tevqKesa::wrConfig() fails", TEV_LOC);
      report("wrConfig() fails", st);
    }
  } else {
    tev_xml2_el_list_free(cinfo, ke_xml_config_cinfo_free);
  }
  return 0;
}

void tevqKesaHign::complete() {
  Stack st;
  if (const int rc = doit(st); rc != 0) {
    if (rc == kConflict) return;  // the clerk was told
    tev_err_push(st, -1, "%s: doit() fails", TEV_LOC);
    report("doit() fails", st);
    return;
  }
  accept();
}

void tevqKesaHign::on_lv_header(int) {
  Stack st;
  if (const int rc = doit(st); rc != 0 && rc != kConflict) {
    tev_err_push(st, -1, "%s: doit() fails", TEV_LOC);
    report("doit() fails", st);
  }
  orderPnr_ = !orderPnr_;
  Stack st2;
  if (initLv(st2) != 0) report("initLv() fails", st2);
  syncButtons();
}
