// The run dialog over the fake main window: provisional and final runs
// handed to a stand-in transmission (package in the run's archive folder,
// period info stamped), a cancelled hand-over that changes nothing, the
// return-address checks and questions, the message to the service, a period
// info that cannot be written, allowed errors, and the marks written after
// the hand-over.

#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "ke_run_fixture.h"
#include "ke_by_hand.h"
#include "ke_xml_a1.h"
#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_personal.h"
#include "ke_xml_user.h"
#include "globals.h"
#include "ke_window_fit.h"
#include "ke_zr_dialog_fixture.h"
#include "keRunSend.h"
#include "personal_files.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRun.h"

namespace fs = std::filesystem;

namespace {

// The number comes from the run fixture, so that paths, parsed files and the fixture's company
// refer to the same client.
constexpr int kFknRun = KeRunFixture::kFkn;

// The transmission stand-in of the tests: records each hand-over.
struct TestSend : keRunSend {
  // The texts are copied into strings, so a recorded call stays readable after the dialog has
  // released its buffers.
  struct Call {
    int year, mo;
    std::string package, returnMail;
  };
  std::vector<Call> calls;
  // True plays a completed hand-over, false one that the user cancelled.
  bool result = true;
  // A null return address is recorded as "(null)", which keeps it apart from an empty one; a null
  // package becomes an empty string.
  bool send(QWidget *, tevqKesaIf *, int year, int mo, const char *package,
            const char *returnMail) override {
    calls.push_back({year, mo, package ? package : "", returnMail ? returnMail : "(null)"});
    return result;
  }
};

// The dialog with the control check's result given by the test.
class TestRun : public tevqKesaRun {
 public:
  // The counts are stored after the base constructor has run, so runCheck() can deliver them only
  // once the object is complete.
  TestRun(tevqKesaIf *kesa, int hints, int errors, int allowed)
      : tevqKesaRun(nullptr, kesa), h_(hints), e_(errors), a_(allowed) {}
  // A test may set this to decide where a link leads. Left empty, checkNav() reports success
  // without a target.
  std::function<int(const QString &, QWidget **)> nav;
  int prints = 0;

 protected:
  // The counts replace a real check of the period, so a test can put the dialog into any state
  // without preparing faulty data.
  void runCheck() override {
    setCheckResult(h_, e_, a_, QStringLiteral("geprüft"), QStringLiteral("<p>Liste</p>"));
  }
  // The target is cleared first, so a handler that sets none leaves a defined null. A result other
  // than 0 counts as a failure, which the dialog reports.
  int checkNav(const QString &href, QWidget **target) override {
    *target = nullptr;
    return nav ? nav(href, target) : 0;
  }
  // Printing is only counted; no printer is needed.
  void printCheck() override { ++prints; }

