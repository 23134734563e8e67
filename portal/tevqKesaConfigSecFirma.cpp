/*
 * Edits one company entry of the key ring in a form, tries its portal login on request and writes
 * the result to memory and disk. The constructor fills the fields from the entry; complete() runs
 * validate(), then changes the entry and saves the ring under the snapshot write lock, taking the
 * login back if the save fails. In edit mode the login is afterwards copied into the other users'
 * key rings that hold the same company. portalTest() works on the typed values and leaves the
 * entry alone. Text leaves the form through secFirmaText() as Latin-1.
 */
#include "tevqKesaConfigSecFirma.h"

#include <QApplication>
#include <QWriteLocker>

#include <cstdlib>
#include <cstring>
#include <string>

#include "TevPortal.h"
#include "TevPortalConfig.h"
#include "TevPortalConnection.h"
#include "TevPortalKeyManager.h"
#include "TevPortalLogEntry.h"
#include "TevPortalProtocol.h"
#include "globals.h"
#include "ke_snapshot_lock.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "portalLatin1ToUtf8.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevq_err.h"
#include "tevq_validate_err.h"
#include "tevqKesaConfigSec.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaTitleLine.h"
#include "ke_xml_config_proxy.h"

namespace {

// Copies into a std::string within one expression, because the temporary byte array behind
// constData() dies at its end. Characters outside Latin-1 do not survive the conversion.
std::string secFirmaText(const QString &s) { return std::string(s.toLatin1().constData()); }

// A labelled text field of the dialog.
tevqKesaLineEdit *secFirmaField(QWidget *parent, const char *name, const char *label, int y,
                                int maxLength) {
  // The name serves twice, as the field's name and as its help key. The label is made a sibling of
  // the field, so it is placed relative to the field's geometry, which must be set first.
  auto *le = new tevqKesaLineEdit(parent, name, 4);
  le->setGeometry(10, y, 280, 20);
  le->setMaxLength(maxLength);
  le->setHelp(name);
  auto *l = new tevQLabel(le, label, parent);
  tevq_placeLabelAbove(l, le);
  return le;
}

// The key held in the user's access record goes before the user's own key. The result is borrowed
// from the user record, and null means that no key is there.
const char *secFirmaRingKey(const ke_xml_user *u) {
  if (!u) return nullptr;
  if (u->access && u->access->keyring_key) return u->access->keyring_key;
  return u->keyring_key;
}

}  // namespace

