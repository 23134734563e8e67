// The employee window frame over the fake main window: which records are
// written when the selection changes, the selection guard after an input
// error, the caption, closing, and jumps that arrive before the list is filled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>
#include <string>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaKNav.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersParts.h"
#include "tevqKesaSpool.h"

namespace {

// Pages of one employee: a name field written into NAME, everything else
// kept as read; an input error can be switched on.
class FakePages : public tevqKesaPersTab2 {
 public:
  // The window creates its pages itself through the installed factory, so the tests reach them
  // through this pointer. The destructor clears it only while it still names the dying object, so
  // pages created later stay reachable.
  static inline FakePages *last = nullptr;
  // Static, so it can be set before any page exists and outlives the pages; SetUp() resets it for
  // each test.
  static inline bool inputError = false;
  static inline const char *stidnr = nullptr;  // written into STIDNR when set
  FakePages(QWidget *parent) : tevqKesaPersTab2(parent) {
    last = this;
    name = new QLineEdit(this);
    new QVBoxLayout(this);
    layout()->addWidget(name);
  }
  ~FakePages() override {
    l_xml2_el_personal_free(kept_);
    if (last == this) last = nullptr;
  }
  // Keeps a copy of the whole record, because the page has only one field and the write must put
  // back everything else unchanged. A null name is shown as empty text.
  int syncXML2Widgets(pers_userdata *row) override {
    l_xml2_el_personal_free(kept_);
    kept_ = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(kept_, row->p, l_xml2_el_personal_desc, 0);
    name->setText(QString::fromLatin1(row->p->name ? row->p->name : ""));
    return 0;
  }
  // Replaces the contents of row->p but not the pointer, so whoever holds the record still holds a
  // valid one. The name comes after the copy, which would otherwise overwrite it with the text as
  // read.
  int syncWidgets2XML(pers_userdata *row) override {
    tev_xml2_el_desc_el_free(row->p, l_xml2_el_personal_desc);
    tev_xml2_el_desc_el_init(row->p, l_xml2_el_personal_desc);
    tev_xml2_el_desc_el_copy(row->p, kept_, l_xml2_el_personal_desc, 0);
    ke_xml_set_text(&row->p->name, name->text().toLatin1().constData());
    if (stidnr) ke_xml_set_text(&row->p->stidnr, stidnr);
    ++writes;
    return 0;
  }
  // True means that there is an input error, not that the input is valid.
  bool validate() override { return inputError; }
  // Notes the tag of the first path element, or an empty string when the path has none, so a test
  // sees which part of a jump reached the pages.
  bool fireKNavigateTo(tevqKesaKNav *path) override {
    jumps.push_back(path->first && path->first->tag ? path->first->tag : "");
    return true;
  }
  QLineEdit *name;
  int writes = 0;
  std::vector<std::string> jumps;

 private:
  // Owned by the page and replaced at each syncXML2Widgets(); null until an employee has been
  // shown.
  l_xml2_el_personal *kept_ = nullptr;
};

// Reads in binary mode so that enciphered files compare byte for byte. A file that cannot be
// opened gives an empty string.
std::string bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets up the factory, the current period and the company key, but no window: a test first writes
// its records and then creates the window, usually through open().
class PersFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    FakePages::inputError = false;
    FakePages::stidnr = nullptr;
    tevqKesaPersParts::install(nullptr, [](QWidget *parent, tevqKesaIf *) -> tevqKesaPersTab2 * {
      return new FakePages(parent);
    });
    // Company, year and month must match those of writePeriod() and personalParse(), or the window
    // looks for its files elsewhere.
    kesa.setCurrent(100, 2025, 1);
    // Enciphered files: every write has a fresh initialisation vector.
    globals.addCompanyKey(100, "Muster GmbH");
  }
  void TearDown() override {
    // The window goes first, while the factory and the fake main window it was given still exist.
    // If a test fails before creating it, win is null and delete does nothing.
    delete win;
    tevqKesaPersParts::install(nullptr, nullptr);
  }
  // Employee 1 is Albers, Anna and any further one is Berger, Bernd. With 0 the period is written
  // without employees.
  void writePeriod(int employees) {
    for (int i = 1; i <= employees; ++i)
      company.addEmployee(i, i == 1 ? "Albers" : "Berger", i == 1 ? "Anna" : "Bernd");
    ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
  }
  void open() {
    win = new tevqKesaPers(nullptr, &kesa);
    win->show();
    // One turn of the event loop lets the queued start of the window run; only then is the list
    // filled.
    QTest::qWait(0);
    ASSERT_TRUE(win->initialized());
  }
  // Fills in only the number and the type, which is what identifies an employee's own record in
  // the list.
  bool select(int pnr) {
    pers_userdata row;
    row.pnr = pnr;
    row.type = SPOOL_FT_PERSONAL;
    return win->listTab()->setSelected(&row);
  }
  std::string file(int pnr) const {
    return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 0, 0, kesa.currentZrDir());
  }
  // Parses the file again rather than asking the window, so it tells what was really written. A
  // missing document or name gives an empty string.
  std::string storedName(int pnr) {
    ke_xml_personal *doc = personalParse(file(pnr).c_str(), 100, st);
    std::string n = doc && doc->personal && doc->personal->name ? doc->personal->name : "";
    ke_xml_personal_free(doc);
    return n;
  }

  // Members are destroyed in reverse order, so the globals, declared first, outlast the fake main
  // window and the company.
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeFixtureStack st;
  tevqKesaPers *win = nullptr;
};