 private:
  // In this order: hints, errors, and how many errors are allowed.
  int h_, e_, a_;
};

// The fixture gives the dialog an open period 02/2025 with one employee, who has an unsent eAU
// query and an unsent A1 application, and puts the recording sender in place of the transmission.
class RunDialog : public KeZrAppTest {
 protected:
  // Checks in here are EXPECTs because the ASSERT macros return from the function, which a
  // constructor does not permit.
  RunDialog() {
    kesa.setGlobals(f.g.globals());
    // copy_file() throws if the source is missing or the target already exists, so a broken setup
    // shows up at once.
    fs::copy_file(f.programDir + "/etc/tev.pub", std::string(kesa.keHome()) + "/etc/tev.pub");
    anna = f.company.addEmployee(1, "Meier", "Anna");
    // The query starts with status "0" and the application has no send mark. Both are attached to
    // the employee before the periods are written below, otherwise the stored files would lack
    // them.
    auto *q = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
    ke_xml_set_text(&q->seqnr, "1");
    ke_xml_set_text(&q->fl_status, "0");
    tev_xml2_el_list_append(&anna->eau_abfrage_list, q);
    auto *a1 = static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr));
    ke_xml_set_text(&a1->seqnr, "1");
    ke_xml_set_text(&a1->land, "AT");
    tev_xml2_el_list_append(&anna->a1_antrag_list, a1);
    keZrWritePeriod(kesa, f.company, f.st, 2025, 1, "01.02.2025 10:00", "1", nullptr, "2");
    // The period is written without a completion date. The last argument, 3, is the number that
    // archive() uses and that the stored info must still carry after a run.
    keZrWritePeriod(kesa, f.company, f.st, 2025, 2, nullptr, nullptr, nullptr, "3");
    kesa.setCurrent(kFknRun, 2025, 2);
    // The info is loaded once and handed to the fake main window by pointer. The fixture keeps
    // ownership, so tests can see in this same object what the dialog changed in memory.
    info = kesa.spool()->loadInfo(kFknRun, 2025, 2, f.st);
    EXPECT_NE(info, nullptr) << f.st.text();
    kesa.setCurrentInfo(info);
    ke_xml_set_text(&kesa.config()->fl_dta_tev_mail_reply, "lohn@muster.de");
    // The installer returns the sender that was active before; it is kept for the destructor.
    previous = keRunSendInstall(&sender);
  }
  // The sender is a member and dies with the fixture, so the previous one is put back first. The
  // info is taken from the main window before it is freed, so that no dangling pointer remains
  // there.
  ~RunDialog() override {
    keRunSendInstall(previous);
    kesa.setCurrentInfo(nullptr);
    ke_xml_info_free(info);
  }

  // The path of the package for 02/2025 with number 3. Tests compare it with the path handed to
  // the sender and also check that it does not exist after a refused run.
  std::string archive() const {
    return std::string(kesa.spool()->archiveDir(kFknRun, 2025, 2, 3, false)) + "/data.ke2";
  }
  std::string infoPath() const {
    return tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, kesa.spool()->dirName(kFknRun, 2025, 2));
  }
  // The period info as stored.
  ke_xml_info *stored() {
    // The file is read anew each time, so the result shows what is on disk and not the info held
    // in memory. The caller frees it; after a failed load it is null, which is why the tests
    // assert it before use.
    ke_xml_info *i = kesa.spool()->loadInfo(kFknRun, 2025, 2, f.st);
    EXPECT_NE(i, nullptr) << f.st.text();
    return i;
  }
  // Reads the employee's file of 02/2025 from disk in the same way; the caller frees the result
  // with ke_xml_personal_free().
  ke_xml_personal *annaStored() {
    ke_xml_personal *p = personalParse(
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.spool()->dirName(kFknRun, 2025, 2)),
        kFknRun, f.st);
    EXPECT_NE(p, nullptr) << f.st.text();
    return p;
  }
  // The dialog as the program shows it.
  std::unique_ptr<TestRun> dialog(int hints = 0, int errors = 0, int allowed = 0) {
    // With the default counts 0, 0, 0 the check finds nothing and the run is open at once.
    auto d = std::make_unique<TestRun>(&kesa, hints, errors, allowed);
    d->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    // One pass through the event loop lets work that was queued while the dialog was being shown
    // finish before a test looks at the buttons.
    QTest::qWait(0);
    return d;
  }
  // "Auswerten" clicked, as the clerk starts the run.
  static void run(TestRun &d) { EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Auswerten"))); }

  KeRunFixture f;
  keFakeKesa kesa;
  // Points into the company of the fixture, which is why the destructor does not free it.
  l_xml2_el_personal *anna;
  ke_xml_info *info = nullptr;
  TestSend sender;
  keRunSend *previous = nullptr;
};

