// The eAU queries: the editor's date rule and answer table, the list's merge
// of the run results' answers, its status texts and buttons, new, delete,
// cancel and revoke, the archive filter, and what a saved employee file
// keeps.

#include <gtest/gtest.h>

#include <QTreeWidgetItem>
#include <string>
#include <vector>

#include "../../tests/ke_employee_fixture.h"
#include "../../tests/ke_pers_page_test.h"
#include "ke_by_hand.h"
#include "ke_xml_config.h"
#include "ke_xml_eau.h"
#include "ke_xml_personal.h"
#include "ke_xml_ret.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevQTextBrowser.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaEAUAbfrage.h"
#include "tevqKesaEAUEdit.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubEAU.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRet.h"

namespace {

// One answer as a test states it: seqnr and date are matched against a query, kz decides the text
// shown for an answered query, and a null fehler means that there is no error text.
struct EauAnswer {
  const char *seqnr, *date, *kz, *fehler;
};

// Builds a query in the given state. The caller owns it until it is appended to an employee's
// list. Without archived the flag is written as off and not left unset.
l_xml2_el_eau_abfrage *eauQuery(const char *seqnr, const char *status, const char *date,
                                const char *archived = nullptr) {
  auto *q = static_cast<l_xml2_el_eau_abfrage *>(l_xml2_el_eau_abfrage_new(nullptr, nullptr));
  ke_xml_set_text(&q->seqnr, seqnr);
  ke_xml_set_text(&q->fl_status, status);
  ke_xml_set_text(&q->au_ab_ag_dat, date);
  ke_xml_set_text(&q->gd, "1");
  ke_xml_set_text(&q->fl_meld_archiviert, archived ? archived : "off");
  return q;
}

// datum and au_seit are the same for every answer, so the editor test can compare finished HTML. A
// null fehler leaves the field unset, which keeps a plain answer apart from one that reports an
// error.
l_xml2_el_eau_antwort *eauAnswer(const EauAnswer &a) {
  auto *r = static_cast<l_xml2_el_eau_antwort *>(l_xml2_el_eau_antwort_new(nullptr, nullptr));
  ke_xml_set_text(&r->seqnr, a.seqnr);
  ke_xml_set_text(&r->au_ab_ag, a.date);
  ke_xml_set_text(&r->kz_aktuelle_au, a.kz);
  if (a.fehler) ke_xml_set_text(&r->fehler, a.fehler);
  ke_xml_set_text(&r->datum, "20.10.2025");
  ke_xml_set_text(&r->au_seit, "15.10.2025");
  return r;
}

// A run-results file of employee pnr with these answers, written as the
// computing service's results are written and read by the real accessor.
class EauRetFile {
 public:
  // Takes the answers over: they are hung into the result tree and freed with it after writing, so
  // a test must neither free nor reuse them. Failures are recorded with EXPECT, because the ASSERT
  // macros contain a return that a constructor does not allow.
  EauRetFile(keFakeKesa &kesa, int pnr, const std::vector<l_xml2_el_eau_antwort *> &answers)
      : ret_(&kesa, [] { return static_cast<const ke_xml_info *>(nullptr); }) {
    auto *ret = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
    auto *rp = static_cast<ke_xml_ret_personal *>(ke_xml_ret_personal_new(nullptr, nullptr));
    rp->pnr = tev_strdup(std::to_string(pnr).c_str());
    for (auto *a : answers) tev_xml2_el_list_append(&rp->eau_antwort_list, a);
    tev_xml2_el_list_append(&ret->personal_list, rp);
    // The file name is the same for each instance, so a later one overwrites the file. That does
    // no harm, since the constructor has loaded the content into ret_ by then.
    const std::string path = kesa.datHome() + std::string("/eau_ret.xml");
    EXPECT_EQ(tev_xml2_wr(path.c_str(), ret, ke_xml_ret_desc, 0, st_), 0) << st_.text();
    ke_xml_ret_free(ret);
    EXPECT_EQ(ret_.ldFile(path.c_str(), st_), 0) << st_.text();
  }
  // The pointer is good while this object lives, so kesa has to let go of it before kesa's results
  // are used again.
  tevqKesaRet *ret() { return &ret_; }

