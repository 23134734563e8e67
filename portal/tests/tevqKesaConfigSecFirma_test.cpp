// The key-ring entry dialog offscreen: its validation, "Übernehmen" writing
// the main key ring and the other users' key rings, the view of a user who
// is not the main user, and the portal test against the stand-in.

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <memory>

#include <string>

#include "KePortalFixtures.h"
#include "KePortalStandIn.h"
#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_fixture_pack.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_by_hand.h"
#include "ke_window_fit.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQApplication.h"
#include "tevqKesaConfigSecFirma.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"

namespace {

// Opens the dialog on a company entry, types and clicks as a user would, and compares the dialog
// result, the entry in memory and the key rings read back from disk. The fixture gives every test
// the company 123456 in the ring of "ke", held in memory, and in that of "anna", saved as a file.
// Whether the user counts as main user is switched through the fake `kesa`, before the dialog is
// built. Errors gather on the application's stack, which outlives a single test and is therefore
// emptied before and after each one.
constexpr int kSecFkn = 123456;

class SecFirmaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = ke_gui_app();
    tev_err_clear(app->estack());
    dataKey = globals.addCompanyKey(kSecFkn, "Alpha GmbH");
    ringKey = ke_fixture_login(globals.globals(), "ke");
    kesa.setGlobals(globals.globals());
    kesa.setRoot(true);
    ASSERT_TRUE(QDir().mkpath(QString::fromLatin1(kesa.datHome()) + QStringLiteral("/etc/users10")));
    // A second user whose key ring holds the same company.
    KeFixtureStack st;
    ke_xml_keyring *anna = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, st));
    anna->user_name = tev_strdup("anna");
    keyringAddFirma(anna, kSecFkn, dataKey.c_str(), "Alpha GmbH");
    ASSERT_EQ(keyringSave(kesa.datHome(), anna, annaKey, globals.globals()->cs_wr, st), 0) << st.text();
    // From here anna's ring exists only as a file, so stored() has to load it again with her key.
    ke_xml_keyring_free(anna);
    // Puts anna's ring key into the ring of "ke"; the take-over test relies on it when it expects
    // her file to be rewritten too.
    ASSERT_EQ(keyringAddUser(globals.globals()->keyring, "anna", annaKey, st), 0) << st.text();
  }
  void TearDown() override { tev_err_clear(app->estack()); }

  // Looks the entry up anew at each call; the ring keeps ownership, so callers must not free it.
  ke_xml_key_firma *entry() { return keyringGetFirma(globals.globals()->keyring, kSecFkn); }
  // PORTAL_USER and PORTAL_PASS of the company in a user's key ring on disk.
  std::string stored(const char *user, const char *key) {
    KeFixtureStack st;
    ke_xml_keyring *r = keyringLoad(kesa.datHome(), user, key, globals.globals()->cs_rd, st);
    if (!r) return "<none>";
    ke_xml_key_firma *kf = keyringGetFirma(r, kSecFkn);
    std::string s = kf ? std::string(kf->portal_user ? kf->portal_user : "-") + "/" +
                             (kf->portal_pass ? kf->portal_pass : "-")
                       : "<no entry>";
    // The texts were copied into s above, since the entry goes away with its ring.
    ke_xml_keyring_free(r);
    return s;
  }
  // The dialog as it is shown.
  static void show(tevqKesaConfigSecFirma &dlg) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  }
  std::string appErrors() {
    // The joined text may be null and belongs to the caller, hence the copy before tev_free().
    char *t = tev_err_join(app->estack(), "\n");
    std::string s = t ? t : "";
    tev_free(t);
    return s;
  }

  tevQApplication *app = nullptr;
  KeFixtureGlobals globals;
  // Declared after globals and so destroyed before it, while the pointer passed to setGlobals()
  // still holds.
  keFakeKesa kesa;
  std::string dataKey, ringKey;
  const char *annaKey = "00112233445566778899aabbccddeeff";
};

