#include "tevqKesaConfigUser.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWriteLocker>

#include <openssl/crypto.h>

#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "ke_snapshot_lock.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQListViewItem.h"
#include "tevqKesaConfig.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaSpool.h"
#include "tevqKesaUser.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_kesa_exp_run.h"
#include "tevq_kesa_user_admin.h"
#include "tevq_kesa_user_csv.h"
#include "tevq_kesa_user_firma_text.h"
#include "tevq_kesa_user_info.h"
#include "tevq_std.h"

namespace {

void userPageFreeInfo(void *p) { tevq_kesa_user_info_free(static_cast<tevq_kesa_user_info *>(p)); }

// Moves the stack's lines to the application's error stack and shows them.
void userPageReport(tev_el_estack *st, const char *where) {
  char *t = tev_err_join(st, "\n");
  if (t && *t) tevq_err("%s", t);
  tev_free(t);
  tevq_internalError(where);
}

// The key-ring key of a user record: in ACCESS, or at the top of a file read
// in the clear (moved into ACCESS, where the writers keep it).
const char *userPageKeyringKey(ke_xml_user *u) {
  if (!u) return nullptr;
  if (!u->access && u->keyring_key) {
    u->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    u->access->keyring_key = tev_strdup(u->keyring_key);
  }
  return u->access ? u->access->keyring_key : nullptr;
}

std::string userPageHtml(const char *s) {
  return QString::fromLatin1(s ? s : "").toHtmlEscaped().toLatin1().toStdString();
}

tevqKesaConfigUser::UserInfoReload &userPageReload() {
  static tevqKesaConfigUser::UserInfoReload reload;
  return reload;
}

}  // namespace

void tevqKesaConfigUser::setUserInfoReload(UserInfoReload reload) {
  userPageReload() = std::move(reload);
}

void tevqKesaConfigUser::install() {
  tevqKesaConfig::registerPage("Benutzer", [](tevqKesaConfig *config, QWidget *parent,
                                              tevqKesaIf *kesa) -> tevqKesaDialog * {
    return new tevqKesaConfigUser(config, parent, kesa);
  });
}

tevqKesaConfigUser::tevqKesaConfigUser(tevqKesaConfig *config, QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa), config_(config) {
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einstben", nullptr, false);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 10, 250, 320);
  lv_->setColumnCount(2);
  lv_->setHeaderLabels({QStringLiteral("Benutzer"), QStringLiteral("Kennwort")});
  lv_->setColumnWidth(0, 150);
  lv_->setAutoResizeColumn(1);
  lv_->setRootIsDecorated(false);
  // The user list comes sorted by login in German collation.
  lv_->setSortingEnabled(false);
  pbNew_ = new QPushButton(QStringLiteral("&Neu"), this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbNew_->setGeometry(10, 340, 60, 25);
  pbEdit_ = new QPushButton(QStringLiteral("&Ändern"), this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbEdit_->setGeometry(75, 340, 60, 25);
  pbDel_ = new QPushButton(QStringLiteral("&Löschen"), this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  pbDel_->setGeometry(140, 340, 60, 25);
  info_ = new QTextBrowser(this);
  info_->setGeometry(270, 10, 320, 320);
  // A caption and its value stand apart ("Kennwort gesetzt:  Ja").
  info_->document()->setDefaultStyleSheet(QStringLiteral("td { padding-right: 6px; }"));
  pbCsv_ = new QPushButton(QStringLiteral("CSV Export"), this);
  pbCsv_->setObjectName(QStringLiteral(":pb_csv_export"));
  pbCsv_->setGeometry(490, 340, 100, 25);

  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaConfigUser::on_new);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaConfigUser::on_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaConfigUser::on_del);
  connect(pbCsv_, &QPushButton::clicked, this, &tevqKesaConfigUser::on_csv_export);
  connect(lv_, &tevqKesaListView::keyNew, pbNew_, &QPushButton::click);
  connect(lv_, &tevqKesaListView::keyDel, pbDel_, &QPushButton::click);
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaConfigUser::on_select);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it, int) { on_select(it); });
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it, QTreeWidgetItem *) { on_current_changed(it); });
  if (config_) {
    connect(config_, &tevqKesaConfig::doSync, this, &tevqKesaConfigUser::sync);
    connect(config_, &tevqKesaConfig::doSave, this, &tevqKesaConfigUser::save);
  }
  QTimer::singleShot(0, this, &tevqKesaConfigUser::init);
}

tevqKesaConfigUser::~tevqKesaConfigUser() {
  lv_->clear();
  tevq_kesa_user_info_list_free(users_);
}

