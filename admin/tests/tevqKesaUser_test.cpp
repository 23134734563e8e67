// The user dialogs and the users page of the settings dialog, as the main
// user and as another user meet them (offscreen, scripted answers); the
// files the page writes are read back with the program's own readers.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include "common_settings.h"
#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_mem.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaConfig.h"
#include "tevqKesaConfig.h"
#include "tevqKesaConfigUser.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaRadioButton.h"
#include "ke_window_fit.h"
#include "tevqKesaUser.h"
#include "tevqKesaUserAccess.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_kesa_user_info.h"

namespace {

// The fake main window with companies of the customer list.
class userTestKesa : public keFakeKesa {
 public:
  // Stands in for the customer list with a single number; the default -1 matches neither 100 nor
  // 200.
  bool isPlenkFkn(int fkn) const override { return fkn == plenkFkn; }
  int plenkFkn = -1;
};

// Key of the main user's ring. UserPage stores it in the ring and in the user's file, and the
// tests load the ring with it, so all these places must use the same value.
const char *const kUserPageRootKey = "00112233445566778899aabbccddeeff";

// The main user's ring, owned by the caller. The order is relied on: tests take company 100 as the
// first list entry and 200 as the one behind it.
ke_xml_keyring *userTestRing() {
  auto *kr = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  keyringAddFirma(kr, 100, "11111111111111111111111111111111", "Alpha GmbH");
  keyringAddFirma(kr, 200, "22222222222222222222222222222222", "Beta KG");
  return kr;
}

// Puts a new entry in front of next and returns it as the head, so nested calls build the list:
// the fixture gets "anna" followed by "ke".
tevq_kesa_user_info *userTestInfo(const char *name, tevq_kesa_user_info *next) {
  tevq_kesa_user_info *u = tevq_kesa_user_info_new();
  u->name = tev_strdup(name);
  u->next = next;
  return u;
}

// Fills the user dialog: login (only for a new user), password twice.
// The window as the program shows it (a dialog the hook runs, too).
void userTestShow(QWidget *w) {
  w->show();
  // The typing and clicking helpers work on a window on screen, so the helper waits until it is
  // exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

// The user dialog shown and filled in by typing.
void userTestFill(tevqKesaUser *d, const char *login, const char *name, const char *pw) {
  userTestShow(d);
  // A null argument leaves that field alone, which is how an existing user is changed without
  // touching login or name.
  if (login) ke_type_into(d->loginEdit(), QString::fromLatin1(login));
  if (name) ke_type_into(d->nameEdit(), QString::fromLatin1(name));
  if (pw) {
    // The box comes first, because the password fields are disabled while it is off.
    EXPECT_TRUE(ke_set_checked(d->passwordBox(), true));
    ke_type_into(d->passwordEdit(), QString::fromLatin1(pw));
    ke_type_into(d->passwordCheckEdit(), QString::fromLatin1(pw));
  }
}

// A click on the row of a shown list; twice: a double click.
void userTestClickRow(QTreeWidget *lv, QTreeWidgetItem *row, bool twice = false) {
  // The item's rectangle is in viewport coordinates, so the click has to go to the viewport and
  // not to the list widget itself.
  const QPoint at = lv->visualItemRect(row).center();
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  if (twice) QTest::mouseDClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The access dialog, shown, picks the company whose item starts with fkn
// (an entry being changed keeps its company), the kind of access, and
// "Übernehmen".
std::function<int(QDialog *)> userTestPick(const char *fkn, bool restricted) {
  // Runs when the dialog is opened and returns its result. fkn is captured as a pointer, so the
  // text must live until then; the callers pass literals.
  return [fkn, restricted](QDialog *d) {
    auto *a = qobject_cast<tevqKesaUserAccess *>(d);
    // Some other dialog is answered with 0, a rejection, and the expected change then fails to
    // appear.
    if (!a) return 0;
    // Reset so that the value returned below comes from this run's click and not from an earlier
    // use.
    a->setResult(0);
    userTestShow(a);
    QComboBox *box = a->firmaBox();
    // When an entry is being changed the company is fixed, so the choice is skipped and the check
    // below just confirms that the right one is open.
    if (ke_can_change(box)) {
      for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(QString::fromLatin1(fkn))) ke_choose_in_combo(box, box->itemText(i));
    }
    EXPECT_TRUE(box->currentText().startsWith(QString::fromLatin1(fkn))) << fkn;
    EXPECT_TRUE(ke_click_shown(a, restricted ? QStringLiteral("eingeschränkt") : QStringLiteral("vollständig")));
    EXPECT_TRUE(ke_click_shown(a, QStringLiteral("Übernehmen")));
    return a->result();
  };
}

// source is the ring whose companies can be given away, users the list of logins already taken.
// The dialogs are locals of the tests and are gone before TearDown frees both.
struct UserDialogs : ::testing::Test {
  void SetUp() override { ke_gui_app(); }
  void TearDown() override {
    ke_xml_keyring_free(source);
    tevq_kesa_user_info_list_free(users);
  }
  ke_xml_keyring *source = userTestRing();
  tevq_kesa_user_info *users = userTestInfo("anna", userTestInfo("ke", nullptr));
  userTestKesa kesa;
};

TEST_F(UserDialogs, WindowsFitTheirTexts) {
  kesa.setOnlineHelp(true);
  std::string faults = ke_window_fit_both(
      [&] { return std::make_unique<tevqKesaUser>(nullptr, &kesa, nullptr, nullptr, source, users); });
  EXPECT_TRUE(faults.empty()) << faults;
  // The first entry of the ring, company 100, opened as an existing entry.
  auto *entry = static_cast<ke_xml_key_firma *>(source->firma_list->v);
  faults = ke_window_fit_both(
      [&] { return std::make_unique<tevqKesaUserAccess>(nullptr, &kesa, entry, source, nullptr); });
  EXPECT_TRUE(faults.empty()) << faults;
}

// validate() returns true when the input is refused, so true in the refused column means that the
// dialog stays open.
TEST_F(UserDialogs, NewUserValidation) {
  tevqKesaUser d(nullptr, &kesa, nullptr, nullptr, source, users);
  ASSERT_TRUE(d.isConstructed());
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Benutzer (Neu)"));
  EXPECT_EQ(d.width(), 600);
  EXPECT_TRUE(d.passwordBox()->isChecked());
  // Each case: login, password, repetition, answers to the questions,
  // refused, the message shown (part of it; empty: no box).
  struct Case {
    // The rows trace the password rules: an empty one or "qx" asks whether to work without a
    // password, the seven characters of "1234567" ask about the minimum of eight, and "12345678"
    // passes silently. "Anna" is accepted beside "anna", so logins are compared with regard to
    // case.
    const char *login, *pw, *rep;
    // In these rows 10 goes back to the dialog, so the input is refused, and 11 goes on in spite
    // of the question.
    int answer;
    bool refused;
    const char *shown;
  } cases[] = {
      {"anna", "Geheim-123", "Geheim-123", 0, true, "bereits verwendet"},
      {"Anna", "Geheim-123", "Geheim-123", 0, false, ""},
      {".bert", "Geheim-123", "Geheim-123", 0, true, ""},
      {"bertkeyring", "Geheim-123", "Geheim-123", 0, true, ""},
      {"bert", "Geheim-123", "Geheim-124", 0, true, "stimmen nicht"},
      {"bert", "", "", 10, true, "ohne Kennwort arbeiten"},
      {"bert", "", "", 11, false, "ohne Kennwort arbeiten"},
      {"bert", "qx", "qx", 11, false, "ohne Kennwort arbeiten"},
      {"bert", "1234567", "1234567", 10, true, "mindestens 8 Zeichen"},
      {"bert", "1234567", "1234567", 11, false, "mindestens 8 Zeichen"},
      {"bert", "12345678", "12345678", 0, false, ""},
  };
  for (const Case &c : cases) {
    // One dialog serves every row, so all four fields are set again each time and nothing is left
    // over from the row before.
    d.loginEdit()->setText(QString::fromLatin1(c.login));
    d.nameEdit()->setText(QStringLiteral("Name"));
    d.passwordEdit()->setText(QString::fromLatin1(c.pw));
    d.passwordCheckEdit()->setText(QString::fromLatin1(c.rep));
    // New for each row, so shown() counts the boxes of this row alone. The answer is queued before
    // validate(), which opens the box and waits for it.
    KeScriptedAnswers answers;
    answers.answer(c.answer);
    EXPECT_EQ(d.validate(), c.refused) << c.login << "/" << c.pw;
    if (*c.shown) {
      ASSERT_EQ(answers.shown().size(), 1u) << c.login << "/" << c.pw;
      EXPECT_TRUE(answers.shown()[0].text.contains(QString::fromLatin1(c.shown)))
          << answers.shown()[0].text.toStdString();
    } else if (!c.refused) {
      // A row accepted without a text must not show a box. For refused rows without a text, such
      // as ".bert", the box is not looked at.
      EXPECT_TRUE(answers.shown().empty()) << c.login;
    }
  }
  // A character ISO-8859-1 lacks cannot be set: refused, and named.
  {
    // The euro sign is not part of ISO-8859-1, while the other characters of this password are.
    const QString pw = QString::fromUtf16(u"Lohn€2026");
    d.loginEdit()->setText(QStringLiteral("bert"));
    d.passwordEdit()->setText(pw);
    d.passwordCheckEdit()->setText(pw);
    KeScriptedAnswers answers;
    answers.answer(1);
    EXPECT_TRUE(d.validate());
    ASSERT_EQ(answers.shown().size(), 1u);
    // The message is HTML, in which characters may be escaped or wrapped in tags, so it is turned
    // into plain text before the search.
    const QString shown = QTextDocumentFragment::fromHtml(answers.shown()[0].text).toPlainText();
    const QString named = QString::fromUtf16(u"nicht aufnehmen kann: „€“");
    EXPECT_TRUE(shown.contains(named)) << shown.toStdString();
  }
  // "Kennwort vergeben" off: no question, and no new password for the caller.
  d.passwordBox()->setChecked(false);
  EXPECT_FALSE(d.passwordEdit()->isEnabled());
  KeScriptedAnswers none;
  // The fields still hold the password refused just before; with the box off they are ignored, so
  // the dialog passes.
  EXPECT_FALSE(d.validate());
  EXPECT_TRUE(none.shown().empty());
  // Null tells the caller to leave the password as it is, which differs from an empty password.
  EXPECT_EQ(d.newPassword(), nullptr);
}

// Return goes from field to field and on to "Übernehmen", whose Return
// completes the dialog: the user is typed in without the mouse.
TEST_F(UserDialogs, ReturnGoesFromFieldToFieldAndCompletes) {
  tevqKesaUser d(nullptr, &kesa, nullptr, nullptr, source, users);
  userTestShow(&d);
  ASSERT_TRUE(ke_click_into(d.loginEdit()));
  // The texts are in the order of the focus: login, name, e-mail, password, repetition.
  for (const char *typed : {"bert", "Bert Baum", "bert@example.org", "Geheim-123", "Geheim-123"}) {
    // Read anew in each round: the field is whichever the last Return moved to, so a wrong order
    // puts a text into the wrong field.
    QWidget *field = QApplication::focusWidget();
    ke_type_text(field, QString::fromLatin1(typed));
    QTest::keyClick(field, Qt::Key_Return);
  }
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // Five Returns have passed the five fields, and the sixth, below, presses this button.
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral(":pb_ok"));
  EXPECT_EQ(d.emailEdit()->text(), QStringLiteral("bert@example.org"));
  EXPECT_EQ(d.passwordCheckEdit()->text(), QStringLiteral("Geheim-123"));
  KeScriptedAnswers none;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(none.shown().empty());
}

TEST_F(UserDialogs, AccessListAddsEditsAndRemovesCompanies) {
  tevqKesaUser d(nullptr, &kesa, nullptr, nullptr, source, users);
  userTestShow(&d);
  EXPECT_TRUE(d.accessNewButton()->isEnabled());
  EXPECT_FALSE(d.accessEditButton()->isEnabled());
  KeScriptedAnswers answers;
  // The handler must be queued before the click, since the click does not return until the access
  // dialog has closed.
  answers.run(userTestPick("000200", true));
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Neu")));
  ASSERT_EQ(d.accessList()->topLevelItemCount(), 1);
  EXPECT_EQ(d.accessList()->topLevelItem(0)->text(2), QStringLiteral("Eingeschränkt"));
  // A second access dialog does not offer company 200 again.
  answers.run([&answers](QDialog *dlg) {
    auto *a = qobject_cast<tevqKesaUserAccess *>(dlg);
    EXPECT_EQ(a->firmaBox()->count(), 2);  // the empty item and 100
    EXPECT_TRUE(a->firmaBox()->itemText(1).startsWith(QStringLiteral("000100 Alpha GmbH")));
    // The empty item is refused.
    a->setResult(0);
    userTestShow(a);
    ke_choose_in_combo(a->firmaBox(), a->firmaBox()->itemText(0));
    // Queued from inside the running handler: the click on the next line opens a message box that
    // needs its own answer.
    answers.answer(0);
    EXPECT_TRUE(ke_click_shown(a, QStringLiteral("Übernehmen")));
    EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("Die Firma muss ausgewählt werden.")));
    EXPECT_NE(a->result(), QDialog::Accepted);
    // Returning 0 cancels this dialog, so the list still holds the one company when the next "Neu"
    // follows.
    return 0;
  });
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Neu")));
  // Company 100 is added second, so the rows stand in the order they were added: row 0 stays 200
  // and row 1 is 100.
  answers.run(userTestPick("000100", false));
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Neu")));
  ASSERT_EQ(d.accessList()->topLevelItemCount(), 2);
  // Every company taken: "Neu" is off.
  EXPECT_FALSE(d.accessNewButton()->isEnabled());
  // Restricted is cleared again, then set; unchanged keeps the item.
  userTestClickRow(d.accessList(), d.accessList()->topLevelItem(0));
  ASSERT_EQ(d.accessList()->currentItem(), d.accessList()->topLevelItem(0));
  answers.run(userTestPick("000200", false));
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Ändern")));
  // getKeyring() hands over a ring of its own, which the caller frees; first points into it and
  // must not be used after that.
  ke_xml_keyring *kr = d.getKeyring();
  ASSERT_NE(kr, nullptr);
  auto *first = static_cast<ke_xml_key_firma *>(kr->firma_list->v);
  EXPECT_STREQ(first->fkn, "200");
  // Full access is an absent flag, not "0"; restricted access is stored as "1", as the next change
  // shows.
  EXPECT_EQ(first->fl_restricted, nullptr);
  // The copy carries the main user's data key.
  EXPECT_STREQ(first->data_key, "22222222222222222222222222222222");
  ke_xml_keyring_free(kr);
  answers.run(userTestPick("000200", true));
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Ändern")));
  kr = d.getKeyring();
  EXPECT_STREQ(static_cast<ke_xml_key_firma *>(kr->firma_list->v)->fl_restricted, "1");
  ke_xml_keyring_free(kr);
  // Return on the row changes it as well, and the user dialog, filled in,
  // stays open.
  ke_type_into(d.loginEdit(), "bert");
  ke_type_into(d.nameEdit(), "Bert Baum");
  // With login and name filled in and no password wanted, the dialog could now be accepted. That
  // it stays open after Return proves the key was used up by the list.
  EXPECT_TRUE(ke_set_checked(d.passwordBox(), false));
  userTestClickRow(d.accessList(), d.accessList()->topLevelItem(0));
  answers.run(userTestPick("000200", false));
  QTest::keyClick(d.accessList(), Qt::Key_Return);
  EXPECT_EQ(d.accessList()->topLevelItem(0)->text(2), QStringLiteral("Vollständig"));
  EXPECT_TRUE(d.isVisible());
  EXPECT_NE(d.result(), QDialog::Accepted);
  // Removing asks unless FL_IN_NO_ASK_DEL is "1".
  answers.press(QStringLiteral("Nein, Abbruch"));
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Löschen")));
  // "Nein, Abbruch" leaves both rows in place.
  EXPECT_EQ(d.accessList()->topLevelItemCount(), 2);
  // From here on no answer is queued for a question, so the next "Löschen" has to remove the row
  // at once.
  ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Löschen")));
  EXPECT_EQ(d.accessList()->topLevelItemCount(), 1);
  // The removed company is free to be given again, so "Neu" comes back.
  EXPECT_TRUE(d.accessNewButton()->isEnabled());
  EXPECT_EQ(answers.pending(), 0u);
}