TEST_F(RunDialog, WindowFitsItsTexts) {
  kesa.setOnlineHelp(true);
  // The factory goes through dialog(), so the window is measured in the shown state with the check
  // result filled in.
  const std::string faults = ke_window_fit_both([&] { return std::unique_ptr<QWidget>(dialog()); });
  EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(RunDialog, ProvisionalRunIsHandedOverAndRecorded) {
  KeScriptedAnswers answers;
  auto d = dialog();
  // Without a preset in the configuration the dialog proposes a provisional run with the estimate
  // ticked.
  EXPECT_TRUE(d->provisionalButton()->isChecked());
  EXPECT_TRUE(d->estimateBox()->isChecked());
  EXPECT_TRUE(d->runButton()->isEnabled());
  EXPECT_EQ(d->returnMailField()->valLatin1(), "lohn@muster.de");
  run(*d);
  // The streamed message is evaluated only if the check fails, so indexing the first entry does no
  // harm when the list is empty as expected. The next line relies on the same.
  EXPECT_TRUE(answers.shown().empty()) << texts(answers)[0];
  EXPECT_TRUE(errMessages.empty()) << errMessages[0];
  EXPECT_EQ(d->result(), QDialog::Accepted);

  ASSERT_EQ(sender.calls.size(), 1u);
  EXPECT_EQ(sender.calls[0].package, archive());
  EXPECT_EQ(sender.calls[0].returnMail, "lohn@muster.de");
  // Year and month are joined into one number: 2025 * 100 + 2 = 202502.
  EXPECT_EQ(sender.calls[0].year * 100 + sender.calls[0].mo, 202502);
  // The package is decrypted to check its content. The estimate tick appears as FL_PRE_BA, and a
  // provisional run has no IS_FINAL element at all instead of one with 0.
  const std::string plain = f.decrypt(archive());
  for (const char *want : {"<AUTO_RUN>1</AUTO_RUN>", "<FL_PRE_BA>1</FL_PRE_BA>",
                           "<RETURN_MAIL>lohn@muster.de</RETURN_MAIL>",
                           "<FL_RETURN_MAIL>1</FL_RETURN_MAIL>"})
    EXPECT_NE(plain.find(want), std::string::npos) << want << "\n" << plain;
  EXPECT_EQ(plain.find("<IS_FINAL>"), std::string::npos);

  // From here on the stored file counts: the run has stamped a completion date and the estimate
  // mark, left the number at 3 and added a log entry "complete".
  ke_xml_info *i = stored();
  ASSERT_NE(i, nullptr);
  EXPECT_NE(i->complete, nullptr);
  EXPECT_EQ(i->is_final, nullptr);
  EXPECT_STREQ(i->fl_pre_ba, "1");
  EXPECT_STREQ(i->seqnr, "3");
  ASSERT_NE(i->log_list, nullptr);
  EXPECT_STREQ(static_cast<ke_xml_info_log *>(i->log_list->v)->action, "complete");
  ke_xml_info_free(i);
  // Exactly one message goes to the user, with the wording for a provisional run.
  ASSERT_EQ(kesa.infos.size(), 1u);
  EXPECT_EQ(kesa.infos[0].first, 1);
  EXPECT_NE(kesa.infos[0].second.find("Die Datei für die vorläufige Abrechnung im Kontorix wurde "
                                      "erstellt und übertragen."),
            std::string::npos)
      << kesa.infos[0].second;
  const std::string log = ke_read_file(kesa.log()->path());
  EXPECT_NE(log.find("non final data sent for 02.2025 (FKN 123)"), std::string::npos) << log;
}

TEST_F(RunDialog, FinalRunIsRecordedAsFinal) {
  // Both settings are made before the dialog is built, because it takes the choice between
  // provisional and final from the configuration.
  ke_xml_set_text(&kesa.config()->fl_dta_def_final, "1");
  ke_xml_set_text(&kesa.config()->fl_dta_send_mail, "1");
  ke_write_file(std::string(kesa.keHome()) + "/etc/kesa.ini",
                "[services]\nRUN_MAIL=runs@service.example\n");
  KeScriptedAnswers answers;
  auto d = dialog();
  EXPECT_TRUE(d->finalButton()->isChecked());
  // A final run has no estimate, so the box starts unticked, and the stored info must later lack
  // fl_pre_ba.
  EXPECT_FALSE(d->estimateBox()->isChecked());
  run(*d);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  ASSERT_EQ(sender.calls.size(), 1u);
  EXPECT_NE(f.decrypt(archive()).find("<IS_FINAL>1</IS_FINAL>"), std::string::npos);
  ke_xml_info *i = stored();
  ASSERT_NE(i, nullptr);
  EXPECT_NE(i->complete, nullptr);
  EXPECT_STREQ(i->is_final, "1");
  EXPECT_EQ(i->fl_pre_ba, nullptr);
  // The log uses a different action than the provisional run, so the two can be told apart in the
  // history.
  EXPECT_STREQ(static_cast<ke_xml_info_log *>(i->log_list->v)->action, "final_complete");
  ke_xml_info_free(i);
  ASSERT_EQ(kesa.infos.size(), 1u);
  EXPECT_NE(kesa.infos[0].second.find("endgültige Abrechnung"), std::string::npos);
  // The address comes from RUN_MAIL in the kesa.ini written above, and the message names it
  // because sending the mail is switched on.
  EXPECT_NE(kesa.infos[0].second.find("per E-Mail an <i>runs@service.example</i>"),
            std::string::npos)
      << kesa.infos[0].second;
}

TEST_F(RunDialog, CancelledHandOverChangesNothing) {
  sender.result = false;
  // The raw bytes of the period info are kept, so that any change counts, not just one in the
  // fields the other tests look at.
  const std::string before = ke_read_file(infoPath());
  KeScriptedAnswers answers;
  auto d = dialog();
  d->show();
  run(*d);
  // The sender was reached and declined. The cancellation thus happens after the checks and the
  // building of the package, at the last step before anything is recorded.
  ASSERT_EQ(sender.calls.size(), 1u);
  EXPECT_TRUE(d->isVisible());
  EXPECT_NE(d->result(), QDialog::Accepted);
  EXPECT_EQ(ke_read_file(infoPath()), before);
  // The info in memory must stay as untouched as the file, or a later save would record a run that
  // never took place.
  EXPECT_EQ(info->complete, nullptr);
  EXPECT_TRUE(kesa.infos.empty());
  // The eAU queries and A1 applications are marked only after a hand-over.
  kesa.setModule("a1", true);
  ke_xml_personal *p = annaStored();
  ASSERT_NE(p, nullptr);
  // The query still has the status "0" that the constructor gave it.
  EXPECT_STREQ(static_cast<l_xml2_el_eau_abfrage *>(p->personal->eau_abfrage_list->v)->fl_status,
               "0");
  ke_xml_personal_free(p);
}

TEST_F(RunDialog, AfterTheHandOverTheQueriesAndApplicationsAreMarkedSent) {
  // The module is on before the run because the mark on the A1 application is checked afterwards.
  kesa.setModule("a1", true);
  KeScriptedAnswers answers;
  auto d = dialog();
  run(*d);
  ASSERT_EQ(sender.calls.size(), 1u);
  ke_xml_personal *p = annaStored();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->personal->eau_abfrage_list, nullptr);
  ASSERT_NE(p->personal->a1_antrag_list, nullptr);
  // The query goes from "0" to "1", and the application gets fl_send "on", which it did not have
  // before. The employee file is read from disk, so the marks were really saved.
  EXPECT_STREQ(static_cast<l_xml2_el_eau_abfrage *>(p->personal->eau_abfrage_list->v)->fl_status,
               "1");
  EXPECT_STREQ(static_cast<l_xml2_el_a1_antrag *>(p->personal->a1_antrag_list->v)->fl_send, "on");
  ke_xml_personal_free(p);
}