TEST_F(PersFrame, SelectingAnotherEmployeeWritesOnlyAChangedRecord) {
  writePeriod(2);
  open();
  ASSERT_TRUE(select(1));
  EXPECT_EQ(win->windowTitle(), QStringLiteral("t.e.v. KesaOnline - Personal 000001 Albers, Anna"));
  const std::string first1 = bytes(file(1)), first2 = bytes(file(2));

  // Nothing edited: leaving the employee writes nothing (a write would give
  // a new initialisation vector, so the bytes tell).
  ASSERT_TRUE(select(2));
  EXPECT_EQ(win->currentPnr(), 2);
  EXPECT_EQ(bytes(file(1)), first1);

  // Employee 2 edited: written when employee 1 is selected, employee 1 not.
  FakePages::last->name->setText(QStringLiteral("Brandt"));
  ASSERT_TRUE(select(1));
  EXPECT_EQ(win->currentPnr(), 1);
  EXPECT_EQ(storedName(2), "Brandt");
  EXPECT_NE(bytes(file(2)), first2);
  EXPECT_EQ(bytes(file(1)), first1);
  // The row keeps the written record.
  pers_userdata *row = nullptr;
  ASSERT_TRUE(select(2));
  // Asks the list for its own row, since select() passes only a temporary search row without a
  // record.
  row = win->listTab()->currentUserdata();
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->p->name, "Brandt");
}

TEST_F(PersFrame, InputErrorKeepsTheSelectionAlsoForTheNextEvent) {
  writePeriod(2);
  open();
  ASSERT_TRUE(select(1));
  FakePages::last->name->setText(QStringLiteral("Adler"));
  const std::string before = bytes(file(1));
  FakePages::inputError = true;
  // The result is not checked here; what counts is which employee the window shows afterwards.
  select(2);
  EXPECT_EQ(win->currentPnr(), 1);
  EXPECT_EQ(win->windowTitle(), QStringLiteral("t.e.v. KesaOnline - Personal 000001 Albers, Anna"));
  // The list delivers a second selection event: still the first employee.
  select(2);
  EXPECT_EQ(win->currentPnr(), 1);
  EXPECT_EQ(bytes(file(1)), before);
  EXPECT_FALSE(win->closeOk());

  FakePages::inputError = false;
  ASSERT_TRUE(select(2));
  EXPECT_EQ(win->currentPnr(), 2);
  // The edit survived both refused selections and is written once the error is gone and the
  // employee is left.
  EXPECT_EQ(storedName(1), "Adler");
}

// The first argument of save() forces the write, the second receives the written record. The copy
// is allocated and freed by the test.
TEST_F(PersFrame, ForcedSaveWritesWithoutChangeAndFillsTheCopy) {
  writePeriod(1);
  open();
  ASSERT_TRUE(select(1));
  const std::string before = bytes(file(1));
  EXPECT_EQ(win->save(false, nullptr), 0);
  EXPECT_EQ(bytes(file(1)), before);
  auto *copy = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  EXPECT_EQ(win->save(true, copy), 0);
  EXPECT_NE(bytes(file(1)), before);
  EXPECT_STREQ(copy->name, "Albers");
  l_xml2_el_personal_free(copy);
}