TEST_F(UserDialogs, OwnEntryAndCustomerCompanies) {
  // A record as it is when the main user opens his own entry. It is filled by hand and freed after
  // the dialog's block has ended.
  auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  u->name = tev_strdup("ke");
  u->fullname = tev_strdup("Administrator");
  {
    // The main user's own entry: no access part, login and name fixed.
    tevqKesaUser d(nullptr, &kesa, u, nullptr, nullptr, users);
    // Without a ring of companies to give away the access part is not built, which makes the
    // dialog narrower than the 600 of a new user and accessList() null.
    EXPECT_EQ(d.width(), 290);
    EXPECT_EQ(d.accessList(), nullptr);
    EXPECT_TRUE(d.loginEdit()->isReadOnly());
    EXPECT_TRUE(d.nameEdit()->isReadOnly());
    // Off for an existing user, so saving just the e-mail does not ask for a password; validate()
    // below passes without one.
    EXPECT_FALSE(d.passwordBox()->isChecked());
    d.emailEdit()->setText(QStringLiteral("ke@example.org"));
    EXPECT_FALSE(d.validate());
    // Copies the fields back into the record; the read-only login must come through unchanged.
    d.syncWidgets2XML(u);
    EXPECT_STREQ(u->email, "ke@example.org");
    EXPECT_STREQ(u->name, "ke");
  }
  ke_xml_user_free(u);
  // A company of the customer list takes no access rights.
  kesa.plenkFkn = 200;
  // The second entry of the ring, company 200, which the line above has put on the customer list.
  auto *entry = static_cast<ke_xml_key_firma *>(source->firma_list->next->v);
  tevqKesaUserAccess a(nullptr, &kesa, entry, source, nullptr);
  // Locked but not disabled: the company cannot be changed, yet its name stays readable.
  EXPECT_FALSE(ke_can_change(a.firmaBox()));
  EXPECT_TRUE(a.firmaBox()->isEnabled()) << "the company is drawn greyed out";
  KeScriptedAnswers answers;
  answers.answer(0);
  // True means refused, and the box with the reason must have been shown exactly once.
  EXPECT_TRUE(a.validate());
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(
      "Für diese Firma können keine Zugriffsberechtigungen vergeben werden (KE-455).")));
}