// A run of a period before 2023 does not send the eAU queries, and the files
// keep them unsent: a query the service never took is not shown as sent.
TEST_F(RunDialog, RunBefore2023LeavesTheQueriesUnsent) {
  // Two periods of 2022 are written, 11 and the open 12 with number 5. The employee's unsent query
  // goes into them too.
  keZrWritePeriod(kesa, f.company, f.st, 2022, 11, "01.12.2022 10:00", "1", nullptr, "4");
  keZrWritePeriod(kesa, f.company, f.st, 2022, 12, nullptr, nullptr, nullptr, "5");
  // The old info is detached before it is freed. The new one is stored in the same member, so the
  // destructor frees it and nothing is freed twice.
  kesa.setCurrentInfo(nullptr);
  ke_xml_info_free(info);
  kesa.setCurrent(kFknRun, 2022, 12);
  info = kesa.spool()->loadInfo(kFknRun, 2022, 12, f.st);
  ASSERT_NE(info, nullptr) << f.st.text();
  kesa.setCurrentInfo(info);
  KeScriptedAnswers answers;
  auto d = dialog();
  run(*d);
  ASSERT_EQ(sender.calls.size(), 1u);
  const std::string package =
      std::string(kesa.spool()->archiveDir(kFknRun, 2022, 12, 5, false)) + "/data.ke2";
  // The query must not appear as sent in the package either, so package and employee file agree.
  EXPECT_EQ(f.decrypt(package).find("<FL_STATUS>1</FL_STATUS>"), std::string::npos);
  ke_xml_personal *p = personalParse(
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.spool()->dirName(kFknRun, 2022, 12)),
      kFknRun, f.st);
  ASSERT_NE(p, nullptr) << f.st.text();
  ASSERT_NE(p->personal->eau_abfrage_list, nullptr);
  EXPECT_STREQ(static_cast<l_xml2_el_eau_abfrage *>(p->personal->eau_abfrage_list->v)->fl_status,
               "0");
  ke_xml_personal_free(p);
}