 private:
  KeFixtureStack st_;
  tevqKesaRet ret_;
};

class EauList : public KePersPageTest<tevqKesaEAUAbfrage> {
 protected:
  // The period matters to the tests: a typed 15.10 is completed to 15.10.2025.
  void SetUp() override { setUpEmployee(2025, 10); }
  // Covers tests that leave early through a failed ASSERT or do not clear the results themselves.
  // Their local EauRetFile is gone by then, and kesa would keep a dangling pointer.
  void TearDown() override { kesa.setRet(nullptr, nullptr); }

  void add(l_xml2_el_eau_abfrage *q) { tev_xml2_el_list_append(&p->eau_abfrage_list, q); }
  // The list head is set to null after freeing, otherwise the next add() would append to freed
  // nodes. The page's rows are not touched here; refill() or openPage() has to follow.
  void clearQueries() {
    tev_xml2_el_list_free(p->eau_abfrage_list, l_xml2_el_eau_abfrage_free);
    p->eau_abfrage_list = nullptr;
  }
  // Fills the page again from the employee's record through the signal of the sub-page. A failing
  // ASSERT leaves this helper but not the calling test.
  void refill() {
    bool fail = false;
    emit sub->syncXML2Widgets(&pu, fail);
    ASSERT_FALSE(fail);
  }
  QTreeWidgetItem *row(int i) { return page->listView()->topLevelItem(i); }
  // Goes through the row to its record, so a check of the status sees what the page works on and
  // not what p's list holds.
  l_xml2_el_eau_abfrage *query(int i) { return tevqKesaEAUAbfrage::queryOf(row(i)); }
  std::string status(int i) { return row(i)->text(2).toLatin1().toStdString(); }
  // The dialog that the next "Neu" runs: a date typed and taken over.
  void typeNewDate(const char *date) {
    // The script is queued, so this must be called before the click that opens the editor. The
    // lambda keeps the pointer and no copy of the text, so date has to live until the dialog runs;
    // the tests pass literals.
    answers.run([date](QDialog *d) {
      auto *e = static_cast<tevqKesaEAUEdit *>(d);
      e->dateField()->setText(QString::fromLatin1(date));
      e->complete();
      return e->result();
    });
  }
  // With 1 the page deletes, cancels and revokes without a question, with 0 it asks first. Tests
  // that set it put 0 back at their end.
  void setNoAsk(const char *v) { ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, v); }
};

// An answer counts when number and date both match, with 01 equal to 1. The fill then turns status
// 1 into 2, or into 9 when a matching answer has an error text, even if an earlier answer had
// none. Status 4 and the unknown 7 are kept despite a matching answer. Cancelling stays possible
// after an answer with code 4, but not after code 0 or 1.
TEST_F(EauList, MergedAnswersGiveStatusTextAndButtons) {
  const QString a = QStringLiteral("Ansehen"), s = QStringLiteral("Stornieren");
  const struct {
    const char *what, *status;
    std::vector<EauAnswer> answers;
    const char *text;
    QString edit, del;
    bool delOn;
    const char *stored;  // status taken over into the row
  } cases[] = {
      {"new", "0", {}, "Neu", QStringLiteral("Bearbeiten"), QStringLiteral("Löschen"), true, "0"},
      {"sent", "1", {}, "Neu (Gesendet)", a, s, true, "1"},
      {"number as a number", "1", {{"01", "15.10.2025", "0", nullptr}},
       "Antwort von Krankenkasse (Meldedaten liegen vor)", a, s, false, "2"},
      {"another date is not merged", "1", {{"1", "16.10.2025", "0", nullptr}},
       "Neu (Gesendet)", a, s, true, "1"},
      {"second answer with an error", "1",
       {{"1", "15.10.2025", "0", nullptr}, {"1", "15.10.2025", "0", "abgelehnt"}}, "Fehler", a,
       s, false, "9"},
      {"not there yet", "1", {{"1", "15.10.2025", "4", nullptr}},
       "Antwort von Krankenkasse (Meldedaten liegen (noch) nicht vor)", a, s, true, "2"},
      {"wrong insurer", "1", {{"1", "15.10.2025", "1", nullptr}},
       "Antwort von Krankenkasse (ungültige Krankenkasse)", a, s, false, "2"},
      {"answered, results gone", "2", {}, "Antwort von Krankenkasse (Meldedaten liegen vor)", a,
       s, false, "2"},
      {"cancellation sent", "4", {{"1", "15.10.2025", "0", nullptr}}, "Stornieren (Gesendet)", a,
       s, false, "4"},
      {"unknown status", "7", {{"1", "15.10.2025", "0", nullptr}}, "? (7)", a, s, false, "7"},
  };
  // Opened once and refilled for each case, so the check for a single row also shows that a refill
  // replaces the old rows.
  openPage();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    clearQueries();
    add(eauQuery("1", c.status, "15.10.2025"));
    std::vector<l_xml2_el_eau_antwort *> list;
    for (const auto &x : c.answers) list.push_back(eauAnswer(x));
    EauRetFile results(kesa, 1, list);
    // A case without answers gets no results at all, not an empty file. For status 2 this shows
    // that the stored status is enough when the results are gone.
    kesa.setRet(nullptr, c.answers.empty() ? nullptr : results.ret());
    refill();
    ASSERT_EQ(page->listView()->topLevelItemCount(), 1);
    EXPECT_EQ(status(0), c.text);
    EXPECT_EQ(page->editButton()->text(), c.edit);
    EXPECT_TRUE(page->editButton()->isEnabled());
    if (c.delOn) {
      EXPECT_EQ(page->deleteButton()->text(), c.del);
    }
    EXPECT_EQ(page->deleteButton()->isEnabled(), c.delOn);
    EXPECT_STREQ(query(0)->fl_status, c.stored);
    // results ends with this pass of the loop, so kesa must drop the pointer here.
    kesa.setRet(nullptr, nullptr);
  }
}