// A data directory with the main user "ke" (default password) holding the
// companies 100 and 200, logged in.
struct UserPage : ::testing::Test {
  void SetUp() override {
    ke_gui_app();
    Globals *g = globals.globals();
    // The ring that the globals fixture brings along is freed before its pointer is replaced.
    ke_xml_keyring_free(g->keyring);
    g->keyring = userTestRing();
    ke_xml_set_text(&g->keyring->user_name, "ke");
    ke_xml_set_text(&g->keyring->user_password, commonDefaultPassword());
    // The ring lists its own user with the ring's key too; users created later get entries of the
    // same kind in USER_LIST.
    keyringAddUser(g->keyring, "ke", kUserPageRootKey, st);
    ASSERT_EQ(keyringSave(kesa.datHome(), g->keyring, kUserPageRootKey, g->cs_wr, st), 0) << st.text();
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    g->user->name = tev_strdup("ke");
    g->user->fullname = tev_strdup("Administrator");
    g->user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
    // The login chain is closed here: the password opens the user file, the key in that file opens
    // the ring, and the ring holds the companies' data keys. The value must be the key the ring
    // was saved with above.
    g->user->access->keyring_key = tev_strdup(kUserPageRootKey);
    ASSERT_EQ(userSave(kesa.datHome(), g->user, commonDefaultPassword(), g->cs_wr, true, st), 0)
        << st.text();
    kesa.setGlobals(g);
    kesa.setRoot(true);
    // The hook replaces the reload of the user information and counts the calls. It captures this
    // fixture, so it has to be removed in TearDown.
    tevqKesaConfigUser::setUserInfoReload([this](tevqKesaIf *, tev_el_estack *) {
      ++reloads;
      return 0;
    });
  }
  void TearDown() override { tevqKesaConfigUser::setUserInfoReload(nullptr); }
  int reloads = 0;
  // The user dialog creating "anna" with a password and restricted access to 100.
  void createAnna(tevqKesaConfigUser &page, KeScriptedAnswers &answers) {
    // The dialogs are nested. The outer handler fills the user dialog and then queues the handler
    // for the access dialog, which opens inside the click on "Neu". answers is captured by
    // reference and must outlive the click on the page.
    answers.run([&answers](QDialog *d) {
      auto *u = qobject_cast<tevqKesaUser *>(d);
      if (!u) return 0;
      u->setResult(0);
      userTestFill(u, "anna", "Anna Alt", "Sommer-2025");
      // Queued here and not earlier, since queued handlers are used in turn and the user dialog
      // has to get the first.
      answers.run(userTestPick("000100", true));
      EXPECT_TRUE(ke_click_shown(u, QStringLiteral("Neu")));
      EXPECT_TRUE(ke_click_shown(u, QStringLiteral("Übernehmen")));
      return u->result();
    });
    // The page may be on screen already; it is shown just once.
    if (!page.isVisible()) userTestShow(&page);
    EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("Neu")));
  }
  // Reads the whole file unchanged, line ends included, for the exact comparisons of the exports.
  std::string read(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Declared before kesa, so the globals it was given outlive it.
  KeFixtureGlobals globals;
  KeFixtureStack st;
  userTestKesa kesa;
};