TEST_F(RunDialog, ReturnAddressFaultsStopTheRun) {
  // Each row pairs an address with a part of the expected message: a space inside, no dot after
  // the @, nothing before the @, and no address at all.
  const struct {
    const char *address;
    const char *message;
  } cases[] = {
      {"lohn @muster.de", "Die E-Mail Adresse darf keine Leerzeichen oder Tabs enthalten."},
      {"lohn@muster", "mindestens einen Punkt '.' nach dem '@' Zeichen"},
      {"@muster.de", "mindestens ein Zeichen vor dem '@' Zeichen haben."},
      {"", "Bitte tragen Sie eine E-Mail Adresse für die Rücksendung der Abrechnungsdatei ein."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    // A new answers object per case keeps the count at one dialog each.
    KeScriptedAnswers answers;
    // The field takes no typed or pasted space: an address with one comes
    // from the stored return address the dialog is preset with.
    const bool stored = std::string(c.address).find(' ') != std::string::npos;
    if (stored) ke_xml_set_text(&kesa.config()->fl_dta_tev_mail_reply, c.address);
    auto d = dialog();
    if (stored) {
      EXPECT_EQ(d->returnMailField()->valLatin1(), c.address);
      // The dialog has already taken over its preset, so the configuration can go back to the
      // valid address without changing this case. The next case starts from a proper default
      // again.
      ke_xml_set_text(&kesa.config()->fl_dta_tev_mail_reply, "lohn@muster.de");
    } else {
      // Typing replaces the preset address, so the empty string in the last case really leaves the
      // field empty.
      ke_type_into(d->returnMailField(), QString::fromLatin1(c.address));
    }
    run(*d);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_NE(texts(answers)[0].find(c.message), std::string::npos) << texts(answers)[0];
    EXPECT_NE(d->result(), QDialog::Accepted);
  }
  // Checked after the loop for all cases together: a fault stops the run before a package is
  // written and before the sender is called.
  EXPECT_TRUE(sender.calls.empty());
  EXPECT_FALSE(fs::exists(archive()));

  // Without an address, online documents carry the lists back.
  kesa.setModule("online_documents", true);
  KeScriptedAnswers answers;
  auto d = dialog();
  // The same empty address that was refused above is accepted here, because the module
  // online_documents is now on.
  ke_type_into(d->returnMailField(), QString());
  run(*d);
  ASSERT_EQ(sender.calls.size(), 1u);
  EXPECT_EQ(sender.calls[0].returnMail, "(null)");
}

TEST_F(RunDialog, NewAddressAsksToBecomeTheDefault) {
  ke_xml_user *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  ke_xml_set_text(&user->email, "chef@muster.de");
  // The globals only borrow the user. It is taken out again before it is freed at the end of the
  // test.
  f.g.globals()->user = user;
  {
    // The user's own address asks nothing.
    KeScriptedAnswers answers;
    auto d = dialog();
    EXPECT_EQ(d->returnMailField()->valLatin1(), "chef@muster.de");
    run(*d);
    EXPECT_TRUE(answers.shown().empty());
    EXPECT_EQ(sender.calls.size(), 1u);
  }
  {
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("&Abbrechen"));
    auto d = dialog();
    ke_type_into(d->returnMailField(), QStringLiteral("buero@muster.de"));
    run(*d);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_NE(texts(answers)[0].find("<i>'buero@muster.de'</i> als Standard-Rücksendeadresse"),
              std::string::npos)
        << texts(answers)[0];
    // The count is still the 1 from the block before: cancelling the question stops this run, and
    // nothing is sent or written to the configuration.
    EXPECT_EQ(sender.calls.size(), 1u);
    EXPECT_EQ(kesa.wrConfigCalls, 0);
  }
  {
    KeScriptedAnswers answers;
    answers.press(QStringLiteral("&Ja"));
    auto d = dialog();
    ke_type_into(d->returnMailField(), QStringLiteral("buero@muster.de"));
    run(*d);
    // With "Ja" the run goes on, so the count rises from 1 to 2, and the configuration is written
    // once with the new address.
    EXPECT_EQ(sender.calls.size(), 2u);
    EXPECT_EQ(kesa.wrConfigCalls, 1);
    EXPECT_STREQ(kesa.config()->fl_dta_tev_mail_reply, "buero@muster.de");
  }
  f.g.globals()->user = nullptr;
  ke_xml_user_free(user);
}