void tevqKesaConfigUser::sync(ke_xml_config *, bool defaults) {
  // Defaults keep the users.
  if (!defaults) syncList();
}

void tevqKesaConfigUser::save(ke_xml_config *) {}
void tevqKesaConfigUser::init() {}

const char *tevqKesaConfigUser::loggedIn() const {
  const Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  return g && g->user && g->user->name ? g->user->name : "";
}

bool tevqKesaConfigUser::rootLoggedIn() const { return strcmp(loggedIn(), "ke") == 0; }

bool tevqKesaConfigUser::safeWrite() const {
  const ke_xml_config *c = kesaIf() ? kesaIf()->config() : nullptr;
  return !(c && ke_xml_same_text(c->fl_dis_xml_sec, "1"));
}

const tevq_kesa_user_info *tevqKesaConfigUser::itemUser(QTreeWidgetItem *item) const {
  auto *li = dynamic_cast<tevQListViewItem *>(item);
  return li ? static_cast<const tevq_kesa_user_info *>(li->userData()) : nullptr;
}

void tevqKesaConfigUser::fmtUserLvItem(const tevq_kesa_user_info *u, QString *text1,
                                       QString *text2) const {
  *text1 = QString::fromLatin1(u->name ? u->name : "");
  const bool sees = rootLoggedIn() || strcmp(u->name ? u->name : "", loggedIn()) == 0;
  *text2 = !sees ? QStringLiteral(" ") : u->fl_password ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QTreeWidgetItem *tevqKesaConfigUser::newUserLvItem(const tevq_kesa_user_info *u) {
  QString t1, t2;
  fmtUserLvItem(u, &t1, &t2);
  auto *it = new tevQListViewItem(lv_, {t1, t2});
  it->setUserData(tevq_kesa_user_info_dup(u), userPageFreeInfo);
  return it;
}

void tevqKesaConfigUser::syncList() {
  lv_->clear();
  tevq_kesa_user_info_list_free(users_);
  users_ = nullptr;
  std::vector<std::string> damaged;
  if (kesaIf() && kesaIf()->datHome()) {
    bool empty = false;
    tev_el_estack *st = tev_err_new();
    users_ = tevq_kesa_user_info_load(kesaIf()->datHome(), &empty, st, &damaged);
    if (!users_ && !empty) userPageReport(st, __func__);
    tev_err_free(st);
  }
  QTreeWidgetItem *current = nullptr, *first = nullptr;
  for (const tevq_kesa_user_info *u = users_; u; u = u->next) {
    QTreeWidgetItem *it = newUserLvItem(u);
    if (!first) first = it;
    if (!current && u->name && strcmp(u->name, loggedIn()) == 0) current = it;
  }
  // A user file that cannot be read, or that names another user (copied
  // over this one's), is shown as damaged: greyed, not to be chosen.
  for (const std::string &path : damaged) {
    const QString name = QFileInfo(QFile::decodeName(path.c_str())).completeBaseName();
    auto *it = new tevQListViewItem(lv_, {name + QStringLiteral(" (beschädigt)"), QString()});
    it->setFlags(Qt::NoItemFlags);
    it->setToolTip(0, QStringLiteral("Die Benutzerdatei %1 ist beschädigt oder gehört einem "
                                     "anderen Benutzer; sie wird nicht verwendet.")
                          .arg(QFile::decodeName(path.c_str())));
  }
  if (!current) current = first;
  if (current) {
    lv_->setCurrentItem(current);
    current->setSelected(true);
    lv_->scrollToItem(current);
  }
  syncControls();
}

void tevqKesaConfigUser::reload(const char *name) {
  const std::string keep = name ? name : "";
  tev_el_estack *st = tev_err_new();
  const UserInfoReload &main = userPageReload();
  if (main && main(kesaIf(), st) != 0) {
    tev_err_push(st, -1, "%s: loadUserInfo() fails", TEV_LOC);
    userPageReport(st, __func__);
  }
  tev_err_free(st);
  syncList();
  if (keep.empty()) return;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    const tevq_kesa_user_info *u = itemUser(it);
    if (u && u->name && keep == u->name) {
      lv_->setCurrentItem(it);
      it->setSelected(true);
      lv_->scrollToItem(it);
      break;
    }
  }
  syncControls();
}

