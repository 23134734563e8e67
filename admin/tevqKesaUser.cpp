/*
 * Edits one user in memory: the fields, an optional new password and, if a company source is
 * given, a list of company access rights. The constructor copies the given key ring into list rows
 * that own their entries, so a cancelled dialog leaves the caller's ring as it was. The access
 * slots change those rows through tevqKesaUserAccess, and syncControls() then adapts the buttons.
 * Übernehmen and F4 run complete(), which accepts only if validate() refuses nothing. After that
 * the caller collects the results with syncWidgets2XML(), getKeyring() and newPassword() while the
 * dialog still exists.
 */
#include "tevqKesaUser.h"

#include <cstring>
#include <string_view>

#include <QFrame>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidgetItem>

#include "common_settings.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaUserAccess.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_field_caption.h"
#include "tevq_kesa_user_admin.h"
#include "tevq_kesa_user_firma_text.h"
#include "tevq_kesa_user_info.h"
#include "tevq_password.h"
#include "tevq_std.h"
#include "tevq_validate_err.h"

namespace {

// Not a hard limit: validate() asks about a shorter password, and the user may keep it.
constexpr int kUserMinPasswordLength = 8;

// An access-list row owning its copy of the key-ring company entry.
class userDialogAccessItem : public QTreeWidgetItem {
 public:
  // Takes over the entry. Passing the tree to the base class also appends the row at the end of
  // the list.
  userDialogAccessItem(QTreeWidget *lv, ke_xml_key_firma *entry) : QTreeWidgetItem(lv), entry_(entry) {}
  // Deleting a row, by hand or together with the tree, frees its entry, so a pointer from entry()
  // or currentEntry() must not be used after that.
  ~userDialogAccessItem() override { ke_xml_key_firma_free(entry_); }
  ke_xml_key_firma *entry() const { return entry_; }

 private:
  ke_xml_key_firma *entry_;
};

// Creates a field with its label 17 pixels above it: a field at y 25 has its label at y 8. Rows
// therefore need that much room between them.
tevqKesaLineEdit *userDialogEdit(QWidget *parent, const char *name, const char *label, int x,
                                 int y, int w, int maxLength) {
  auto *le = new tevqKesaLineEdit(parent, nullptr, tevQLineEdit::Text);
  le->setObjectName(QString::fromLatin1(name));
  le->setGeometry(x, y, w, 20);
  le->setMaxLength(maxLength);
  (new QLabel(QString::fromLatin1(label), parent))->setGeometry(x, y - 17, w, 15);
  return le;
}

// Gives the text as ISO-8859-1 bytes. Characters outside that set do not survive, which is why
// validate() checks the password fields separately.
std::string userDialogText(const tevqKesaLineEdit *le) { return le->text().toLatin1().toStdString(); }

}  // namespace

