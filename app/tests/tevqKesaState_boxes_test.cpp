/*
 * Checks the boxes that tevqKesaState shows on a condition, and the counting of notes for the
 * current period. Scripted answers end the boxes and record them, so a test can compare how many
 * appeared and what they said. The state is built by make() over the fixture's data directory, and
 * a second make() in the same test therefore reads what the first one saved, like a restart of the
 * program. The suppression tests depend on this: the number of a switched-off box must be found
 * again in the reloaded configuration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QString>

#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_info.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// Ticks the box's "do not show again" check box, then ends it with result.
std::function<int(QDialog *)> tick_and(int result) {
  // Captures result by value, because the returned function runs long after tick_and has ended.
  // The value it returns becomes the result of the dialog.
  return [result](QDialog *d) {
    if (QCheckBox *c = d->findChild<QCheckBox *>()) c->setChecked(true);
    return result;
  };
}

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override { ke_gui_app(); }
  // Creates the directories, then sets the data directory, then loads settings and configuration
  // from it. It can be called repeatedly on the same directory, as create_directories accepts
  // existing ones. The checks are EXPECT and not ASSERT because ASSERT can only be used in
  // functions returning void.
  std::unique_ptr<tevqKesaState> make() {
    fs::create_directories(env.dataDir() + "/etc");
    fs::create_directories(env.dataDir() + "/spool25");
    ke_start_params p;
    p.ke_home = KeAppEnv::programDir();
    auto s = std::make_unique<tevqKesaState>(p, nullptr);
    bool missing, empty;
    QString text;
    EXPECT_EQ(s->setDatHome(QString::fromStdString(env.dataDir()), &missing, &empty, &text), 0);
    tev_el_estack *st = tev_err_new();
    EXPECT_EQ(s->loadSettings(st), 0);
    EXPECT_EQ(s->loadConfig(st), 0);
    tev_err_free(st);
    return s;
  }
  KeAppEnv env;
};

TEST_F(Boxes, ASuppressedInfoStoresItsNumberAndIsNotShownAgain) {
  auto s = make();
  {
    // The inner block ends this recorder before the second one is created below, so each counts
    // only its own boxes.
    KeScriptedAnswers answers;
    answers.run(tick_and(0));
    s->showConditionalInfo(TEVQ_KESA_CINFO_EXPORT, true, "Der Export wurde durchgeführt.");
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaStdDialog"));
    EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Der Export wurde")));
    // The count staying at 1 is the proof that the second call showed nothing.
    s->showConditionalInfo(TEVQ_KESA_CINFO_EXPORT, true, "noch einmal");
    EXPECT_EQ(answers.shown().size(), 1u);
    // Another number is still shown.
    answers.answer(0);
    s->showConditionalInfo(TEVQ_KESA_CINFO_RESTORE, true, "eingelesen");
    EXPECT_EQ(answers.shown().size(), 2u);
  }
  // The entry is in the configuration file: a new start keeps it off.
  auto again = make();
  // The first state is still alive when the second one loads, so the number must have been written
  // at the moment of the tick and not on shutdown. RESTORE was answered without a tick and is
  // therefore absent.
  EXPECT_NE(ke_xml_config_cinfo_find(again->config()->cinfo_list, TEVQ_KESA_CINFO_EXPORT), nullptr);
  EXPECT_EQ(ke_xml_config_cinfo_find(again->config()->cinfo_list, TEVQ_KESA_CINFO_RESTORE), nullptr);
  KeScriptedAnswers answers;
  again->showConditionalInfo(TEVQ_KESA_CINFO_EXPORT, true, "x");
  EXPECT_TRUE(answers.shown().empty());
}

TEST_F(Boxes, AQuestionIsSwitchedOffOnlyTogetherWithTheAnswerThatGoesOn) {
  const struct {
    bool tick;
    int answer;
    bool stored;
  } cases[] = {
      {true, 12, true},    // "Ja, fortsetzen" with the tick
      {true, 11, false},   // "Nein, Abbrechen" with the tick: asked again next time
      {true, 0, false},    // closed with F12
      {false, 12, false},  // no tick
  };
  for (const auto &c : cases) {
    auto s = make();
    ke_xml_config *cfg = s->config();
    // The first case saves its entry in the shared data directory, so the states of the later
    // cases load it again. Without emptying the list their question would be skipped.
    tev_xml2_el_list_free(cfg->cinfo_list, ke_xml_config_cinfo_free);
    // The list was just freed; the null makes the next lookup see an empty list.
    cfg->cinfo_list = nullptr;
    KeScriptedAnswers answers;
    if (c.tick)
      answers.run(tick_and(c.answer));
    else
      answers.answer(c.answer);
    // The 12 before the text is the answer that goes on. It is the only one stored together with
    // the tick, and the one returned later without asking.
    int r = s->AskDialogConditional(TEVQ_KESA_CINFO_NEW_FIRMA, nullptr, "Nein, Abbrechen",
                                    "Ja, fortsetzen", 1, 12, "<qt>Neuanlage?</qt>");
    EXPECT_EQ(r, c.answer);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].className, QStringLiteral("tevqKesaAskDialog"));
    EXPECT_EQ(ke_xml_config_cinfo_find(cfg->cinfo_list, TEVQ_KESA_CINFO_NEW_FIRMA) != nullptr,
              c.stored)
        << c.answer;
    // Queued for both outcomes. In the stored case it stays unused and the call returns 12 with
    // one box in total; otherwise the box appears a second time and returns 11.
    answers.answer(11);
    int next = s->AskDialogConditional(TEVQ_KESA_CINFO_NEW_FIRMA, nullptr, "Nein, Abbrechen",
                                       "Ja, fortsetzen", 1, 12, "<qt>Neuanlage?</qt>");
    EXPECT_EQ(next, c.stored ? 12 : 11);
    EXPECT_EQ(answers.shown().size(), c.stored ? 1u : 2u);
  }
}

TEST_F(Boxes, NamesOfTheSwitchedOffBoxes) {
  auto s = make();
  // Numbers without a name, here 0 and 24, give "?" and not a null pointer, so the result can be
  // printed directly.
  const struct {
    int id;
    const char *name;
  } cases[] = {
      {1, "Abrechnung erstellt"},
      {14, "Zahlungsart 'Abbucher' ausgewählt."},
      {20, "Exportieren der Nutzerliste (CSV)"},
      {23, "Neuer Abrechnungszeitraum ohne Import Abrechnungsdaten"},
      {0, "?"},
      {24, "?"},
  };
  for (const auto &c : cases) EXPECT_STREQ(s->cinfoName(c.id), c.name) << c.id;
}

TEST_F(Boxes, DirectDebitNoticeOnlyForAnItemWithAbbucher) {
  auto s = make();
  QComboBox box;
  box.addItems({QStringLiteral("Überweisung"), QStringLiteral("Bar"),
                QStringLiteral("Zahlung per Abbucher")});
  KeScriptedAnswers answers;
  answers.answer(0);
  // The combo box stays on its first item throughout, so the notice depends on the index passed
  // in. Only item 2 contains "Abbucher".
  s->showAbbucherInfo(&box, 0, "der Bank", nullptr);
  s->showAbbucherInfo(&box, 1, "der Bank", nullptr);
  EXPECT_TRUE(answers.shown().empty());
  s->showAbbucherInfo(&box, 2, "der Krankenkasse", nullptr);
  ASSERT_EQ(answers.shown().size(), 1u);
  QString text = answers.shown()[0].text;
  // The name passed in appears at two places in the text, so it must come with its article in a
  // form that fits both sentences.
  EXPECT_TRUE(text.contains(QStringLiteral("daß Sie der Krankenkasse eine schriftliche")));
  EXPECT_TRUE(text.contains(QStringLiteral("erhalten Sie bei der Krankenkasse.")));
}

TEST_F(Boxes, ReadOnlyNoticeOnlyForAReadOnlyPeriod) {
  auto s = make();
  s->setCurrent(100, 2025, 3);
  KeScriptedAnswers answers;
  s->showReadOnlyInfo();
  EXPECT_TRUE(answers.shown().empty());
  // A completed period.
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->complete, "1");
  // The state keeps the info from here on; the test does not free it.
  s->setCurrentInfo(info);
  ASSERT_TRUE(s->isReadOnly());
  answers.answer(0);
  s->showReadOnlyInfo();
  ASSERT_EQ(answers.shown().size(), 1u);
  // The month is padded to two digits: 3 becomes "03/2025".
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("Abrechnungsmonat (03/2025)")))
      << answers.shown()[0].text.toStdString();
}

// A null argument leaves that field unset, which is how the table below describes a note without a
// year, month or completion mark.
ke_xml_note *note(const char *year, const char *mo, const char *complete) {
  auto *n = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  ke_xml_set_text(&n->year, year);
  ke_xml_set_text(&n->mo, mo);
  ke_xml_set_text(&n->fl_complete, complete);
  ke_xml_set_text(&n->text, "Notiz");
  return n;
}

TEST_F(Boxes, NotesOfTheCurrentPeriodAreCounted) {
  auto s = make();
  s->setCurrent(100, 2025, 3);
  const struct {
    const char *year, *mo, *complete;
    bool matches;
  } cases[] = {
      {"2025", nullptr, nullptr, true},  // every month of the year
      {"2025", "3", nullptr, true},
      {"2025", "4", nullptr, false},
      {"2024", nullptr, nullptr, false},
      {nullptr, nullptr, "0", true},     // "0" is still open
      {nullptr, nullptr, "1", false},    // done
      {"2025", "3", "1", false},
  };
  auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  auto *p7 = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
  ke_xml_set_text(&p7->pnr, "7");
  int expected = 0;
  for (const auto &c : cases) {
    ke_xml_note *n = note(c.year, c.mo, c.complete);
    // noteMatch needs only the note and the current period, so it can be asked before the notes
    // are handed to the state.
    EXPECT_EQ(s->noteMatch(n), c.matches) << (c.year ? c.year : "-") << (c.mo ? c.mo : "-");
    // Adds 1 for each matching row. Three rows match, so employee 7 must count 3.
    expected += c.matches;
    tev_xml2_el_list_append(&p7->note_list, n);
  }
  tev_xml2_el_list_append(&box->note_personal_list, p7);
  auto *p8 = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
  ke_xml_set_text(&p8->pnr, "8");
  tev_xml2_el_list_append(&p8->note_list, note(nullptr, nullptr, nullptr));
  tev_xml2_el_list_append(&box->note_personal_list, p8);
  box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  tev_xml2_el_list_append(&box->note_firma->note_list, note("2025", "3", nullptr));
  tev_xml2_el_list_append(&box->note_firma->note_list, note("2025", "2", nullptr));
  s->setCurrentNotes(box);

  EXPECT_EQ(s->noteCount(7), expected);  // without the company's own notes
  EXPECT_EQ(s->noteCount(8), 1);
  EXPECT_EQ(s->noteCount(9), 0);
  // Number 0 counts the whole box: 3 for employee 7, 1 for employee 8 and 1 of the two company
  // notes, since the one for February does not match. That makes 5, and 2 once employee 7 is
  // deleted.
  EXPECT_EQ(s->noteCount(0), expected + 1 + 1);
  // The lookup returns the element in the list itself, not a copy. p7 must not be used after its
  // deletion below.
  EXPECT_EQ(s->lookupPersonalNote(8), p8);
  EXPECT_EQ(s->lookupPersonalNote(9), nullptr);
  EXPECT_EQ(s->delPersonalNotes(7), 0);
  EXPECT_EQ(s->lookupPersonalNote(7), nullptr);
  EXPECT_EQ(s->noteCount(0), 2);
  // Deleting notes that are no longer there also returns 0.
  EXPECT_EQ(s->delPersonalNotes(7), 0);
}

}  // namespace