// The page "Benutzer" in the settings dialog, reached by its tab.
TEST_F(UserPage, PageInTheSettingsFitsItsTexts) {
  // The page joins the settings dialog by registration, so this comes before the first dialog is
  // built.
  tevqKesaConfigUser::install();
  kesa.setOnlineHelp(true);
  const std::string faults = ke_window_fit_both([&] {
    auto dlg = std::make_unique<tevqKesaConfig>(&kesa);
    dlg->show();
    QTabBar *bar = dlg->tabWidget()->tabBar();
    // The tab is looked up by its text and clicked, so the test does not depend on its position.
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == QStringLiteral("Benutzer"))
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    EXPECT_EQ(bar->tabText(dlg->tabWidget()->currentIndex()), QStringLiteral("Benutzer"));
    return std::unique_ptr<QWidget>(std::move(dlg));
  });
  EXPECT_TRUE(faults.empty()) << faults;
  // The registration is shared by the whole program run; it is taken back so that later tests get
  // a dialog without this page.
  tevqKesaConfig::registerPage("Benutzer", nullptr);
}

// The information on a user stands under its heading, bold as the headings
// of its access rights are.
TEST_F(UserPage, TheUsersInformationHasABoldHeading) {
  tevqKesaConfigUser page(nullptr, nullptr, &kesa);
  page.syncList();
  ASSERT_EQ(page.userList()->topLevelItemCount(), 1);
  bool found = false;
  // Goes through the document's paragraphs and takes the weight of the first piece of text in the
  // heading; found guards against a heading that is missing altogether.
  for (QTextBlock b = page.infoView()->document()->begin(); b.isValid(); b = b.next()) {
    if (b.text() != QStringLiteral("Benutzerinformationen:")) continue;
    found = true;
    EXPECT_GE(b.begin().fragment().charFormat().fontWeight(), QFont::Bold);
  }
  EXPECT_TRUE(found) << page.infoView()->toPlainText().toStdString();
}