ke_xml_keyring *tevqKesaConfigUser::loadUserKeyring(const char *name, bool *noEntry) const {
  *noEntry = false;
  Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  ke_xml_key_user *e = g && g->keyring ? ke_xml_keyring_user_lookup(g->keyring, name) : nullptr;
  if (!e) {
    *noEntry = true;
    return nullptr;
  }
  tev_el_estack *st = tev_err_new();
  ke_xml_keyring *kr = keyringLoad(kesaIf()->datHome(), name, e->key, g->cs_rd, st);
  if (!kr) {
    tev_err_push(st, -1, "%s: keyringLoad() fails", TEV_LOC);
    userPageReport(st, "tevqKesaConfigUser::loadUserKeyring");
  }
  tev_err_free(st);
  return kr;
}

std::string tevqKesaConfigUser::infoFknAccess(const ke_xml_keyring *keyring, bool brief) const {
  if (brief) return infoFknAccessShort(keyring);
  std::string out =
      "<p><b>Zugriffsberechtigung:</b><table>"
      "<tr><td><b>FKN</b></td><td><b>Firma</b></td><td><b>Zugriff</b></td></tr>";
  for (const xml2_list *l = keyring ? keyring->firma_list : nullptr; l; l = l->next) {
    auto *fp = static_cast<const ke_xml_key_firma *>(l->v);
    TEVQ_ASSERT(fp);
    char nr[16];
    snprintf(nr, sizeof nr, "%06d", userFirmaFkn(fp));
    out += std::string("<tr><td>") + nr + "</td><td>" +
           userPageHtml(userFirmaName(kesaIf(), fp).c_str()) + "</td><td>" +
           userFirmaAccessText(fp) + "</td></tr>";
  }
  if (keyring && keyring->last_mod) {
    out += "<tr><td colspan='3'>&nbsp;</td></tr><tr><td colspan='3'><b>Letzte Änderung:</b>&nbsp;" +
           userPageHtml(keyring->last_mod) + "</td></tr>";
  }
  return out + "</table></p>";
}

void tevqKesaConfigUser::syncControls() {
  const Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  TEVQ_ASSERT(g && g->user);
  const bool root = rootLoggedIn();
  QTreeWidgetItem *it = lv_->currentItem();
  const tevq_kesa_user_info *u = itemUser(it);
  // A damaged user file's row has no user: nothing to show for it.
  const bool own = u && u->name && strcmp(u->name, loggedIn()) == 0;
  const bool isKe = u && u->name && strcmp(u->name, "ke") == 0;
  pbNew_->setEnabled(root);
  pbEdit_->setEnabled(root ? u != nullptr : own);
  pbDel_->setEnabled(root && u && !isKe);
  std::string html = "<qt>";
  if (u) {
    // The heading bold, as the headings of the user's access are.
    html += "<p><b>Benutzerinformationen:</b></p><p><table>";
    html += "<tr><td><b>Benutzer:</b></td><td>" + userPageHtml(u->name) +
            (own ? " (angemeldet)" : "") + "</td></tr>";
    html += "<tr><td><b>Name:</b></td><td>" + userPageHtml(u->fullname) + "</td></tr>";
    if (u->email && *u->email)
      html += "<tr><td><b>E-Mail:</b></td><td>" + userPageHtml(u->email) + "</td></tr>";
    if (root || own)
      html += std::string("<tr><td><b>Kennwort gesetzt:</b></td><td>") +
              (u->fl_password ? "Ja" : "Nein") + "</td></tr>";
    html += "</table></p>";
    if (isKe) {
      html += "<p>Der Hauptbenutzer hat eine Zugriffsberichtigung für alle Firmen.</p>";
    } else if (root) {
      bool noEntry = false;
      if (ke_xml_keyring *kr = loadUserKeyring(u->name, &noEntry)) {
        html += infoFknAccess(kr, false);
        ke_xml_keyring_free(kr);
      }
    } else if (own) {
      html += infoFknAccess(g->keyring, false);
    } else {
      html += "<p>Die Zugriffsberechtigungen der anderen Benutzer sind vertraulich.</p>";
    }
  }
  html += "</qt>";
  info_->setHtml(QString::fromLatin1(html.c_str()));
}

void tevqKesaConfigUser::on_current_changed(QTreeWidgetItem *) { syncControls(); }
void tevqKesaConfigUser::on_edit() { on_select(lv_->currentItem()); }