// The end state follows from the status after the fill: 0 removes the row, 1 and a pending 2
// become 3, and 3 without an answer goes back to 1. An answered 2 and a 4 are refused and stay. An
// empty question stands for deleting without being asked.
TEST_F(EauList, DeleteCancelAndRevoke) {
  const struct {
    const char *what, *status, *kz, *noAsk;
    const char *question;  // null: refused with a warning
    const char *after;     // null: row gone
  } cases[] = {
      {"delete a new query", "0", nullptr, "0", "Abfrage #1 (AU ab: '15.10.2025') löschen - Sicher?",
       nullptr},
      {"cancel a sent one", "1", nullptr, "0", "stornieren - Sicher?", "3"},
      {"cancel while the certificate is pending", "1", "4", "0", "stornieren - Sicher?", "3"},
      {"answered: refused", "1", "0", "0", nullptr, "2"},
      {"revoke without an answer", "3", nullptr, "0",
       "Storno Abfrage #1 (AU ab: '15.10.2025') widerrufen - Sicher?", "1"},
      {"cancellation sent: refused", "4", nullptr, "0", nullptr, "4"},
      {"no question asked", "0", nullptr, "1", "", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    setNoAsk(c.noAsk);
    clearQueries();
    add(eauQuery("1", c.status, "15.10.2025"));
    std::vector<l_xml2_el_eau_antwort *> list;
    if (c.kz) list.push_back(eauAnswer({"1", "15.10.2025", c.kz, nullptr}));
    EauRetFile results(kesa, 1, list);
    // The results must be set before openPage(), because the fill merges them. With code 0 the
    // stored 1 has become 2 by the time of the deletion, which is why that case is refused and
    // ends with 2.
    kesa.setRet(nullptr, c.kz ? results.ret() : nullptr);
    openPage();
    // shown() keeps growing over the cases, so the checks below count from this size.
    const size_t shown = answers.shown().size();
    if (!c.question) {
      answers.answer(0);
      page->on_pb_del();  // the button may be disabled; the slot still refuses
      ASSERT_EQ(answers.shown().size(), shown + 1);
      EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("darf nicht gelöscht")) ||
                  answers.shown().back().text.contains(QStringLiteral("bereits übertragen")));
    } else if (*c.question) {
      // A copy of the text, so the comparison does not depend on a pointer that the slot may have
      // replaced.
      const std::string before = query(0)->fl_status;
      answers.answer(12);  // "Nein, Abbruch" first: nothing changes
      page->deleteButton()->click();
      EXPECT_EQ(page->listView()->topLevelItemCount(), 1);
      EXPECT_EQ(query(0)->fl_status, before);
      // 11 is the answer that confirms. The refused and the confirmed click show one box each,
      // hence shown + 2. The table may hold just a part of the question, so contains() is used.
      answers.answer(11);
      page->deleteButton()->click();
      ASSERT_EQ(answers.shown().size(), shown + 2);
      EXPECT_TRUE(answers.shown().back().text.contains(QString::fromLatin1(c.question)))
          << answers.shown().back().text.toStdString();
    } else {
      page->deleteButton()->click();
      EXPECT_EQ(answers.shown().size(), shown);
    }
    if (c.after) {
      ASSERT_EQ(page->listView()->topLevelItemCount(), 1);
      EXPECT_STREQ(query(0)->fl_status, c.after);
    } else {
      EXPECT_EQ(page->listView()->topLevelItemCount(), 0);
    }
    kesa.setRet(nullptr, nullptr);
  }
  setNoAsk("0");
}