TEST_F(UserPage, MainUserCreatesChangesAndDeletesAUser) {
  tevqKesaConfigUser page(nullptr, nullptr, &kesa);
  page.syncList();
  ASSERT_EQ(page.userList()->topLevelItemCount(), 1);
  EXPECT_FALSE(page.delButton()->isEnabled());  // "ke" himself
  EXPECT_TRUE(page.infoView()->toPlainText().contains(QStringLiteral("für alle Firmen")));
  KeScriptedAnswers answers;
  createAnna(page, answers);
  EXPECT_EQ(answers.pending(), 0u);
  ASSERT_EQ(page.userList()->topLevelItemCount(), 2);
  // The new user is selected after creation, so the information beside the list is already his.
  EXPECT_EQ(page.userList()->currentItem()->text(0), QStringLiteral("anna"));
  EXPECT_EQ(page.userList()->currentItem()->text(1), QStringLiteral("Ja"));
  EXPECT_GE(reloads, 1);
  EXPECT_TRUE(page.infoView()->toPlainText().contains(QStringLiteral("000100")));
  EXPECT_TRUE(page.infoView()->toPlainText().contains(QStringLiteral("Eingeschränkt")));
  // The main user's USER_LIST entry opens the new key ring, whose password the user file.
  Globals *g = globals.globals();
  // Loaded from disk and not taken from memory, so this proves that the entry was saved.
  ke_xml_keyring *stored = keyringLoad(kesa.datHome(), "ke", kUserPageRootKey, g->cs_rd, st);
  ASSERT_NE(stored, nullptr) << st.text();
  ke_xml_key_user *e = ke_xml_keyring_user_lookup(stored, "anna");
  ASSERT_NE(e, nullptr);
  // The key from the main user's entry must open the new ring. This is how the main user reaches a
  // ring without knowing the user's password beforehand.
  ke_xml_keyring *ring = keyringLoad(kesa.datHome(), "anna", e->key, g->cs_rd, st);
  ASSERT_NE(ring, nullptr) << st.text();
  EXPECT_STREQ(ring->user_password, "Sommer-2025");
  EXPECT_NE(keyringGetFirma(ring, 100), nullptr);
  // Company 200 was not given away, so the new ring must not hold it, although the main user's
  // ring does.
  EXPECT_EQ(keyringGetFirma(ring, 200), nullptr);
  ke_xml_keyring_free(ring);
  ke_xml_keyring_free(stored);

  // Change: a new password and full access to 200 in addition.
  answers.run([&answers](QDialog *d) {
    auto *u = qobject_cast<tevqKesaUser *>(d);
    if (!u) return 0;
    EXPECT_TRUE(u->loginEdit()->isReadOnly());
    EXPECT_EQ(u->accessList()->topLevelItemCount(), 1);
    u->setResult(0);
    // Null for login and name: the login is read-only and the name stays "Anna Alt", as the export
    // further down confirms.
    userTestFill(u, nullptr, nullptr, "Herbst-2025");
    answers.run(userTestPick("000200", false));
    EXPECT_TRUE(ke_click_shown(u, QStringLiteral("Neu")));
    EXPECT_TRUE(ke_click_shown(u, QStringLiteral("Übernehmen")));
    return u->result();
  });
  EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("Ändern")));
  EXPECT_EQ(answers.pending(), 0u);
  int wrong = 0;
  // The old password must no longer open the file: null with wrong set to 1 means a wrong
  // password, as opposed to a file that cannot be read.
  ke_xml_user *anna = userLoad(kesa.datHome(), "anna", "Sommer-2025", &wrong, g->cs_rd, st);
  EXPECT_EQ(anna, nullptr);
  EXPECT_EQ(wrong, 1);
  anna = userLoad(kesa.datHome(), "anna", "Herbst-2025", &wrong, g->cs_rd, st);
  ASSERT_NE(anna, nullptr) << st.text();
  // Opened with the key from the freshly loaded user file, so user file and ring still fit
  // together after the password change.
  ring = keyringLoad(kesa.datHome(), "anna", anna->access->keyring_key, g->cs_rd, st);
  ASSERT_NE(ring, nullptr);
  EXPECT_NE(keyringGetFirma(ring, 200), nullptr);
  EXPECT_NE(ring->last_mod, nullptr);
  ke_xml_keyring_free(ring);
  ke_xml_user_free(anna);

  // Export (default layout) into a chosen file.
  const std::string csv = std::string(kesa.mailDir()) + "/nutzer.csv";
  answers.saveFileName(QString::fromStdString(csv));
  EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("CSV Export")));
  // Access is written as number and kind, parted by commas inside quotes. "ke" has "nein" under
  // Passwort because his file was saved with the default password, which counts as none.
  EXPECT_EQ(read(csv),
            "Nutzer;Name;Passwort;Zugriff\n"
            "anna;'Anna Alt';ja;'000100:eingeschraenkt,000200:voll'\n"
            "ke;'Administrator';nein;Hauptnutzer\n");

  // Delete after the question; the files go, the entry leaves USER_LIST.
  answers.press(QStringLiteral("Ja, löschen"));
  EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("Löschen")));
  ASSERT_EQ(page.userList()->topLevelItemCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(userFname(kesa.datHome(), "anna")));
  EXPECT_FALSE(std::filesystem::exists(keyringFname(kesa.datHome(), "anna")));
  // Loaded again, because the entry must be gone from the saved ring and not just from the page.
  stored = keyringLoad(kesa.datHome(), "ke", kUserPageRootKey, g->cs_rd, st);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(ke_xml_keyring_user_lookup(stored, "anna"), nullptr);
  ke_xml_keyring_free(stored);
}