TEST_F(SecFirmaTest, ValidationMessages) {
  const QString fknBad = QStringLiteral("Ungültige FKN.");
  const QString fknTaken = QStringLiteral("exestiert bereits");
  const QString needUser = QStringLiteral("muss auch der Portal-Nutzername");
  const QString needPass = QStringLiteral("muss auch das Portal-Password");
  const QString onlyRoot = QStringLiteral("Nur der Hauptbenutzer \"ke\"");
  // An empty message list stands for input that passes. "012345" has six digits but a leading zero
  // and is refused like the five digits of "12345"; "123456" is well formed but already in the
  // ring from SetUp().
  struct Case {
    bool editMode;
    bool root;
    const char *fkn, *user, *pass;
    QStringList messages;
  } cases[] = {
      {false, true, "12345", "", "", {fknBad}},
      {false, true, "012345", "", "", {fknBad}},
      {false, true, "ABCDEF", "", "", {fknBad}},
      {false, true, "123456", "", "", {fknTaken}},
      {false, true, "234567", "", "", {}},
      {true, true, "", "", "geheim", {needUser}},
      {true, true, "", "nutzer", "", {needPass}},
      {true, true, "", "nutzer", "geheim", {}},
      {true, false, "", "", "", {onlyRoot}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.fkn) + "/" + c.user + "/" + c.pass);
    kesa.setRoot(c.root);
    ke_xml_key_firma *fresh =
        c.editMode ? nullptr : static_cast<ke_xml_key_firma *>(ke_xml_key_firma_new(nullptr, nullptr));
    tevqKesaConfigSecFirma dlg(nullptr, &kesa, c.editMode ? entry() : fresh, nullptr, c.editMode);
    // Only a new entry gets its FKN typed; in edit mode the field is read-only and shows the
    // entry's own.
    if (!c.editMode) dlg.fknEdit()->setVal(c.fkn);
    dlg.portalUserEdit()->setVal(c.user);
    dlg.portalPassEdit()->setVal(c.pass);
    // Created anew for each case, so the count below covers this case's messages alone.
    KeScriptedAnswers answers;
    // validate() returns true when it has complained and false when the input passes.
    EXPECT_EQ(dlg.validate(), !c.messages.isEmpty());
    // Has to be fatal, because the loop below indexes shown() by the expected count.
    ASSERT_EQ(answers.shown().size(), size_t(c.messages.size()));
    for (int i = 0; i < c.messages.size(); ++i)
      EXPECT_NE(answers.shown()[i].text.indexOf(c.messages[i]), -1) << answers.shown()[i].text.toStdString();
    // validate() alone does not add the entry to the ring, so it still belongs to the test.
    ke_xml_key_firma_free(fresh);
  }
}

TEST_F(SecFirmaTest, TakeOverRewritesEveryUsersKeyRing) {
  tevqKesaConfigSecFirma dlg(nullptr, &kesa, entry(), nullptr, true);
  EXPECT_EQ(dlg.keyEdit()->val(), QString::fromLatin1(dataKey.c_str()));
  EXPECT_EQ(dlg.nameEdit()->val(), QStringLiteral("Alpha GmbH"));
  EXPECT_TRUE(dlg.fknEdit()->isReadOnly());
  show(dlg);
  // The umlaut checks the encoding along the whole way from the field through the entry to the
  // file.
  ke_type_into(dlg.portalUserEdit(), QStringLiteral("pörtal"));
  ke_type_into(dlg.portalPassEdit(), QStringLiteral("Geheim1"));
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Übernehmen")));
  EXPECT_EQ(dlg.result(), QDialog::Accepted) << appErrors();
  EXPECT_EQ(stored("ke", ringKey.c_str()), "pörtal/Geheim1");
  EXPECT_EQ(stored("anna", annaKey), "pörtal/Geheim1");
  EXPECT_STREQ(entry()->portal_user, "pörtal");

  // Both fields emptied: empty texts, and the old login is gone from disk.
  tevqKesaConfigSecFirma again(nullptr, &kesa, entry(), nullptr, true);
  show(again);
  ke_type_into(again.portalUserEdit(), QString());
  ke_type_into(again.portalPassEdit(), QString());
  EXPECT_TRUE(ke_click_shown(&again, QStringLiteral("Übernehmen")));
  EXPECT_EQ(again.result(), QDialog::Accepted) << appErrors();
  // EXPECT_STREQ tells "" from null, so a field reset to null would fail here.
  EXPECT_STREQ(entry()->portal_user, "");
  EXPECT_STREQ(entry()->portal_pass, "");
  EXPECT_EQ(stored("ke", ringKey.c_str()).find("Geheim1"), std::string::npos);
}

TEST_F(SecFirmaTest, NewEntryIsAddedAndSaved) {
  // Not freed in this test: after the take-over the ring holds this very object, as the comparison
  // with `added` shows.
  auto *fresh = static_cast<ke_xml_key_firma *>(ke_xml_key_firma_new(nullptr, nullptr));
  ke_xml_set_text(&fresh->data_key, "ffeeddccbbaa99887766554433221100");
  tevqKesaConfigSecFirma dlg(nullptr, &kesa, fresh, nullptr, false);
  EXPECT_FALSE(dlg.fknEdit()->isReadOnly());
  show(dlg);
  ke_type_into(dlg.fknEdit(), QStringLiteral("234567"));
  ke_type_into(dlg.nameEdit(), QStringLiteral("Beta KG"));
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Übernehmen")));
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << appErrors();
  ke_xml_key_firma *added = keyringGetFirma(globals.globals()->keyring, 234567);
  ASSERT_EQ(added, fresh);
  EXPECT_STREQ(added->name, "Beta KG");
  KeFixtureStack st;
  // Loads a second copy from disk; the lookup above proves only the change in memory.
  ke_xml_keyring *r = keyringLoad(kesa.datHome(), "ke", ringKey.c_str(), globals.globals()->cs_rd, st);
  ASSERT_NE(r, nullptr) << st.text();
  EXPECT_NE(keyringGetFirma(r, 234567), nullptr);
  ke_xml_keyring_free(r);
}