TEST_F(EauList, PendingAnswerCancelledAndRevokedReturnsToAnswered) {
  // Between the two the employee is saved and shown again while the same
  // run results are loaded: the cancellation stays until a run sends it.
  setNoAsk("1");
  // Status 1 with an answer of code 4 becomes 2 when the page opens, and the query can still be
  // cancelled in that state.
  add(eauQuery("1", "1", "15.10.2025"));
  EauRetFile results(kesa, 1, {eauAnswer({"1", "15.10.2025", "4", nullptr})});
  kesa.setRet(nullptr, results.ret());
  openPage();
  ke_click_button(page->deleteButton());
  EXPECT_STREQ(query(0)->fl_status, "3");
  EXPECT_EQ(status(0), "Stornieren");
  EXPECT_TRUE(page->deleteButton()->isEnabled());
  bool fail = false;
  // The state goes from the widgets into the record and back again with the answer still loaded. A
  // merge that did not spare status 3 would turn it into 2 here and lose the cancellation.
  emit sub->syncWidgets2XML(&pu, fail);
  ASSERT_FALSE(fail);
  refill();
  EXPECT_STREQ(query(0)->fl_status, "3");
  EXPECT_EQ(status(0), "Stornieren");
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(static_cast<l_xml2_el_eau_abfrage *>(out->eau_abfrage_list->v)->fl_status, "3");
  l_xml2_el_personal_free(out);
  // Without an answer revoking leads back to 1. Here an answer is loaded, so the query returns to
  // 2 and shows the pending text again.
  ke_click_button(page->deleteButton());
  EXPECT_STREQ(query(0)->fl_status, "2");
  EXPECT_EQ(status(0), "Antwort von Krankenkasse (Meldedaten liegen (noch) nicht vor)");
  setNoAsk("0");
}

// The next number is one above the highest in the list: with 1 and 2 present it is 3, and once the
// unsent 2 is deleted it is 2 again.
TEST_F(EauList, NewQueriesAreNumberedAndTheHighestUnsentNumberIsReused) {
  setNoAsk("1");
  openPage();
  EXPECT_FALSE(page->editButton()->isEnabled());
  typeNewDate("15.10");
  page->newButton()->click();
  ASSERT_EQ(page->listView()->topLevelItemCount(), 1);
  EXPECT_EQ(row(0)->text(0), QStringLiteral("1"));
  EXPECT_EQ(row(0)->text(1), QStringLiteral("15.10.2025"));
  EXPECT_EQ(status(0), "Neu");
  EXPECT_EQ(page->editButton()->text(), QStringLiteral("Bearbeiten"));
  EXPECT_EQ(page->deleteButton()->text(), QStringLiteral("Löschen"));
  typeNewDate("20.10.2025");
  page->on_pb_new();
  EXPECT_EQ(page->getNextSeqNr(), 3);
  // findItems() searches column 0, the number, so the test does not depend on how the rows are
  // sorted. The row becomes current because on_pb_del() works on the current one.
  page->listView()->setCurrentItem(page->listView()->findItems(QStringLiteral("2"),
                                                               Qt::MatchExactly)[0]);
  page->on_pb_del();
  EXPECT_EQ(page->getNextSeqNr(), 2);
  // A refused date keeps the dialog open; cancelling it adds nothing.
  answers.run([](QDialog *d) {
    auto *e = static_cast<tevqKesaEAUEdit *>(d);
    e->dateField()->setText(QStringLiteral("30.09.2021"));
    // The refusal opens its own box while the outer script is still running, so a second set of
    // answers takes it. The 0 returned afterwards stands for a cancelled dialog.
    KeScriptedAnswers inner;
    inner.answer(0);
    e->complete();
    EXPECT_EQ(inner.shown().size(), 1u);
    return 0;
  });
  page->on_pb_new();
  EXPECT_EQ(page->listView()->topLevelItemCount(), 1);
  setNoAsk("0");
}