TEST_F(UserPage, DeletingAUserWhoseFilesAreGoneShowsNoError) {
  tevqKesaConfigUser page(nullptr, nullptr, &kesa);
  page.syncList();
  KeScriptedAnswers answers;
  createAnna(page, answers);
  // Only the key ring is removed; the user file is still there, so the deletion meets one present
  // and one missing file.
  std::filesystem::remove(keyringFname(kesa.datHome(), "anna"));
  ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
  // createAnna has already shown its dialogs. With the question switched off, any increase after
  // this point would be an error message.
  const size_t before = answers.shown().size();
  EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("Löschen")));
  EXPECT_EQ(answers.shown().size(), before);
  EXPECT_EQ(page.userList()->topLevelItemCount(), 1);
}

// A user file copied over another user's (ke.xml over anna.xml) names
// "ke": the list shows "anna" as damaged, greyed, and a click on it chooses
// nobody; "ke" stays the one shown.
TEST_F(UserPage, AUserFileCopiedOverAnothersIsShownDamaged) {
  // The copy is made after the page was filled, so a second syncList() is needed to see it.
  tevqKesaConfigUser page(nullptr, nullptr, &kesa);
  page.syncList();
  KeScriptedAnswers answers;
  createAnna(page, answers);
  // The file name now says "anna" while the record inside says "ke"; this mismatch is what the
  // list must detect.
  std::filesystem::copy_file(userFname(kesa.datHome(), "ke"), userFname(kesa.datHome(), "anna"),
                             std::filesystem::copy_options::overwrite_existing);
  page.syncList();
  QTreeWidget *lv = page.userList();
  ASSERT_EQ(lv->topLevelItemCount(), 2);
  QTreeWidgetItem *damaged = nullptr;
  for (int i = 0; i < lv->topLevelItemCount(); ++i)
    if (lv->topLevelItem(i)->text(0) == QStringLiteral("anna (beschädigt)"))
      damaged = lv->topLevelItem(i);
  ASSERT_NE(damaged, nullptr);
  EXPECT_FALSE(damaged->flags() & Qt::ItemIsEnabled);
  // A disabled row does not take the click, so the current row must be the same as before.
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(damaged).center());
  ASSERT_NE(lv->currentItem(), nullptr);
  EXPECT_EQ(lv->currentItem()->text(0), QStringLiteral("ke"));
  EXPECT_TRUE(page.infoView()->toPlainText().contains(QStringLiteral("für alle Firmen")));
}