tevqKesaUser::tevqKesaUser(QWidget *parent, tevqKesaIf *kesa, ke_xml_user *user,
                           ke_xml_keyring *userKeyring, ke_xml_keyring *companySource,
                           const tevq_kesa_user_info *users)
    : tevqKesaDialog(parent, kesa, "user", true),
      companySource_(companySource),
      users_(users),
      isNew_(user == nullptr),
      isMainUserEntry_(user && user->name && strcmp(user->name, "ke") == 0) {
  setWindowTitle(isNew_ ? QStringLiteral("Benutzer (Neu)") : QStringLiteral("Benutzer"));
  const bool withAccess = companySource_ != nullptr;
  // Without the access list the window shrinks from 600 to 290 and the buttons move left by 310:
  // Übernehmen goes from x 510 to 200 and ends at 280, still inside the window.
  const int width = withAccess ? 600 : 290, shift = withAccess ? 0 : 310;
  setFixedSize(width, 300);

  leLogin_ = userDialogEdit(this, ":le_login", "Benutzer:", 10, 25, 100, 15);
  // The login can be typed only for a new user, so validate() checks its form and uniqueness only
  // then.
  leLogin_->setReadOnly(!isNew_);
  leName_ = userDialogEdit(this, ":le_name", "Name:", 10, 65, 270, 50);
  leName_->setReadOnly(isMainUserEntry_);
  leEmail_ = userDialogEdit(this, ":le_email", "E-Mail:", 10, 105, 270, 50);
  cbPassword_ = new tevqKesaCheckBox(isNew_ ? "Kennwort vergeben" : "Kennwort ändern", this);
  cbPassword_->setGeometry(10, 135, 150, 20);
  // toggled is not connected yet, so this does not reach on_cb_edit_password() before the password
  // fields exist. syncControls() at the end sets their state.
  cbPassword_->setChecked(isNew_);
  lePassword_ = userDialogEdit(this, ":le_new_password", "Kennwort (neu):", 30, 175, 115, 16);
  lePassword_->setEchoMode(QLineEdit::Password);
  lePasswordCheck_ =
      userDialogEdit(this, ":le_new_password_check", "Kennw.-Wiederholung:", 150, 175, 135, 16);
  lePasswordCheck_->setEchoMode(QLineEdit::Password);

  if (withAccess) {
    (new QLabel(QStringLiteral("Zugriffsberechtigung:"), this))->setGeometry(290, 10, 300, 15);
    lvAccess_ = new tevqKesaListView(this);
    lvAccess_->setGeometry(290, 25, 300, 170);
    lvAccess_->setColumnCount(3);
    lvAccess_->setHeaderLabels({QStringLiteral("FKN"), QStringLiteral("Firma"), QStringLiteral("Zugriff")});
    lvAccess_->setColumnWidth(0, 40);
    lvAccess_->setColumnWidth(2, 80);
    lvAccess_->setAutoResizeColumn(1);
    lvAccess_->setRootIsDecorated(false);
    // Rows stay in the order they were added. on_access_new() relies on the new row being the last
    // one, and getKeyring() returns the entries in this order.
    lvAccess_->setSortingEnabled(false);
    pbAccessNew_ = new QPushButton(QStringLiteral("Neu"), this);
    pbAccessNew_->setGeometry(290, 205, 60, 25);
    pbAccessEdit_ = new QPushButton(QStringLiteral("Ändern"), this);
    pbAccessEdit_->setGeometry(355, 205, 60, 25);
    pbAccessDel_ = new QPushButton(QStringLiteral("Löschen"), this);
    pbAccessDel_->setGeometry(420, 205, 60, 25);
    connect(pbAccessNew_, &QPushButton::clicked, this, &tevqKesaUser::on_access_new);
    connect(pbAccessEdit_, &QPushButton::clicked, this, &tevqKesaUser::on_access_edit);
    connect(pbAccessDel_, &QPushButton::clicked, this, &tevqKesaUser::on_access_del);
    // The list's own signals reach the same slots as the buttons even while a button is disabled,
    // so the slots check for themselves whether they may run.
    connect(lvAccess_, &tevqKesaListView::keyNew, this, &tevqKesaUser::on_access_new);
    connect(lvAccess_, &tevqKesaListView::keyDel, this, &tevqKesaUser::on_access_del);
    connect(lvAccess_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *it, QTreeWidgetItem *) { on_lv_access_current_changed(it); });
    connect(lvAccess_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *it, int) { on_lv_access_select(it); });
    // Return changes the row's access; it does not complete the dialog too.
    lvAccess_->setReturnTakesRow(true);
    connect(lvAccess_, &tevqKesaListView::returnPressed, this, &tevqKesaUser::on_lv_access_select);
    // Each row gets a copy of the entry. Changes and deletions in the list thus never touch
    // userKeyring.
    for (xml2_list *l = userKeyring ? userKeyring->firma_list : nullptr; l; l = l->next) {
      auto *fp = static_cast<ke_xml_key_firma *>(l->v);
      TEVQ_ASSERT(fp);
      auto *copy = static_cast<ke_xml_key_firma *>(ke_xml_key_firma_new(nullptr, nullptr));
      tev_xml2_el_desc_el_copy(copy, fp, ke_xml_key_firma_desc, 0);
      addAccessItem(copy);
    }
    // Making a row current fires currentItemChanged and so syncControls(). The password controls
    // and the three access buttons must have been created before this point.
    if (QTreeWidgetItem *first = lvAccess_->topLevelItem(0)) {
      lvAccess_->setCurrentItem(first);
      first->setSelected(true);
      lvAccess_->scrollToItem(first);
    }
  }

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 250, width - 4, 4);
  auto *pbCancel = new QPushButton(QStringLiteral("Abbruch"), this);
  pbCancel->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel->setGeometry(420 - shift, 265, 80, 25);
  auto *pbOk = new tevqKesaPushButton("&Übernehmen", this);
  pbOk->setObjectName(QStringLiteral(":pb_ok"));
  pbOk->setGeometry(510 - shift, 265, 80, 25);
  pbOk->setDefault(true);
  // Return goes from field to field and on to "Übernehmen"; End fires it.
  auto *nav = new tevqKesaDialogNav(-1, this);
  // The fields take the positions 0 to 4 in the order listed, and the OK button follows with 5.
  int v = 0;
  for (tevqKesaLineEdit *le : {leLogin_, leName_, leEmail_, lePassword_, lePasswordCheck_})
    le->setNav(nav, v++);
  pbOk->setNav(nav, v);
  connect(this, &tevqKesaDialog::navLeave, pbOk, &QPushButton::click);
  connect(pbCancel, &QPushButton::clicked, this, &tevqKesaUser::reject);
  connect(pbOk, &QPushButton::clicked, this, &tevqKesaUser::complete);
  connect(cbPassword_, &QAbstractButton::toggled, this, &tevqKesaUser::on_cb_edit_password);
  connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
          &tevqKesaUser::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &tevqKesaUser::reject);
  initOnlineHelp("user");

  if (user) {
    leLogin_->setText(QString::fromLatin1(user->name ? user->name : ""));
    leName_->setText(QString::fromLatin1(user->fullname ? user->fullname : ""));
    leEmail_->setText(QString::fromLatin1(user->email ? user->email : ""));
  }
  // The focus goes to the first field that can be edited: the login of a new user, the e-mail of
  // the entry "ke", whose login and name are read-only, otherwise the name.
  if (isNew_)
    leLogin_->setFocus();
  else if (isMainUserEntry_)
    leEmail_->setFocus();
  else
    leName_->setFocus();
  syncControls();
  constructed_ = true;
}