// The filter hides rows and does not remove them, so both can be asked in every case. The box is
// enabled once a query is archived and starts unchecked, and the edit button needs at least one
// visible row.
TEST_F(EauList, ArchiveFilter) {
  const struct {
    const char *what, *arch1, *arch2;
    bool toggle;
    int visible;
    bool checked, enabled;
  } cases[] = {
      {"nothing archived", "off", "off", false, 2, false, false},
      {"one archived, hidden after the fill", "on", "off", false, 1, false, true},
      {"shown by the box", "on", "off", true, 2, true, true},
      {"all archived", "on", "on", false, 0, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    clearQueries();
    add(eauQuery("1", "1", "15.10.2025", c.arch1));
    add(eauQuery("2", "1", "16.10.2025", c.arch2));
    openPage();
    if (c.toggle) page->archiveBox()->click();
    int visible = 0;
    for (int i = 0; i < 2; ++i) visible += row(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(page->archiveBox()->isChecked(), c.checked);
    EXPECT_EQ(page->archiveBox()->isEnabled(), c.enabled);
    EXPECT_EQ(page->editButton()->isEnabled(), c.visible > 0);
  }
  // Archiving through the editor hides the row at once.
  clearQueries();
  add(eauQuery("1", "1", "15.10.2025"));
  openPage();
  // The query has been sent, so its date is locked, but the archive flag can still be changed and
  // taken over.
  answers.run([](QDialog *d) {
    auto *e = static_cast<tevqKesaEAUEdit *>(d);
    EXPECT_FALSE(e->dateField()->isEnabled());
    e->archiveBox()->setChecked(true);
    e->complete();
    return e->result();
  });
  page->on_pb_edit();
  // The box is still unchecked, so the row just archived disappears without a refill, and the box
  // becomes enabled to bring it back.
  EXPECT_TRUE(row(0)->isHidden());
  EXPECT_STREQ(query(0)->fl_meld_archiviert, "on");
  EXPECT_TRUE(page->archiveBox()->isEnabled());
}

// The deleted mark goes before the status: a query with status 0 would otherwise offer editing and
// deleting. The empty shown() proves that on_pb_new() returns without opening the editor.
TEST_F(EauList, DeletedEmployeeIsReadOnly) {
  add(eauQuery("1", "0", "15.10.2025"));
  ke_xml_set_text(&p->is_del, "1");
  openPage();
  page->on_pb_new();
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(page->editButton()->text(), QStringLiteral("Ansehen"));
  EXPECT_TRUE(page->editButton()->isEnabled());
  EXPECT_FALSE(page->deleteButton()->isEnabled());
  // Viewing changes nothing, even for a new query.
  answers.run([](QDialog *d) {
    auto *e = static_cast<tevqKesaEAUEdit *>(d);
    EXPECT_FALSE(e->dateField()->isEnabled());
    EXPECT_EQ(e->cancelButton(), nullptr);
    // The dialog is completed as in editing; the check of the date after on_pb_edit() shows that
    // nothing was taken over.
    e->complete();
    return e->result();
  });
  page->on_pb_edit();
  EXPECT_STREQ(query(0)->au_ab_ag_dat, "15.10.2025");
  ke_xml_set_text(&p->is_del, nullptr);
}

// The first query is merged to 2, the second has no answer and stays at 0. The written record
// keeps the status and leaves the answers out, so the status alone carries the outcome from then
// on.
TEST_F(EauList, WriteBackKeepsTheMergedStatusWithoutAnswers) {
  add(eauQuery("1", "1", "15.10.2025"));
  add(eauQuery("2", "0", "20.10.2025"));
  EauRetFile results(kesa, 1, {eauAnswer({"1", "15.10.2025", "0", nullptr})});
  kesa.setRet(nullptr, results.ret());
  openPage();
  l_xml2_el_personal *out = writeBack();
  ASSERT_EQ(tev_xml2_el_list_count(out->eau_abfrage_list), 2);
  for (xml2_list *l = out->eau_abfrage_list; l; l = l->next) {
    auto *q = static_cast<l_xml2_el_eau_abfrage *>(l->v);
    EXPECT_EQ(q->antwort_list, nullptr);
    // The queries are told apart by number, so their order in the written list does not matter.
    EXPECT_STREQ(q->fl_status, ke_xml_same_text(q->seqnr, "1") ? "2" : "0");
  }
  l_xml2_el_personal_free(out);
}

// --- the editor ----------------------------------------------------------------------

class EauEdit : public EauList {};

// The limit is tried from both sides: 30.09.2021 is refused and 01.10.2021 accepted. Day and month
// alone take the year of the period, and an empty date is refused as well.
TEST_F(EauEdit, FirstDayOfIncapacityFromOctober2021) {
  const struct {
    const char *typed, *stored;
    bool accepted;
  } cases[] = {
      {"30.09.2021", nullptr, false},
      {"01.10.2021", "01.10.2021", true},
      {"15.10", "15.10.2025", true},
      {"", nullptr, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    // A null query opens the editor for a new one, which hides the archive box and labels the
    // button for taking over.
    tevqKesaEAUEdit dlg(&kesa, nullptr);
    ASSERT_TRUE(dlg.isOk());
    EXPECT_TRUE(dlg.archiveBox()->isHidden());
    EXPECT_EQ(dlg.okButton()->text(), QStringLiteral("&Übernehmen"));
    EXPECT_EQ(dlg.okButton()->y(), 150);
    // Starts from a known result, so Accepted can come from complete() alone.
    dlg.setResult(0);
    dlg.dateField()->setText(QString::fromLatin1(c.typed));
    // A refusal opens a box, so its answer has to be queued before complete(). The check of
    // pending() at the end shows that each queued answer was used, that is, that both refusals did
    // appear.
    if (!c.accepted) answers.answer(0);
    dlg.complete();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    if (!c.accepted) continue;
    l_xml2_el_eau_abfrage *r = dlg.getResult();
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->au_ab_ag_dat, c.stored);
    // The editor leaves the number unset for a new query; the list gives it out.
    EXPECT_EQ(r->seqnr, nullptr);
    l_xml2_el_eau_abfrage_free(r);
  }
  EXPECT_EQ(answers.pending(), 0u);
}

TEST_F(EauEdit, ExistingQueryShowsNumberStatusAndAnswers) {
  // q stays with the test, which frees it at the end. The first dialog lives in a block of its
  // own, so it is gone before q gets another status and its answers.
  l_xml2_el_eau_abfrage *q = eauQuery("3", "1", "15.10.2025");
  {
    tevqKesaEAUEdit dlg(&kesa, q);
    ASSERT_TRUE(dlg.isOk());
    EXPECT_FALSE(dlg.dateField()->isEnabled());
    EXPECT_FALSE(dlg.reasonBox()->isEnabled());
    EXPECT_EQ(dlg.cancelButton(), nullptr);
    EXPECT_EQ(dlg.okButton()->text(), QStringLiteral("&Schließen"));
    EXPECT_EQ(dlg.statusField()->text(), QStringLiteral("3 / Neu (Gesendet)"));
    EXPECT_FALSE(dlg.answerBrowser()->isEnabled());
    EXPECT_TRUE(dlg.answerBrowser()->toPlainText().isEmpty());
    // The result keeps the query's number and status.
    l_xml2_el_eau_abfrage *r = dlg.getResult();
    EXPECT_STREQ(r->seqnr, "3");
    EXPECT_STREQ(r->au_ab_ag_dat, "15.10.2025");
    // The result is a record apart from q, so freeing it leaves q usable for the second half of
    // the test.
    l_xml2_el_eau_abfrage_free(r);
  }
  // Two answers, separated by a rule; a wrong insurer shows only its date.
  ke_xml_set_text(&q->fl_status, "2");
  tev_xml2_el_list_append(&q->antwort_list, eauAnswer({"3", "15.10.2025", "1", nullptr}));
  tev_xml2_el_list_append(&q->antwort_list, eauAnswer({"3", "15.10.2025", "0", "<b>x</b>&amp;"}));
  const std::string html = tevqKesaEAUEdit::antwortHtml(q);
  // Position 0 means that the text begins with the first answer, which also fixes the rule
  // directly behind it. Nothing but the date and the notice may stand in this block.
  EXPECT_EQ(html.find("<p><table><tr><td>Antwort vom:</td><td>20.10.2025</td></tr>"
                      "<tr><td colspan='2'>Unzust&auml;ndige Krankenkasse</td></tr></table></p>"
                      "<hr>"),
            0u)
      << html;
  EXPECT_NE(html.find("<tr><td>Fehlertext:</td><td>&lt;b&gt;x&lt;/b&gt;&amp;amp;</td></tr>"),
            std::string::npos);
  tevqKesaEAUEdit dlg(&kesa, q);
  EXPECT_TRUE(dlg.answerBrowser()->isEnabled());
  // As plain text the browser gives back exactly what was stored, so the error text is escaped
  // once and not twice.
  EXPECT_TRUE(dlg.answerBrowser()->toPlainText().contains(QStringLiteral("<b>x</b>&amp;")));
  l_xml2_el_eau_abfrage_free(q);
}

// 300 answers of more than 2048 characters come to over 600,000. Finding #0 and #299 shows that
// neither the first nor the last is cut off. The numbers have no leading zeros, so #0 matches the
// first answer alone.
TEST_F(EauEdit, ManyLongAnswersFillTheBrowser) {
  l_xml2_el_eau_abfrage *q = eauQuery("1", "9", "15.10.2025");
  const std::string longText(2048, 'x');
  for (int i = 0; i < 300; ++i) {
    const std::string text = longText + "#" + std::to_string(i);
    tev_xml2_el_list_append(&q->antwort_list,
                            eauAnswer({"1", "15.10.2025", "0", text.c_str()}));
  }
  tevqKesaEAUEdit dlg(&kesa, q);
  const QString shown = dlg.answerBrowser()->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("#0")));
  EXPECT_TRUE(shown.contains(QStringLiteral("#299")));
  l_xml2_el_eau_abfrage_free(q);
}