TEST_F(UserPage, FailedCreationLeavesNoHalfMadeUser) {
  tevqKesaConfigUser page(nullptr, nullptr, &kesa);
  page.syncList();
  // The main key ring cannot be replaced (a folder stands in its way).
  const std::string rootRing = keyringFname(kesa.datHome(), "ke");
  const std::string saved = read(rootRing);
  std::filesystem::remove(rootRing);
  // A folder with something in it stands under the ring's name: a file cannot be renamed over it,
  // so saving the main ring fails while the files of "anna" can still be written.
  std::filesystem::create_directories(rootRing + "/x");
  KeScriptedAnswers answers;
  createAnna(page, answers);
  // The three are the user dialog, the access dialog and the failure message, in the order they
  // opened.
  ASSERT_EQ(answers.shown().size(), 3u);
  EXPECT_EQ(answers.shown()[2].className, QStringLiteral("FailureDialog"));
  // User file and ring have to be taken back, and the entry must also be gone from the ring in
  // memory, or a later save would bring it back.
  EXPECT_FALSE(std::filesystem::exists(userFname(kesa.datHome(), "anna")));
  EXPECT_FALSE(std::filesystem::exists(keyringFname(kesa.datHome(), "anna")));
  EXPECT_EQ(ke_xml_keyring_user_lookup(globals.globals()->keyring, "anna"), nullptr);
  EXPECT_EQ(page.userList()->topLevelItemCount(), 1);
  EXPECT_TRUE(page.newButton()->isEnabled());
}