TEST_F(RunDialog, MessageToTheServiceAsksAndClearsTheAutomaticRun) {
  {
    KeScriptedAnswers answers;
    // A message makes the dialog ask whether the job is to be handled by hand. Declining stops the
    // run before the sender is called.
    answers.press(QStringLiteral("Nein, Abbrechen"));
    auto d = dialog();
    ke_type_into(d->messageEdit(), QStringLiteral("Bitte Sonderzahlung prüfen"));
    run(*d);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_NE(texts(answers)[0].find("Soll der Auftrag manuell bearbeitet werden?"),
              std::string::npos);
    EXPECT_TRUE(sender.calls.empty());
  }
  // The second round uses a new dialog and new answers, so the message has to be typed again.
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("Ja, manuell bearbeiten"));
  auto d = dialog();
  ke_type_into(d->messageEdit(), QStringLiteral("Bitte Sonderzahlung prüfen"));
  run(*d);
  ASSERT_EQ(sender.calls.size(), 1u);
  const std::string plain = f.decrypt(archive());
  EXPECT_NE(plain.find("<TEV_MSG>Bitte Sonderzahlung prüfen</TEV_MSG>"), std::string::npos)
      << plain;
  // Handling by hand means that the package has no AUTO_RUN element; the provisional run without a
  // message contains it with 1.
  EXPECT_EQ(plain.find("<AUTO_RUN>"), std::string::npos);
}

// A message with a character ISO-8859-1 lacks is refused at its field,
// naming it, before anything is written or sent.
TEST_F(RunDialog, AMessageCharacterTheServiceCannotTakeIsToldAtTheField) {
  KeScriptedAnswers answers;
  // The answer is queued before the dialog exists, for the one message box the run is expected to
  // open.
  answers.answer(0);
  auto d = dialog();
  // The text mixes both cases: "ä" and "ü" exist in ISO-8859-1, the euro sign does not. Only the
  // euro sign may be named in the message.
  const QString message = QString::fromUtf16(u"Prämie 100 € bitte prüfen");
  const QString field = QString::fromUtf16(u"Das Feld „Mitteilung an t.e.v.“ enthält ein Zeichen");
  const QString euro = QString::fromUtf16(u"„€“");
  ke_type_into(d->messageEdit(), message);
  run(*d);
  ASSERT_EQ(answers.shown().size(), 1u);
  const QString text = answers.shown()[0].text;
  EXPECT_TRUE(text.contains(field)) << text.toStdString();
  EXPECT_TRUE(text.contains(euro)) << text.toStdString();
  EXPECT_TRUE(sender.calls.empty());
  // No package exists, so the refusal came before writing and not merely before sending.
  EXPECT_FALSE(fs::exists(archive()));
  EXPECT_NE(d->result(), QDialog::Accepted);
}