// --- in the employee window ----------------------------------------------------------

using EauWindow = EmployeeWindowTest;

TEST_F(EauWindow, AnswerMergedIntoTheSavedFile) {
  kesa.setModule("eau", true);
  l_xml2_el_personal *a = company.addEmployee(1, "Albers", "Anna");
  tev_xml2_el_list_append(&a->eau_abfrage_list, eauQuery("1", "1", "15.02.2025"));
  writePeriod(2025, 2);
  // Number and date equal those of the query in the employee file; with another date the answer
  // would not be merged.
  EauRetFile results(kesa, 1, {eauAnswer({"1", "15.02.2025", "0", nullptr})});
  kesa.setRet(results.ret(), nullptr);
  open();
  selectItem(row(1));
  auto *sub = static_cast<tevqKesaPersTab2SubEAU *>(tab()->sub(4));
  ASSERT_NE(sub, nullptr);
  tevqKesaEAUAbfrage *page = sub->page();
  ASSERT_EQ(page->listView()->topLevelItemCount(), 1);
  EXPECT_EQ(page->listView()->topLevelItem(0)->text(2),
            QStringLiteral("Antwort von Krankenkasse (Meldedaten liegen vor)"));
  ASSERT_EQ(win->save(true, nullptr), 0);
  // The saved file is parsed again, so the checks apply to what is on disk and not to the record
  // in memory. The test owns the parsed document.
  ke_xml_personal *doc = personalParse(file(SPOOL_FT_PERSONAL, 1).c_str(), 100, st);
  ASSERT_NE(doc, nullptr) << st.text();
  ASSERT_EQ(tev_xml2_el_list_count(doc->personal->eau_abfrage_list), 1);
  auto *q = static_cast<l_xml2_el_eau_abfrage *>(doc->personal->eau_abfrage_list->v);
  EXPECT_STREQ(q->fl_status, "2");
  EXPECT_EQ(q->antwort_list, nullptr);
  ke_xml_personal_free(doc);
  // This fixture does not derive from EauList, so its TearDown() does not help here and the test
  // clears the results itself.
  kesa.setRet(nullptr, nullptr);
}

}  // namespace