TEST_F(UserPage, AnotherUserSeesOnlyHisOwnEntry) {
  tevqKesaConfigUser page(nullptr, nullptr, &kesa);
  page.syncList();
  KeScriptedAnswers answers;
  createAnna(page, answers);
  // Now "anna" is logged in.
  Globals *g = globals.globals();
  int wrong = 0;
  ke_xml_user *anna = userLoad(kesa.datHome(), "anna", "Sommer-2025", &wrong, g->cs_rd, st);
  ASSERT_NE(anna, nullptr);
  ke_xml_keyring *ring = keyringLoad(kesa.datHome(), "anna", anna->access->keyring_key, g->cs_rd, st);
  ASSERT_NE(ring, nullptr);
  // The globals own user and ring: the old ones are freed, and the loaded ones are handed over and
  // therefore not freed in this test.
  ke_xml_user_free(g->user);
  ke_xml_keyring_free(g->keyring);
  g->user = anna;
  g->keyring = ring;
  kesa.setRoot(false);
  // The page was filled for the main user; the list and the buttons follow the new login only
  // after this.
  page.syncList();
  EXPECT_EQ(page.userList()->currentItem()->text(0), QStringLiteral("anna"));
  EXPECT_FALSE(page.newButton()->isEnabled());
  EXPECT_FALSE(page.delButton()->isEnabled());
  EXPECT_TRUE(page.editButton()->isEnabled());
  // Row 0 is the user logged in, row 1 is "ke".
  QTreeWidgetItem *ke = page.userList()->topLevelItem(1);
  // A blank instead of "Ja" or "Nein": this user is not told whether another one has a password.
  EXPECT_EQ(ke->text(1), QStringLiteral(" "));
  userTestClickRow(page.userList(), ke);
  ASSERT_EQ(page.userList()->currentItem(), ke);
  EXPECT_FALSE(page.editButton()->isEnabled());
  EXPECT_FALSE(page.infoView()->toPlainText().contains(QStringLiteral("Kennwort gesetzt")));
  userTestClickRow(page.userList(), ke, true);  // ignored
  EXPECT_EQ(answers.pending(), 0u);
  // Export: box 21 first, other users' rights as "?".
  const std::string csv = std::string(kesa.mailDir()) + "/n.csv";
  answers.saveFileName(QString::fromStdString(csv));
  EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("CSV Export")));
  EXPECT_EQ(read(csv),
            "Nutzer;Name;Passwort;Zugriff\n"
            "anna;'Anna Alt';ja;'000100:eingeschraenkt'\n"
            "ke;'Administrator';nein;Hauptnutzer\n");
  ASSERT_EQ(kesa.infos.size(), 2u);
  EXPECT_EQ(kesa.infos[0].first, 21);
  EXPECT_EQ(kesa.infos[1].first, 20);
  // Own entry, e-mail only: the user file keeps the password.
  answers.run([](QDialog *d) {
    auto *u = qobject_cast<tevqKesaUser *>(d);
    if (!u) return 0;
    // Without the main user's rights there is no access part, so he cannot give himself companies.
    EXPECT_EQ(u->accessList(), nullptr);
    u->setResult(0);
    userTestShow(u);
    ke_type_into(u->emailEdit(), QStringLiteral("anna@example.org"));
    EXPECT_TRUE(ke_click_shown(u, QStringLiteral("Übernehmen")));
    return u->result();
  });
  userTestClickRow(page.userList(), page.userList()->topLevelItem(0), true);
  // Loading with the old password succeeds only if the change of the e-mail left it as it was.
  ke_xml_user *back = userLoad(kesa.datHome(), "anna", "Sommer-2025", &wrong, g->cs_rd, st);
  ASSERT_NE(back, nullptr) << st.text();
  EXPECT_STREQ(back->email, "anna@example.org");
  ke_xml_user_free(back);
}

// The export proposes the folder the settings name (record text) as the file
// system names it, umlaut included, and writes there.
TEST_F(UserPage, ExportProposesTheConfiguredFolderAsTheFileSystemNamesIt) {
  tevqKesaConfigUser page(nullptr, nullptr, &kesa);
  page.syncList();
  const QString folder = QFile::decodeName(kesa.datHome()) + QStringLiteral("/B\u00fcro");
  ASSERT_TRUE(QDir().mkpath(folder));
  // The settings hold the folder as Latin-1, where the umlaut is one byte, while a UTF-8 file
  // system uses two. The page must convert the text, or it would propose a folder that does not
  // exist.
  kesa.config()->fl_dta_dir = tev_strdup(folder.toLatin1().constData());
  KeScriptedAnswers answers;
  QString proposed;
  // Takes the place of the file dialog: it notes the proposal and accepts it unchanged, so the
  // export goes exactly where the page suggested.
  tevq_setSaveFileNameHook([&](const QString &, const QString &proposal, const QString &) {
    proposed = proposal;
    return proposal;
  });
  userTestShow(&page);
  EXPECT_TRUE(ke_click_shown(&page, QStringLiteral("CSV Export")));
  // The hook is global and refers to a local variable, so it is removed as soon as the click is
  // done.
  tevq_setSaveFileNameHook(nullptr);
  const QString file = folder + QStringLiteral("/ke-nutzer.csv");
  EXPECT_EQ(proposed, file);
  // The path is encoded as the file system expects it, so the read proves that the file is in the
  // folder with the umlaut.
  EXPECT_EQ(read(QFile::encodeName(file).toStdString()),
            "Nutzer;Name;Passwort;Zugriff\nke;'Administrator';nein;Hauptnutzer\n");
}

TEST_F(UserPage, JoinsTheSettingsDialogAsBenutzer) {
  tevqKesaConfigUser::install();
  {
    // The dialog lives in its own block, so it is gone before its page is taken out of the
    // registration.
    tevqKesaConfig dlg(&kesa, nullptr);
    auto *page = qobject_cast<tevqKesaConfigUser *>(dlg.registeredPage("Benutzer"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->userList()->topLevelItemCount(), 1);
    // Defaults keep the users.
    KeScriptedAnswers answers;
    // Two answers: one for the question about resetting and one for the box that follows it.
    answers.press(QStringLiteral("Ja, Zurücksetzen")).answer(0);
    dlg.defaults();
    EXPECT_EQ(page->userList()->topLevelItemCount(), 1);
  }
  tevqKesaConfig::registerPage("Benutzer", nullptr);
}

}  // namespace