TEST_F(RunDialog, UnwritablePeriodInfoIsOfferedAgainAndTheProgramGoesOn) {
  // A folder in place of the period info: the rename over it fails.
  const std::string saved = ke_read_file(infoPath());
  // The folder gets a subfolder because a rename cannot replace a directory that is not empty.
  fs::remove(infoPath());
  fs::create_directories(infoPath() + "/blocked");
  {
    KeScriptedAnswers answers;
    // The script runs while the error dialog is open. It removes the obstacle first and presses
    // "Wiederholen" afterwards, so the second attempt to write succeeds.
    answers.run([&](QDialog *dlg) {
      fs::remove_all(infoPath());  // the user mended it before trying again
      EXPECT_TRUE(ke_press_button(dlg, QStringLiteral("&Wiederholen")));
      return dlg->result();
    });
    auto d = dialog();
    run(*d);
    // The data had already gone out when writing failed, so the dialog ends as accepted.
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(errMessages.size(), 1u);
    EXPECT_NE(errMessages[0].find("tevqKesaSpool::wrInfo() fails"), std::string::npos)
        << errMessages[0];
    ke_xml_info *i = stored();
    ASSERT_NE(i, nullptr);
    EXPECT_NE(i->complete, nullptr);
    // The entries "complete" are counted because a repeated write must not log the run a second
    // time.
    int entries = 0;
    for (const xml2_list *lp = i->log_list; lp; lp = lp->next)
      if (ke_xml_same_text(static_cast<ke_xml_info_log *>(lp->v)->action, "complete")) ++entries;
    EXPECT_EQ(entries, 1);
    ke_xml_info_free(i);
  }
  // Giving up: the run stays in the info in memory and in the program log.
  ke_xml_set_text(&info->complete, nullptr);
  // The retry above has left an ordinary file here, so a plain remove is enough before the folder
  // blocks the path again. The completion date in memory was cleared just before, so finding it
  // later proves that the second run set it.
  fs::remove(infoPath());
  fs::create_directories(infoPath() + "/blocked");
  KeScriptedAnswers answers;
  answers.press(QStringLiteral("&Abbrechen"));
  auto d = dialog();
  run(*d);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // One hand-over from each half of the test: repeating or giving up the write does not send the
  // package again.
  EXPECT_EQ(sender.calls.size(), 2u);
  EXPECT_NE(info->complete, nullptr);
  const std::string log = ke_read_file(kesa.log()->path());
  // The program log keeps the run on record when info.xml could not be written, and says so in its
  // line.
  EXPECT_NE(log.find("data sent for 02.2025 (FKN 123); info.xml not written"), std::string::npos)
      << log;
  (void)saved;
}

TEST_F(RunDialog, AllowedErrorsPermitOnlyAProvisionalRunAfterIgnoring) {
  // The configuration asks for a final run, so the test shows that allowed errors overrule this
  // preset.
  ke_xml_set_text(&kesa.config()->fl_dta_def_final, "1");
  KeScriptedAnswers answers;
  // Two errors, both of them allowed: the number of errors does not exceed the allowed number, so
  // they may be ignored.
  auto d = dialog(0, 2, 2);
  // Before the hints are ignored only that box is available; the run button and the address field
  // are locked.
  EXPECT_TRUE(d->ignoreBox()->isEnabled());
  EXPECT_FALSE(d->runButton()->isEnabled());
  EXPECT_FALSE(d->returnMailField()->isEnabled());
  EXPECT_TRUE(ke_click_shown(d.get(), QStringLiteral("Hinweise ignorieren")));
  EXPECT_TRUE(d->ignoreBox()->isChecked());
  EXPECT_TRUE(d->runButton()->isEnabled());
  // Ignoring opens the provisional run alone. The final one stays locked, and the estimate is not
  // ticked as it would be after a check without findings.
  EXPECT_FALSE(d->finalButton()->isEnabled());
  EXPECT_TRUE(d->provisionalButton()->isChecked());
  EXPECT_FALSE(d->estimateBox()->isChecked());
  EXPECT_TRUE(d->repeatButton()->isEnabled());
  run(*d);
  ASSERT_EQ(sender.calls.size(), 1u);
  ke_xml_info *i = stored();
  ASSERT_NE(i, nullptr);
  // The stored info confirms that the run was recorded as provisional in spite of the preset.
  EXPECT_EQ(i->is_final, nullptr);
  ke_xml_info_free(i);
}

// A period whose year this version has no payroll constants for: the run
// dialog's own check says so and the run stays greyed.
TEST_F(RunDialog, APeriodWithoutConstantsOfItsYearIsNotRun) {
  keZrWritePeriod(kesa, f.company, f.st, 2026, 1, nullptr, nullptr, nullptr, "4");
  kesa.setCurrent(kFknRun, 2026, 1);
  // With no constants set for the current period the dialog has nothing to calculate with.
  kesa.setCurrentConst(nullptr);
  KeScriptedAnswers answers;
  // The notice appears while the dialog is being shown, so its answer has to be ready before that.
  answers.answer(0);
  // The real class is used here, not TestRun, because the dialog's own check has to find the
  // problem.
  tevqKesaRun d(nullptr, &kesa);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QTest::qWait(0);
  ASSERT_EQ(answers.shown().size(), 1u);
  // The text is turned into Latin-1 bytes so that it can be compared with the narrow literals
  // below.
  const std::string shown = answers.shown()[0].text.toLatin1().toStdString();
  EXPECT_NE(shown.find("Für das Jahr 2026 enthält diese Programmversion (25.0.4) keine "
                       "Abrechnungskonstanten"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Der Abrechnungszeitraum 01.2026 kann mit ihr weder geprüft noch "
                       "abgerechnet werden."),
            std::string::npos)
      << shown;
  EXPECT_FALSE(d.runButton()->isEnabled());
  EXPECT_TRUE(sender.calls.empty());
  // The notice goes to the user as an ordinary message; neither the internal error list nor the
  // main window's error list gets an entry.
  EXPECT_TRUE(errMessages.empty()) << "no internal error";
  EXPECT_TRUE(kesa.errors.empty()) << "no internal error";
}