tevqKesaConfigSecFirma::tevqKesaConfigSecFirma(QWidget *parent, tevqKesaIf *kesa_,
                                               ke_xml_key_firma *entry_, QObject *settings,
                                               bool editMode)
    : tevqKesaDialog(parent, kesa_, "sec_firma", true),
      editMode_(editMode),
      entry(entry_),
      settings_(settings) {
  TEVQ_ASSERT(entry && "key_firma");
  setFixedSize(300, 340);
  setCaption(QStringLiteral("Datensicherheit Firma"));

  auto *nav = new tevqKesaDialogNav(1, this);
  nav->setPos(-12, 26);

  le_fkn = secFirmaField(this, ":le_fkn", "FKN:", 25, 6);
  le_name = secFirmaField(this, ":le_name", "Firma:", 65, 30);
  le_key = secFirmaField(this, ":le_key", "Datenschlüssel:", 105, 50);
  auto *portal = new tevQLabel("t.e.v. Portal", this);
  portal->setGeometry(10, 133, 80, 15);
  tevqKesaTitleLine(portal, 5, 295);
  le_portal_user = secFirmaField(this, ":le_portal_user", "Nutzername:", 170, 30);
  le_portal_pass = secFirmaField(this, ":le_portal_pass", "Passwort:", 210, 50);
  le_portal_pass->setEchoMode(QLineEdit::Password);
  pbTest_ = new tevqKesaPushButton("Test", this);
  pbTest_->setObjectName(QStringLiteral(":pb_portal_test"));
  pbTest_->setGeometry(230, 240, 60, 20);
  connect(pbTest_, &QPushButton::clicked, this, &tevqKesaConfigSecFirma::portalTest);
  // Without a portal server (none in the installation's settings nor on the
  // page "Datenaustausch") there is nothing to test.
  if (kesa->portalUrl().empty()) {
    pbTest_->setEnabled(false);
    pbTest_->setToolTip(QStringLiteral(
        "Kein Portalserver eingerichtet (etc/kesa.ini, [services], oder Einstellungen, "
        "Datenaustausch)"));
  }

  auto *bottom = new tevQFrame(this, nullptr);
  bottom->setGeometry(0, 290, 300, 4);
  bottom->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  pbCancel_ = new tevqKesaPushButton("Abbrechen", this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel_->setGeometry(120, 305, 80, 25);
  connect(pbCancel_, &QPushButton::clicked, this, &QDialog::reject);
  pbOk_ = new tevqKesaPushButton("Übernehmen", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setGeometry(210, 305, 80, 25);
  pbOk_->setDefault(true);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaConfigSecFirma::complete);

  int v = 0;
  // The numbers give the order of keyboard navigation: the four editable fields get 0 to 3 and the
  // accept button 4. The data key field is left out because nothing can be typed there.
  for (tevqKesaLineEdit *le : {le_fkn, le_name, le_portal_user, le_portal_pass}) le->setNav(nav, v++);
  pbOk_->setNav(nav, v);

  // Values to read only are shown in read-only fields, in a text's colours.
  le_fkn->setReadOnly(editMode_);
  le_name->setReadOnly(editMode_);
  // Read-only in both modes; complete() does not take this field back into the entry.
  le_key->setReadOnly(true);
  if (editMode_) {
    // An entry without a name of its own shows the one the spool knows for the FKN, and an empty
    // field if there is none.
    le_fkn->setVal(entry->fkn ? entry->fkn : "");
    const char *name = entry->name && *entry->name ? entry->name : nullptr;
    if (!name && kesa && kesa->spool() && entry->fkn)
      name = kesa->spool()->firmaName(atoi(entry->fkn));
    le_name->setVal(name ? name : "");
  }
  const char *dataKey = entry->data_key ? entry->data_key : "";
  // Only the main user sees the whole data key. Others get its first eight characters, so
  // "0123456789AB" appears as "01234567..."; an entry without a key shows just "...".
  if (kesa && kesa->userIsRoot())
    le_key->setVal(dataKey);
  else
    le_key->setVal((std::string(dataKey).substr(0, 8) + "...").c_str());
  le_portal_user->setVal(entry->portal_user ? entry->portal_user : "");
  le_portal_pass->setVal(entry->portal_pass ? entry->portal_pass : "");

  initAccel();
  initOnlineHelp("pers:deuv:geb", nullptr, true);
  // Fills the left end of the button row: help spans x 10 to 80, cancel 120 to 200 and accept 210
  // to 290 of the 300 wide dialog.
  if (QPushButton *help = helpButton()) help->setGeometry(10, 305, 70, 25);
  (editMode_ ? le_portal_user : le_fkn)->setFocus();
  // Set as the last step of construction; the editor in install() does not run a dialog whose flag
  // is still false.
  complete_ = true;
}

tevqKesaConfigSecFirma::~tevqKesaConfigSecFirma() = default;

void tevqKesaConfigSecFirma::install() {
  // The editor answers 1 for accepted, 0 for cancelled and -1 when the dialog cannot be opened. It
  // needs a tevqKesaDialog as parent, since that is where the kesa interface comes from.
  tevqKesaConfigSec::setEntryEditor([](QWidget *parent, ke_xml_key_firma *kf, QObject *settings) {
    auto *page = qobject_cast<tevqKesaDialog *>(parent);
    tevqKesaIf *k = page ? page->kesaIf() : nullptr;
    if (!k || !kf) return -1;
    tevqKesaConfigSecFirma dlg(parent, k, kf, settings, true);
    if (!dlg.isComplete()) return -1;
    // exec() blocks until the dialog closes, so the dialog can live on the stack and work on kf in
    // place.
    return dlg.exec() == QDialog::Accepted ? 1 : 0;
  });
}

// Returns true when something is wrong, so callers go on only after false. The checks do not stop
// at the first failure, which lets several fields be marked in one go.
bool tevqKesaConfigSecFirma::validate() {
  bool fail = false;
  if (!editMode_) {
    bool isNumber = false;
    int fkn = le_fkn->val().toInt(&isNumber, 10);
    // Text that is no number becomes 0, which fails the range check below and also skips the
    // search for a duplicate.
    if (!isNumber) fkn = 0;
    // Exactly six digits without a leading zero: "012345" is read as 12345 and refused.
    if (fkn < 100000 || fkn > 999999) {
      tevq_validate_err(le_fkn, "%s",
                        "Ungültige FKN. Eine gültige FKN besteht aus genau sechs Ziffern. "
                        "Buchstaben und Sonderzeichen sind nicht erlaubt.");
      fail = true;
    }
    Globals *g = kesa ? kesa->globals() : nullptr;
    if (fkn && g && g->keyring && keyringGetFirma(g->keyring, fkn)) {
      tevq_validate_err(le_fkn, "%s", "Ein Firmeneintrag mit dieser FKN exestiert bereits.");
      fail = true;
    }
  }
  // The portal login is either complete or absent: both fields empty passes, only one of them
  // filled does not.
  const bool userEmpty = le_portal_user->val().isEmpty();
  const bool passEmpty = le_portal_pass->val().isEmpty();
  if (userEmpty && !passEmpty) {
    tevq_validate_err(le_portal_user, "%s",
                      "Bei Eingabe eines Portalpassworts, muss auch der Portal-Nutzername "
                      "gesetzt wrden.");
    fail = true;
  }
  if (!userEmpty && passEmpty) {
    tevq_validate_err(le_portal_pass, "%s",
                      "Bei Eingabe eines Portal-Nutzernamens, muss auch das Portal-Password "
                      "gesetzt wrden.");
    fail = true;
  }
  // Checked after the field rules, so a user without the right sees this message in addition to
  // the others.
  if (!kesa || !kesa->userIsRoot()) {
    tevq_validate_err(le_portal_pass, "%s",
                      "Nur der Hauptbenutzer \"ke\" kann die Portalnutzerdaten verändern.");
    fail = true;
  }
  // Hands out a pointer to the result, so a directly connected slot can still turn it into a
  // failure before it is returned.
  emit tevQDialog::validate(&fail);
  return fail;
}

// The key must be the one belonging to this ring: complete() passes the current user's ring key
// for the loaded ring and ku->key for another user's ring.
bool tevqKesaConfigSecFirma::saveRing(void *ring, const char *key) {
  Globals *g = kesa->globals();
  tevQApplication *app = tevQApplication::instance();
  // Errors go to the application's stack, or to the general anchor when there is no
  // tevQApplication instance.
  if (keyringSave(kesa->datHome(), static_cast<ke_xml_keyring *>(ring), key, g->cs_wr,
                  app ? app->estack() : wd_err_anchor()) != 0) {
    tevq_err("%s: keyringSave() fails", TEV_LOC);
    return false;
  }
  return true;
}

void tevqKesaConfigSecFirma::complete() {
  // On a failed check the dialog stays open with the input kept. Passing it also guarantees the
  // main user, which the next line relies on.
  if (validate()) return;
  TEVQ_ASSERT(kesa->userIsRoot());
  Globals *g = kesa->globals();
  TEVQ_ASSERT(g && g->keyring && g->user);
  const char *ringKey = secFirmaRingKey(g->user);
  TEVQ_ASSERT(ringKey);
  const std::string user = secFirmaText(le_portal_user->val());
  const std::string pass = secFirmaText(le_portal_pass->val());
  // In edit mode the FKN comes from the entry, as the field is only a display there; it is needed
  // to find the same company in the other rings.
  const int fkn = editMode_ ? atoi(entry->fkn ? entry->fkn : "0") : le_fkn->val().toInt();

  {
    // The key ring changes in memory and on disk while the portal thread
    // cannot take its snapshot.
    QWriteLocker guard(&keSnapshotLock());
    // The old login is duplicated before the setters replace it, so that a failed save can put it
    // back.
    char *oldUser = entry->portal_user ? tev_strdup(entry->portal_user) : nullptr;
    char *oldPass = tev_secret_strdup(entry->portal_pass);
    ke_xml_set_text(&entry->portal_user, user.c_str());
    ke_xml_set_secret(&entry->portal_pass, pass.c_str());
    if (!editMode_) {
      ke_xml_set_text(&entry->fkn, secFirmaText(le_fkn->val()).c_str());
      ke_xml_set_text(&entry->name, secFirmaText(le_name->val()).c_str());
      // The entry has to be in the list before the save, or the file would be written without it.
      tev_xml2_el_list_append(&g->keyring->firma_list, entry);
    }
    if (!saveRing(g->keyring, ringKey)) {
      // The key ring in memory stays as it is on disk.
      if (!editMode_) {
        // Walking with a pointer to the link removes the node in the same way whether it is the
        // head of the list or further down. Only the node is freed; the entry still belongs to the
        // caller.
        xml2_list **pp = &g->keyring->firma_list;
        while (*pp && (*pp)->v != entry) pp = &(*pp)->next;
        if (*pp) {
          xml2_list *node = *pp;
          *pp = node->next;
          tev_free(node);
        }
      }
      // The new texts are freed first, then the duplicates become the entry's own again. They must
      // not be freed after that, hence the return before the cleanup below.
      tev_free(entry->portal_user);
      tev_secret_free(entry->portal_pass);
      entry->portal_user = oldUser;
      entry->portal_pass = oldPass;
      // Leaves without accept(), so the dialog remains open and the user can try again.
      return;
    }
    tev_free(oldUser);
    tev_secret_free(oldPass);
    // Must come after the successful save, because the rollback above still needs the pointer.
    if (!editMode_) entry = nullptr;  // the key ring owns it now

    if (editMode_) {
      // The other users' key rings carry the same portal login.
      for (xml2_list *lp = g->keyring->user_list; lp; lp = lp->next) {
        auto *ku = static_cast<ke_xml_key_user *>(lp->v);
        // Without a name or key the ring of that user cannot be loaded, so the user is passed
        // over.
        if (!ku || !ku->name || !ku->key) continue;
        // Loading gets an error stack of its own that is thrown away: a ring that cannot be loaded
        // is skipped without a message.
        tev_el_estack *es = tev_err_new();
        ke_xml_keyring *other = keyringLoad(kesa->datHome(), ku->name, ku->key, g->cs_rd, es);
        tev_err_free(es);
        ke_xml_key_firma *kf = other ? keyringGetFirma(other, fkn) : nullptr;
        bool ok = true;
        // A ring that does not contain this company is neither changed nor saved.
        if (kf) {
          ke_xml_set_text(&kf->portal_user, user.c_str());
          ke_xml_set_secret(&kf->portal_pass, pass.c_str());
          ok = saveRing(other, ku->key);
        }
        // Freed before the result is looked at, so the loaded ring does not leak when the method
        // returns early.
        ke_xml_keyring_free(other);
        if (!ok) return;
      }
    }
  }
  // The block above has ended and released the write lock, so code triggered by accept() can take
  // the snapshot lock itself.
  accept();
}

TevPortalConfig tevqKesaConfigSecFirma::portalConfig(tevqKesaIf *kesa,
                                                     const ke_xml_config *c,
                                                     const std::string &user,
                                                     const std::string &password) {
  TevPortalConfig config(kesa->portalVersion(), kesa->portalUrl(), std::string());
  config.setCredentials(user, password);
  // Only the exact text "1" switches the proxy on; null or anything else leaves it off. Missing
  // proxy credentials are passed as empty strings.
  if (c && c->fl_dta_proxy && strcmp(c->fl_dta_proxy, "1") == 0) {
    config.setProxy(true, ke_xml_config_proxy(c),
                    c->fl_dta_proxy_username ? c->fl_dta_proxy_username : "",
                    c->fl_dta_proxy_userpwd ? c->fl_dta_proxy_userpwd : "");
  }
  // Without a configuration both proxy and timeout keep the defaults of TevPortalConfig.
  if (c) config.setTimeoutText(c->dta_timeout);
  return config;
}

void tevqKesaConfigSecFirma::portalTest() {
  // The login runs on the calling thread and blocks the window. Each override cursor needs one
  // restore, so no return may be put between the two calls.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TevPortalConfig config =
      portalConfig(kesa, kesa->config(), secFirmaText(le_portal_user->val()),
                   secFirmaText(le_portal_pass->val()));
  TevPortal portal(config);
  // The key manager gets the password as UTF-8, while the configuration carries it as Latin-1; for
  // a password with umlauts these are different bytes.
  TevPortalKeyManager keyManager(portalLatin1ToUtf8(config.credentials().password()));
  TevPortalProtocol protocol(&portal);
  int32_t code = 0;
  const bool ok = protocol.login(&keyManager, &code);
  QApplication::restoreOverrideCursor();

  // Reachability is asked first, because a failed connection also gives a failed login and would
  // otherwise be blamed on the credentials.
  if (!TevPortalConnection::isReachable(code)) {
    testTitle_ = QStringLiteral("Verbindung nicht möglich");
    testText_ = QStringLiteral(
        "Sie konnten sich nicht mit unserem Portal verbinden.\n\nBitte überprüfen Sie, ob Ihre "
        "Internetverbindung funktioniert.Sollte dies der Fall sein, probieren Sie es bitte später "
        "erneut oder wenden Sie sich an uns.");
  } else if (ok) {
    testTitle_ = QStringLiteral("Portalanmeldung erfolgreich");
    testText_ = QStringLiteral(
        "Sie konnten sich erfolgreich im Portal anmelden.\n\nKesaOnline wird jetzt in "
        "regelmäßigen Abständen im Portal nach Daten suchen und diese importieren.");
  } else {
    testTitle_ = QStringLiteral("Portalanmeldung fehlgeschlagen");
    testText_ = QStringLiteral(
        "Sie konnten sich leider nicht im Portal anmelden.\n\nBitte überprüfen Sie Ihre "
        "Anmeldedaten (FKN und Passwort).\n\nSollte die Anmeldung weiterhin fehlschlagen, wenden "
        "Sie sich gerne an uns.");
  }
  // Shown with show() rather than exec(), so the method goes on to the log while the message is
  // open. The last argument is true for both kinds of failure.
  auto *info = new tevqKesaInfoDialog(this, kesa, testTitle_, testText_,
                                      !ok || !TevPortalConnection::isReachable(code));
  info->show();

  const TevPortalLog &log = protocol.log();
  if (log.hasEntries()) {
    tevq_err("%s: portalTest() fails (see portal error messages)", TEV_LOC);
    for (const TevPortalLogEntry &e : log.entries()) {
      // The log is read through a const reference, so the function name is filled in on a copy.
      TevPortalLogEntry copy = e;
      copy.setFunctionIfMissing("Parent function: tevqKesaConfigSecFirma::portalTest()");
      tevq_errCode(copy.level(), "%s", copy.toString().c_str());
    }
  }
}