TEST_F(SecFirmaTest, OtherUserSeesShortKeyAndSavesNothing) {
  kesa.setRoot(false);
  tevqKesaConfigSecFirma dlg(nullptr, &kesa, entry(), nullptr, true);
  // Without main user rights the field shows the first eight characters of the data key followed
  // by "...".
  EXPECT_EQ(dlg.keyEdit()->val(), QString::fromLatin1(dataKey.substr(0, 8).c_str()) + QStringLiteral("..."));
  show(dlg);
  ke_type_into(dlg.portalUserEdit(), QStringLiteral("x"));
  ke_type_into(dlg.portalPassEdit(), QStringLiteral("y"));
  // Must exist before the click, which brings up the refusal message.
  KeScriptedAnswers answers;
  EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Übernehmen")));
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(answers.shown().size(), 1u);
  // SetUp() saves only anna's ring, so a loadable ring of "ke" would mean that the dialog had
  // written one.
  EXPECT_EQ(stored("ke", ringKey.c_str()), "<none>");
  EXPECT_EQ(entry()->portal_user, nullptr);
}

// The portal part's title stands clear of the fields, at the test font and at
// a larger desktop font.
TEST_F(SecFirmaTest, WindowFitsItsTexts) {
  // 0.0 stands for the unchanged test font; 11.0 sets a size in points.
  for (const double pt : {0.0, 11.0}) {
    SCOPED_TRACE(pt);
    // Made before the dialog and destroyed after it, so the larger font applies for the dialog's
    // whole life.
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    tevqKesaConfigSecFirma dlg(nullptr, &kesa, entry(), nullptr, true);
    dlg.show();
    // The full check runs at the test font only; at the larger one just the captions are checked.
    const std::string faults = ke_window_fault_text(&dlg, pt > 0 ? KeFitCheck::Captions : KeFitCheck::All);
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

// Without a portal server there is nothing to test: "Test" is greyed and
// says why.
TEST_F(SecFirmaTest, NoPortalServerNoTest) {
  // Set before the dialog is built, which then has to come up with the button already disabled.
  kesa.setPortalUrl("");
  tevqKesaConfigSecFirma dlg(nullptr, &kesa, entry(), nullptr, true);
  show(dlg);
  QAbstractButton *test = ke_shown_button(&dlg, QStringLiteral("Test"));
  ASSERT_NE(test, nullptr);
  EXPECT_FALSE(test->isEnabled());
  EXPECT_TRUE(test->toolTip().startsWith(QStringLiteral("Kein Portalserver eingerichtet")));
  kesa.setPortalUrl("https://127.0.0.1/api");
}

TEST_F(SecFirmaTest, PortalTestOutcomes) {
  KePortalStandIn portal;
  portal.addUser("puser", kePortalFixturePassword());
  portal.addRole("puser", kePortalFixtureRole("role3", kSecFkn));
  ASSERT_TRUE(portal.start());
  // One case for each way the test can end: accepted login, wrong password with the server
  // answering, and a port where nobody listens.
  struct Case {
    std::string url, password;
    QString title;
    bool failure;
  } cases[] = {
      {portal.url(), kePortalFixturePassword(), QStringLiteral("Portalanmeldung erfolgreich"), false},
      {portal.url(), "falschesPasswort9", QStringLiteral("Portalanmeldung fehlgeschlagen"), true},
      {"http://127.0.0.1:" + std::to_string(KePortalStandIn::closedPort()) + "/api",
       kePortalFixturePassword(), QStringLiteral("Verbindung nicht möglich"), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    // Drops the previous case's errors, which would otherwise satisfy or spoil the searches below.
    tev_err_clear(app->estack());
    kesa.setPortalUrl(c.url);
    tevqKesaConfigSecFirma dlg(nullptr, &kesa, entry(), nullptr, true);
    show(dlg);
    ke_type_into(dlg.portalUserEdit(), QStringLiteral("puser"));
    ke_type_into(dlg.portalPassEdit(), QString::fromStdString(c.password));
    EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Test")));
    EXPECT_EQ(dlg.testTitle(), c.title);
    // The notice is a child of the dialog, so each case finds its own and it goes away with the
    // dialog.
    auto *info = dlg.findChild<tevqKesaInfoDialog *>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->objectName(), c.title);
    EXPECT_EQ(info->failure(), c.failure);
    EXPECT_TRUE(info->isVisible());
    const std::string errors = appErrors();
    if (c.failure)
      EXPECT_NE(errors.find("portalTest() fails (see portal error messages)"), std::string::npos);
    // Checked for the successful login as well, not only for the failures.
    EXPECT_EQ(errors.find(c.password), std::string::npos) << "password in the log lines";
    // Nothing stored.
    EXPECT_EQ(entry()->portal_user, nullptr);
  }
}

}  // namespace