TEST_F(PersFrame, FormerEmployeeKeepsAllButTheTaxIdentificationNumber) {
  company.addEmployee(1, "Albers", "Anna");
  // Must be set before writePeriod(), so that the window reads the mark from the file.
  ke_xml_set_text(&company.employees()[0]->is_del, "1");
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 1, st), 0) << st.text();
  open();
  ASSERT_TRUE(select(1));
  EXPECT_EQ(win->windowTitle(),
            QStringLiteral("t.e.v. KesaOnline - Personal 000001 Albers, Anna (ausgeschieden)"));
  const std::string before = bytes(file(1));
  FakePages::last->name->setText(QStringLiteral("Adler"));
  EXPECT_EQ(win->save(false, nullptr), 0);
  EXPECT_EQ(bytes(file(1)), before);  // the name change is not written

  FakePages::stidnr = "12345678903";
  EXPECT_EQ(win->save(false, nullptr), 0);
  ke_xml_personal *doc = personalParse(file(1).c_str(), 100, st);
  ASSERT_NE(doc, nullptr) << st.text();
  // The name field still holds "Adler" at this second save, yet only the tax number reaches the
  // file.
  EXPECT_STREQ(doc->personal->stidnr, "12345678903");
  EXPECT_STREQ(doc->personal->name, "Albers");
  ke_xml_personal_free(doc);
}

TEST_F(PersFrame, EmptyListClosesWithoutSavingAndShowsTheHint) {
  writePeriod(0);
  open();
  EXPECT_EQ(win->listTab()->count(), 0);
  EXPECT_TRUE(win->closeOk());
  EXPECT_TRUE(win->infoLabel()->isHidden());
  win->syncTd(nullptr);
  EXPECT_TRUE(win->tabWidget()->isHidden());
  EXPECT_TRUE(win->infoLabel()->text().startsWith(
      QString::fromLatin1("Es ist kein Mitarbeiter ausgewählt.\nBitte")));
}

// Passes hand-made rows straight to syncControls(), so no recalculation files are needed. Month 3
// appears as "03", and the mark for a former employee stands before the recalculation.
TEST_F(PersFrame, CaptionOfRecalculationAndFormerEmployees) {
  writePeriod(0);
  open();
  l_xml2_el_personal *p = personalNewDefault(false, 2025, false);
  ke_xml_set_text(&p->name, "Weber");
  ke_xml_set_text(&p->vname, "Eva");
  pers_userdata row;
  row.pnr = 42;
  row.p = p;
  struct {
    int kind, month;
    const char *del;
    const char *expected;
  } cases[] = {
      {0, 0, nullptr, "t.e.v. KesaOnline - Personal 000042 Weber, Eva"},
      {1, 3, nullptr, "t.e.v. KesaOnline - Personal 000042 Weber, Eva / Neuberechnung 03"},
      {2, 11, "1", "t.e.v. KesaOnline - Personal 000042 Weber, Eva (ausgeschieden) / Nachberechnung 11"},
  };
  for (const auto &c : cases) {
    row.type = c.kind;
    row.month = c.month;
    ke_xml_set_text(&p->is_del, c.del);
    win->syncControls(&row);
    EXPECT_EQ(win->windowTitle(), QString::fromLatin1(c.expected));
  }
  l_xml2_el_personal_free(p);
}

// The first path element picks employee 2 and the frame handles it; the pages receive only the
// rest, so the one recorded jump is "STIDNR".
TEST_F(PersFrame, JumpBeforeTheListIsFilledIsCarriedOutAfterwards) {
  writePeriod(2);
  win = new tevqKesaPers(nullptr, &kesa);
  // tev_calloc() leaves the unset members null, which ends the list after b and leaves b without a
  // key.
  auto *path = static_cast<tevqKesaKNav *>(tev_calloc(1, sizeof(tevqKesaKNav)));
  auto *a = static_cast<tevqKesaKNavEl *>(tev_calloc(1, sizeof(tevqKesaKNavEl)));
  auto *b = static_cast<tevqKesaKNavEl *>(tev_calloc(1, sizeof(tevqKesaKNavEl)));
  a->tag = tev_strdup("PERSONAL");
  a->key = tev_strdup("2");
  a->next = b;
  b->tag = tev_strdup("STIDNR");
  path->first = a;
  win->fireKNavigateTo(path);  // parked: the window has not started yet
  EXPECT_EQ(win->currentPnr(), 0);
  win->show();
  QTest::qWait(0);
  EXPECT_EQ(win->currentPnr(), 2);
  ASSERT_NE(FakePages::last, nullptr);
  EXPECT_EQ(FakePages::last->jumps, std::vector<std::string>{"STIDNR"});
  // The path is freed only after the parked jump has run. The next pointer is read before its
  // element is freed.
  for (tevqKesaKNavEl *e = path->first; e;) {
    tevqKesaKNavEl *n = e->next;
    tev_free(e->tag);
    tev_free(e->key);
    tev_free(e);
    e = n;
  }
  tev_free(path);
}

}  // namespace