// Overwrites the password in the member and in both fields. The pointer from newPassword() ends
// here too, so the caller must have used it before the dialog goes.
tevqKesaUser::~tevqKesaUser() {
  tevq_password_wipe(&newPassword_);
  tevq_password_wipe(lePassword_);
  tevq_password_wipe(lePasswordCheck_);
}

// Builds the three column texts of a row. The company number is padded to six digits, so 123
// becomes "000123". Being static, it needs kesa passed in for the company name.
void tevqKesaUser::fmtAccessLvItem(const tevqKesaIf *kesa, const ke_xml_key_firma *entry,
                                   QString *text1, QString *text2, QString *text3) {
  TEVQ_ASSERT(entry);
  *text1 = QStringLiteral("%1").arg(userFirmaFkn(entry), 6, 10, QLatin1Char('0'));
  *text2 = QString::fromLatin1(userFirmaName(kesa, entry).c_str());
  *text3 = QString::fromLatin1(userFirmaAccessText(entry));
}

// The row owns the entry from here on, and the caller must not free it.
void tevqKesaUser::addAccessItem(ke_xml_key_firma *entry) {
  auto *it = new userDialogAccessItem(lvAccess_, entry);
  QString t1, t2, t3;
  fmtAccessLvItem(kesaIf(), entry, &t1, &t2, &t3);
  it->setText(0, t1);
  it->setText(1, t2);
  it->setText(2, t3);
}

// Null without an access list or without a current row. The cast relies on addAccessItem() being
// the one place that creates rows. The entry still belongs to its row.
ke_xml_key_firma *tevqKesaUser::currentEntry() const {
  auto *it = lvAccess_ ? static_cast<userDialogAccessItem *>(lvAccess_->currentItem()) : nullptr;
  return it ? it->entry() : nullptr;
}

int tevqKesaUser::companySourceCount() const {
  int n = 0;
  for (xml2_list *l = companySource_ ? companySource_->firma_list : nullptr; l; l = l->next) ++n;
  return n;
}

// Brings the enabled states in line with the check box and the list. New is offered while the list
// has fewer rows than the source has companies: with 3 companies and 2 rows it is enabled, and the
// third row disables it. It must run after each change to the number of rows.
void tevqKesaUser::syncControls() {
  const bool pw = cbPassword_->isChecked();
  lePassword_->setEnabled(pw);
  lePasswordCheck_->setEnabled(pw);
  if (!lvAccess_) return;
  const bool current = lvAccess_->currentItem() != nullptr;
  pbAccessEdit_->setEnabled(current);
  pbAccessDel_->setEnabled(current);
  pbAccessNew_->setEnabled(lvAccess_->topLevelItemCount() < companySourceCount());
}

void tevqKesaUser::on_cb_edit_password(bool on) {
  syncControls();
  // Only switching on moves the focus, because switching off has just disabled the field.
  if (on) lePassword_->setFocus();
}