void tevqKesaConfigUser::on_new() {
  Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  if (!rootLoggedIn() || !g || !g->keyring) return;
  std::string created;
  {
    tevqKesaUser dlg(this, kesaIf(), nullptr, nullptr, g->keyring, users_);
    if (!dlg.isConstructed()) {
      tevq_err("%s: tevqKesaUser constructor fails", TEV_LOC);
      tevq_internalError(__func__);
      return;
    }
    if (tevq_execDialog(&dlg) != QDialog::Accepted) {
      raise();
      activateWindow();
      return;
    }
    ke_xml_user *u = dlg.syncWidgets2XML(nullptr);
    ke_xml_keyring *kr = dlg.getKeyring();
    const char *pw = dlg.newPassword();
    tev_el_estack *st = tev_err_new();
    int rc = userAdminCreate(kesaIf()->datHome(), g->keyring, userPageKeyringKey(g->user), u, kr,
                             pw, g->cs_wr, safeWrite(), st);
    if (rc != 0) {
      tev_err_push(st, -1, "%s: the user cannot be created", TEV_LOC);
      userPageReport(st, __func__);
    } else {
      created = u->name ? u->name : "";
    }
    tev_err_free(st);
    ke_xml_keyring_free(kr);
    ke_xml_user_free(u);
  }
  raise();
  activateWindow();
  if (!created.empty()) reload(created.c_str());
}

void tevqKesaConfigUser::on_del() {
  Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  if (!rootLoggedIn() || !g || !g->keyring) return;
  const tevq_kesa_user_info *u = itemUser(lv_->currentItem());
  if (!u || !u->name || strcmp(u->name, "ke") == 0) return;
  const std::string name = u->name;
  const ke_xml_config *c = kesaIf()->config();
  if (!(c && ke_xml_same_text(c->fl_in_no_ask_del, "1"))) {
    if (tevq_ask("Ja, löschen", "Nein, Abbruch", nullptr, 2, "Benutzer '%s' (%s) löschen - Sicher?",
                 name.c_str(), u->fullname ? u->fullname : "") != 10)
      return;
  }
  tev_el_estack *st = tev_err_new();
  if (userAdminDelete(kesaIf()->datHome(), g->keyring, userPageKeyringKey(g->user), name.c_str(),
                      g->cs_wr, st) != 0) {
    tev_err_push(st, -1, "%s: the user '%s' cannot be deleted", TEV_LOC, name.c_str());
    userPageReport(st, __func__);
  }
  tev_err_free(st);
  reload(nullptr);
}

void tevqKesaConfigUser::on_select(QTreeWidgetItem *item) {
  Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  const tevq_kesa_user_info *u = itemUser(item);
  if (!u || !u->name || !g || !g->user || !g->keyring) return;
  const std::string name = u->name;
  const bool own = name == loggedIn();
  if (!own && !rootLoggedIn()) return;
  const char *home = kesaIf()->datHome();
  ke_xml_user *record = g->user;
  ke_xml_keyring *keyring = g->keyring;
  ke_xml_user *readUser = nullptr;
  ke_xml_keyring *readKeyring = nullptr;
  tev_el_estack *st = tev_err_new();
  if (!own) {
    ke_xml_key_user *e = ke_xml_keyring_user_lookup(g->keyring, name.c_str());
    if (!e) {
      tev_err_push(st, -1, "%s: ke_xml_keyring_user_lookup('%s') NULL", TEV_LOC, name.c_str());
    } else if (!(readKeyring = keyringLoad(home, name.c_str(), e->key, g->cs_rd, st))) {
      tev_err_push(st, -1, "%s: keyringLoad() fails", TEV_LOC);
    } else {
      int wrong = 0;
      std::string pw;
      keyringPassword(readKeyring, &pw);
      readUser = userLoad(home, name.c_str(), readKeyring->user_password ? pw.c_str() : nullptr,
                          &wrong, g->cs_rd, st);
      OPENSSL_cleanse(pw.data(), pw.size());
      if (!readUser)
        tev_err_push(st, -1, "%s: userLoad() fails%s", TEV_LOC, wrong ? " (wrong password)" : "");
    }
    if (!readUser) {
      userPageReport(st, __func__);
      tev_err_free(st);
      ke_xml_keyring_free(readKeyring);
      return;
    }
    record = readUser;
    keyring = readKeyring;
  }
  bool changed = false;
  {
    tevqKesaUser dlg(this, kesaIf(), record, keyring, own ? nullptr : g->keyring, users_);
    if (!dlg.isConstructed()) {
      tev_err_push(st, -1, "%s: tevqKesaUser constructor fails", TEV_LOC);
      userPageReport(st, __func__);
    } else if (tevq_execDialog(&dlg) == QDialog::Accepted) {
      int rc = 0;
      {
        // The logged-in user's own records change in memory too.
        QWriteLocker snapshotGuard(&keSnapshotLock());
        dlg.syncWidgets2XML(record);
        userPageKeyringKey(record);
        const char *pw = dlg.newPassword();
        if (!own) {
          ke_xml_keyring *next = dlg.getKeyring();
          ke_xml_set_text(&next->user_name, keyring->user_name);
          ke_xml_set_text(&next->user_password, keyring->user_password);
          rc = userAdminSave(home, record, next, pw, g->cs_wr, safeWrite(), st);
          ke_xml_keyring_free(next);
        } else if (pw) {
          rc = userAdminSave(home, record, keyring, pw, g->cs_wr, safeWrite(), st);
        } else {
          std::string kept;
          keyringPassword(keyring, &kept);
          rc = userSave(home, record, keyring->user_password ? kept.c_str() : nullptr, g->cs_wr,
                        safeWrite(), st);
          OPENSSL_cleanse(kept.data(), kept.size());
          if (rc != 0) tev_err_push(st, -1, "%s: userSave() fails", TEV_LOC);
        }
      }
      if (rc != 0) {
        tev_err_push(st, -1, "%s: the user '%s' cannot be saved", TEV_LOC, name.c_str());
        userPageReport(st, __func__);
      }
      changed = true;
    }
  }
  tev_err_free(st);
  ke_xml_user_free(readUser);
  ke_xml_keyring_free(readKeyring);
  raise();
  activateWindow();
  if (changed) reload(name.c_str());
}