// The run dialog opened while the company window refuses what is typed there
// (the window named the field): its check ran on nothing, so it clears
// nothing for the run.
TEST_F(RunDialog, ACheckThatAnOpenWindowRefusedIsNotRun) {
  // The fake main window now answers a save with 1, as it would for a refused input.
  kesa.setSaveResult(1);
  // What the main window's save does with a refused input in a window.
  tev_err_push(ke_gui_app()->estack(), 200, "%s: frm validation error", TEV_LOC);
  KeScriptedAnswers answers;
  tevqKesaRun d(nullptr, &kesa);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QTest::qWait(0);
  // The check saves the open windows first, so at least one save must have been tried.
  EXPECT_GE(kesa.saves, 1);
  EXPECT_FALSE(d.runButton()->isEnabled());
  // The refused check cannot be skipped by ignoring hints either, since that box is locked as
  // well.
  EXPECT_FALSE(d.ignoreBox()->isEnabled());
  const std::string shown = d.checkList()->toPlainText().toLatin1().toStdString();
  EXPECT_NE(shown.find("nicht ausgeführt"), std::string::npos) << shown;
  EXPECT_TRUE(sender.calls.empty());
  EXPECT_TRUE(errMessages.empty()) << "no internal error";

  // The input mended: "Wiederholen" checks the data.
  kesa.setSaveResult(0);
  // The same dialog is used again: with the save working, "Wiederholen" replaces the list, and the
  // notice that the check was not run disappears.
  EXPECT_TRUE(ke_click_shown(&d, QStringLiteral("Wiederholen")));
  const std::string checked = d.checkList()->toPlainText().toLatin1().toStdString();
  EXPECT_EQ(checked.find("nicht ausgeführt"), std::string::npos) << checked;
}

TEST_F(RunDialog, LinksExpressAndPrint) {
  KeScriptedAnswers answers;
  auto d = dialog(1, 0, 0);
  QDialog target;
  // The handler names a target and returns 0. The dialog then has to close as rejected to make way
  // for that window, without starting a run.
  d->nav = [&](const QString &href, QWidget **t) {
    EXPECT_EQ(href, QStringLiteral("k:1"));
    *t = &target;
    return 0;
  };
  d->show();
  d->tbActivated(QStringLiteral("k:1"));
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_FALSE(d->isVisible());

  auto e = dialog(1, 0, 0);
  // A result of 1 stands for a link that could not be followed, and it ends up as one error
  // message.
  e->nav = [](const QString &, QWidget **) { return 1; };
  e->tbActivated(QStringLiteral("k:2"));
  ASSERT_EQ(errMessages.size(), 1u);
  EXPECT_NE(errMessages[0].find("kNav() fails"), std::string::npos);

  // With one hint the box has to be ticked before going on, here before the express order is
  // chosen.
  EXPECT_TRUE(ke_click_shown(e.get(), QStringLiteral("Hinweise ignorieren")));
  EXPECT_TRUE(e->ignoreBox()->isChecked());
  EXPECT_TRUE(ke_click_shown(e.get(), QStringLiteral("Eil-Auftrag")));
  ASSERT_EQ(kesa.infos.size(), 1u);
  // The express order is answered with an information of kind 3, where the finished run uses kind
  // 1.
  EXPECT_EQ(kesa.infos[0].first, 3);
  EXPECT_TRUE(ke_click_shown(e.get(), QStringLiteral("Drucken")));
  // The click on "Drucken" reaches the overridden printCheck() once.
  EXPECT_EQ(e->prints, 1);
}

}  // namespace