void tevqKesaUser::on_lv_access_current_changed(QTreeWidgetItem *) { syncControls(); }
void tevqKesaUser::on_lv_access_select(QTreeWidgetItem *) { on_access_edit(); }

void tevqKesaUser::on_access_new() {
  // The key signal of the list also leads here, so the button's state is checked as well as the
  // list.
  if (!lvAccess_ || !pbAccessNew_->isEnabled()) return;
  // A temporary copy of the current list tells the dialog which companies to leave out. The inner
  // block destroys the dialog before the copy is freed.
  ke_xml_keyring *taken = getKeyring();
  TEVQ_ASSERT(taken);
  {
    tevqKesaUserAccess dlg(this, kesaIf(), nullptr, companySource_, taken);
    if (!dlg.isConstructed()) {
      tevq_err("%s: tevqKesaUserAccess constructor fails", __func__);
      tevq_internalError(__func__);
    } else if (tevq_execDialog(&dlg) == QDialog::Accepted) {
      if (ke_xml_key_firma *sel = dlg.getSelection()) {
        // getSelection() returned a new entry, which now passes to the row.
        addAccessItem(sel);
        QTreeWidgetItem *it = lvAccess_->topLevelItem(lvAccess_->topLevelItemCount() - 1);
        lvAccess_->setCurrentItem(it);
        it->setSelected(true);
        lvAccess_->scrollToItem(it);
        lvAccess_->setEnabled(true);
      } else {
        tevq_err("%s: getSelection() fails", __func__);
        tevq_internalError(__func__);
      }
    }
  }
  ke_xml_keyring_free(taken);
  raise();
  activateWindow();
  syncControls();
}

void tevqKesaUser::on_access_del() {
  ke_xml_key_firma *fp = currentEntry();
  if (!fp) return;
  const ke_xml_config *cfg = kesaIf() ? kesaIf()->config() : nullptr;
  // The question is skipped only if the configuration holds "1" here. Without a configuration it
  // is asked.
  if (!(cfg && ke_xml_same_text(cfg->fl_in_no_ask_del, "1"))) {
    // 10 stands for the first button, here "Ja, löschen". Any other answer keeps the row.
    if (tevq_ask("&Ja, löschen", "&Nein, Abbruch", nullptr, 2,
                 "Die Zugriffsberechtigung auf die Firma FKN %06d (%s) löschen - Sicher?",
                 userFirmaFkn(fp), userFirmaName(kesaIf(), fp).c_str()) != 10)
      return;
  }
  // Deleting the item takes it out of the tree and frees its entry, so fp is invalid from here on.
  // The buttons are then set by the new row count.
  delete lvAccess_->currentItem();
  syncControls();
}

// Lets the user change the access level of the current row. The dialog works on the row's own
// entry but returns a copy, from which only the level is taken over.
void tevqKesaUser::on_access_edit() {
  ke_xml_key_firma *kfp = currentEntry();
  if (!kfp) return;
  {
    tevqKesaUserAccess dlg(this, kesaIf(), kfp, companySource_, nullptr);
    if (!dlg.isConstructed()) {
      tevq_err("%s: tevqKesaUserAccess constructor fails", __func__);
      tevq_internalError(__func__);
    } else if (tevq_execDialog(&dlg) == QDialog::Accepted) {
      ke_xml_key_firma *sel = dlg.getSelection();
      // An absent flag and an empty one count as equal. Going from full to restricted compares "1"
      // with "", so the flag is duplicated into the row's entry and the third column is rewritten.
      const char *a = sel->fl_restricted ? sel->fl_restricted : "";
      const char *b = kfp->fl_restricted ? kfp->fl_restricted : "";
      if (strcmp(a, b) != 0) {
        tev_free(kfp->fl_restricted);
        kfp->fl_restricted = sel->fl_restricted ? tev_strdup(sel->fl_restricted) : nullptr;
        lvAccess_->currentItem()->setText(2, QString::fromLatin1(userFirmaAccessText(kfp)));
      }
      // The selection is this method's own copy. The row has its own duplicate of the flag, so the
      // whole copy can go.
      ke_xml_key_firma_free(sel);
    }
  }
  raise();
  activateWindow();
}