int tevqKesaConfigUser::csv_export(const char *path) {
  Globals *g = kesaIf() ? kesaIf()->globals() : nullptr;
  const bool root = rootLoggedIn();
  std::vector<UserCsvRow> rows;
  std::vector<ke_xml_keyring *> loaded;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    const tevq_kesa_user_info *u = itemUser(lv_->topLevelItem(i));
    if (!u) continue;  // a damaged user file
    const ke_xml_keyring *kr = nullptr;
    const bool own = u->name && strcmp(u->name, loggedIn()) == 0;
    if (own) {
      kr = g ? g->keyring : nullptr;
    } else if (root && u->name && strcmp(u->name, "ke") != 0) {
      bool noEntry = false;
      if (ke_xml_keyring *l = loadUserKeyring(u->name, &noEntry)) {
        loaded.push_back(l);
        kr = l;
      }
    }
    rows.push_back({u, kr});
  }
  const tevqKesaSpool *spool = kesaIf() ? kesaIf()->spool() : nullptr;
  std::string text;
  if (spool && spool->hasPlenkFirma()) {
    std::vector<std::string> fkns;
    if (char **list = spool->fknListStrings()) {
      for (char **p = list; *p; ++p) {
        fkns.emplace_back(*p);
        tev_free(*p);
      }
      tev_free(list);
    }
    text = userCsvPlenk(rows, loggedIn(), fkns);
  } else {
    text = userCsvDefault(rows, loggedIn());
  }
  for (ke_xml_keyring *l : loaded) ke_xml_keyring_free(l);
  tev_el_estack *st = tev_err_new();
  const int rc = userCsvWrite(path, text, st);
  if (rc != 0) {
    char *t = tev_err_join(st, "\n");
    if (t && *t) tevq_err("%s", t);
    tev_free(t);
  }
  tev_err_free(st);
  return rc;
}

void tevqKesaConfigUser::on_csv_export() {
  tevqKesaIf *kesa = kesaIf();
  if (!kesa) return;
  if (!rootLoggedIn())
    kesa->showConditionalInfo(
        TEVQ_KESA_CINFO_USER_EXPORT_NOT_ROOT, true,
        "Bitte beachten Sie, dass die Zugriffsberechtigungen für andere als den aktuellen Nutzer "
        "nur vollständig exportiert werden, wenn der Export durch den Hauptnutzer (ke) erfolgt.");
  // The folder of the exports, as the file system names it.
  const QString proposal = QDir::toNativeSeparators(
      tevq_kesa_exp_default_dir(kesa->config(), kesa->mailDir()) + QStringLiteral("/ke-nutzer.csv"));
  const QString file = tevq_getSaveFileName(
      this, QStringLiteral("t.e.v. KesaOnline - CSV Export speichern unter"), proposal,
      QStringLiteral("*.csv"));
  if (file.isEmpty()) return;
  const QByteArray path = QFile::encodeName(file);
  if (csv_export(path.constData()) != 0) {
    tevq_errCode(-1, "%s: csv_export() fails", TEV_LOC);
    tevq_internalError(__func__);
    return;
  }
  char text[1200];
  snprintf(text, sizeof text, "Die Nutzerinformationen wurden in die Datei '%s' exportiert.",
           file.toLatin1().constData());
  kesa->showConditionalInfo(TEVQ_KESA_CINFO_USER_EXPORT, true, text);
}