// Checks in a fixed order and stops at the first refusal: empty login or name, then the login of a
// new user, then the password if it is to be set. Spaces alone count as empty.
bool tevqKesaUser::validate() {
  for (tevqKesaLineEdit *le : {leLogin_, leName_}) {
    if (le->text().trimmed().isEmpty()) {
      tevq_validate_err(le, "%s", tevq_empty_field_message(le).c_str());
      return true;
    }
  }
  if (isNew_) {
    const std::string login = userDialogText(leLogin_);
    if (const char *why = userAdminNameError(login.c_str())) {
      tevq_validate_err(leLogin_, "%s", why);
      return true;
    }
    // The cast is needed because the lookup takes a non-const list.
    if (tevq_kesa_user_info_lookup(const_cast<tevq_kesa_user_info *>(users_), login.c_str())) {
      tevq_validate_err(leLogin_, "Dieser Benutzername wird bereits verwendet.Bitte wählen Sie "
                                  "einen anderen Benutzernamen.");
      return true;
    }
  }
  if (!cbPassword_->isChecked()) return false;
  // The password becomes the key of the user's file: ISO-8859-1 only. The
  // copies made here are wiped when this ends.
  QByteArray typed, again;
  // Wipes both copies on every way out of the method. It is declared after the arrays and so
  // destroyed before them, while their contents still exist.
  struct Wipe {
    QByteArray *a, *b;
    ~Wipe() {
      tevq_password_wipe(a);
      tevq_password_wipe(b);
    }
  } wipeBoth{&typed, &again};
  if (!tevq_password_latin1(lePassword_, &typed) ||
      !tevq_password_latin1(lePasswordCheck_, &again))
    return true;
  if (typed != again) {
    tevq_validate_err(lePasswordCheck_, "Das Kennwort und Kontrolleingabe stimmen nicht überein.");
    return true;
  }
  const std::string_view pw(typed.constData(), static_cast<size_t>(typed.size()));
  // An empty password and the default one are treated alike. This question returns directly, so an
  // empty password does not also lead to the question about its length.
  if (pw.empty() || pw == commonDefaultPassword()) {
    // 11 stands for the second button, "Ja, akzeptieren". Accepting gives false, meaning not
    // refused, and any other answer keeps the dialog open.
    return tevq_ask("&Nein, Neue Eingabe", "&Ja, akzeptieren", nullptr, 1,
                    "Ohne die Vergabe eines Kennwortes werden ihre Daten nicht sicher vor "
                    "unerlaubtem Zugriff sein.\nWollen Sie trotzdem ohne Kennwort arbeiten?") != 11;
  }
  // The text is ISO-8859-1, so bytes equal characters: 7 characters bring up the question, 8 do
  // not.
  if (pw.size() < kUserMinPasswordLength) {
    return tevq_ask("&Nein, Neue Eingabe", "&Ja, akzeptieren", nullptr, 1,
                    "Das Kennwort sollte mindestens %d Zeichen haben.\nWollen Sie dieses kurze "
                    "Kennwort trotzdem benutzen?",
                    kUserMinPasswordLength) != 11;
  }
  return false;
}

void tevqKesaUser::complete() {
  if (validate()) return;
  accept();
}

// Overwrites the three texts in the given record or in a new one. The dialog keeps no pointer to
// it. An empty e-mail is passed on as null, not as an empty text.
ke_xml_user *tevqKesaUser::syncWidgets2XML(ke_xml_user *record) {
  ke_xml_user *u = record ? record : static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  const std::string login = userDialogText(leLogin_), name = userDialogText(leName_),
                    email = userDialogText(leEmail_);
  ke_xml_set_text(&u->name, login.c_str());
  ke_xml_set_text(&u->fullname, name.c_str());
  ke_xml_set_text(&u->email, email.empty() ? nullptr : email.c_str());
  return u;
}

// Copies every entry, so the ring shares nothing with the rows and stays valid after they change
// or the dialog is gone. The caller frees it, as on_access_new() does.
ke_xml_keyring *tevqKesaUser::getKeyring() const {
  TEVQ_ASSERT(lvAccess_);
  auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  for (int i = 0; i < lvAccess_->topLevelItemCount(); ++i) {
    auto *it = static_cast<userDialogAccessItem *>(lvAccess_->topLevelItem(i));
    TEVQ_ASSERT(it->entry());
    auto *copy = static_cast<ke_xml_key_firma *>(ke_xml_key_firma_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(copy, it->entry(), ke_xml_key_firma_desc, 0);
    tev_xml2_el_list_append(&kr->firma_list, copy);
  }
  return kr;
}

const char *tevqKesaUser::newPassword() {
  if (!cbPassword_->isChecked()) return nullptr;
  // Kept in a member so that the returned pointer outlives this call. It holds until the next call
  // or the end of the dialog.
  newPassword_ = userDialogText(lePassword_);
  return newPassword_.c_str();
}
