/*
 * Drives the employee window over a fake main window: set-up installs the page factories and the
 * period, writePeriod puts the company's records on disk, and open then builds the window that
 * reads them. The row, tab and page helpers go through that window and so need open first, while
 * file, stored and writeRecalc work on the period folder directly. The record readers and writers
 * share the error stack st, whose text a failed write reports.
 */
#include "ke_employee_fixture.h"

#include <QTest>
#include <QTreeWidgetItem>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

#include "ke_gui_app.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersParts.h"
#include "tevqKesaPersLg.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2SubMo.h"
#include "ke_by_hand.h"
#include "tevqKesaSpool.h"

// Walks the descriptor table up to the entry without a name and reads each string field through
// its byte offset, so a field added to the table is compared without a change here. Entries of
// another type are skipped; a difference inside them leaves the result empty.
std::string kePersDiffText(const l_xml2_el_personal *a, const l_xml2_el_personal *b) {
  std::string t;
  for (const tev_xml2_el_desc *r = l_xml2_el_personal_desc; r->name; ++r) {
    if (r->type != TEV_XML2_EL_STRING) continue;
    auto get = [r](const l_xml2_el_personal *p) {
      const char *v = *reinterpret_cast<char *const *>(reinterpret_cast<const char *>(p) + r->offset);
      // A null field is shown as (null) and so differs from an empty one: null against "" yields "
      // TAG (null)|".
      return std::string(v ? v : "(null)");
    };
    if (get(a) != get(b)) t += std::string(" ") + r->name + " " + get(a) + "|" + get(b);
  }
  return t;
}

void EmployeeWindowTest::SetUp() {
  ke_gui_app();
  tevqKesaPersParts::install(tevqKesaPersListTabImpl::create, tevqKesaPersTab2Impl::create);
  kesa.setCurrent(100, 2025, 2);
  globals.addCompanyKey(100, "Muster GmbH");
}

// The window goes first, while kesa, which it was built on, still exists. Deleting null does
// nothing, so a test may have closed the window itself.
void EmployeeWindowTest::TearDown() {
  delete win;
  win = nullptr;
  tevqKesaPersParts::install(nullptr, nullptr);
  tevqKesaPersListTabListCurrent::setRemover(nullptr);
}

void EmployeeYearTest::SetUp() {
  EmployeeWindowTest::SetUp();
  constants.reset(mx_const_init(2025, nullptr, 0));
  // Stops here when the constants could not be made, before kesa is handed a null pointer.
  ASSERT_NE(constants, nullptr);
  kesa.setCurrentConst(constants.get());
  kesa.setGlobals(globals.globals());
  kesa.setCurrentFirma(company.firma());
}

// The base closes the window while the constants and the company are still set. Then kesa must
// drop both pointers: constants is a member of this derived class and is destroyed before kesa in
// the base.
void EmployeeYearTest::TearDown() {
  EmployeeWindowTest::TearDown();
  kesa.setCurrentConst(nullptr);
  kesa.setCurrentFirma(nullptr);
}

void EmployeeWindowTest::writePeriod(int year, int mo) {
  // Only null or empty fields are filled, so an employee with stkl "3" keeps it. The values go
  // into the company's own records, so later comparisons with those see them too.
  if (!keepSelections_)
    for (l_xml2_el_personal *p : company.employees())
      for (auto [field, value] : std::initializer_list<std::pair<char **, const char *>>{
               {&p->stkl, "1"},
               {&p->kk, "1"},
               {&p->kv, "allgemeiner Beitrag"},
               {&p->rv, "voller Beitrag"},
               {&p->av, "Arbeitslosenversicherung"},
               {&p->pv, "Pflegeversicherung"}})
        if (!*field || !**field) ke_xml_set_text(field, value);
  if (!keepSelections_)
    for (l_xml2_el_personal *p : company.employees()) {
      // The list below takes the addresses of members of adr, so the record has to exist before
      // the list is built.
      if (!p->adr) p->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
      for (auto [field, value] : std::initializer_list<std::pair<char **, const char *>>{
               {&p->adr->str, "Musterweg 1"}, {&p->adr->plz, "80331"}, {&p->adr->ort, "M\xfc" "nchen"}})
        if (!*field || !**field) ke_xml_set_text(field, value);
    }
  ASSERT_EQ(company.writePeriod(*kesa.spool(), year, mo, st), 0) << st.text();
  ASSERT_EQ(kesa.spool()->sync(), 0);  // the data directory's period index
}

void EmployeeWindowTest::writeRecalc(const l_xml2_el_personal *p, int type, int mo, int year,
                                     bool byWizard) {
  // The copy keeps the wizard mark out of the caller's record.
  auto *copy = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(copy, p, l_xml2_el_personal_desc, 0);
  if (byWizard) ke_xml_set_text(&copy->cr_by_dat_wizard, "1");
  const char *doc = type == SPOOL_FT_PERSONAL_NACH  ? KE_PERSONAL_NACH_TYPE
                    : type == SPOOL_FT_PERSONAL_NEU ? KE_PERSONAL_NEU_TYPE
                                                    : KE_PERSONAL_TYPE;
  const int pnr = atoi(p->pnr);
  // EXPECT rather than ASSERT: a failed ASSERT would return at once and skip the freeing of the
  // copy.
  EXPECT_EQ(savePersonalXML(copy, file(type, pnr, mo, year).c_str(), 100, doc, st), 0) << st.text();
  l_xml2_el_personal_free(copy);
}

void EmployeeWindowTest::open() {
  // A window opened before in the same test closes first: left open, it
  // would outlive the test's main window.
  delete win;
  win = new tevqKesaPers(nullptr, &kesa);
  win->show();
  QTest::qWait(0);
  // A failed ASSERT leaves only this method, not the calling test; a test that must stop then has
  // to check HasFatalFailure after the call.
  ASSERT_TRUE(win->initialized());
}

// The cast holds because SetUp installed this class's create as the factory; the same goes for
// tab. Both dereference win, so the window must be open.
tevqKesaPersListTabImpl *EmployeeWindowTest::list() const {
  return static_cast<tevqKesaPersListTabImpl *>(win->listTab());
}

tevqKesaPersListTabListCurrent *EmployeeWindowTest::current() const {
  return list()->currentList();
}

tevqKesaPersTab2Impl *EmployeeWindowTest::tab() const {
  return static_cast<tevqKesaPersTab2Impl *>(win->tabWidget());
}

std::string EmployeeWindowTest::file(int type, int pnr, int mo, int year) const {
  return tevqKesaSpool::fileName(type, pnr, mo, year, kesa.currentZrDir());
}

bool EmployeeWindowTest::exists(const std::string &path) const {
  return std::filesystem::exists(path);
}

// Takes the record out of the parsed document first, so that freeing the document leaves the
// record to the caller.
l_xml2_el_personal *EmployeeWindowTest::stored(const std::string &path) {
  ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
  if (!doc) return nullptr;
  l_xml2_el_personal *p = doc->personal;
  doc->personal = nullptr;
  ke_xml_personal_free(doc);
  return p;
}

QTreeWidgetItem *EmployeeWindowTest::row(int pnr) const { return current()->findPnr(pnr); }

pers_userdata *EmployeeWindowTest::rowData(QTreeWidgetItem *item) const {
  return tevqKesaPersListTabList::userdataOf(item);
}

// The first child of that type wins. Without a main row the loop ends at once and null is
// returned.
QTreeWidgetItem *EmployeeWindowTest::child(int pnr, int type) const {
  QTreeWidgetItem *main = row(pnr);
  for (int i = 0; main && i < main->childCount(); ++i)
    if (rowData(main->child(i))->type == type) return main->child(i);
  return nullptr;
}

void EmployeeWindowTest::selectItem(QTreeWidgetItem *item) {
  current()->listView()->setCurrentItem(item);
}

tevqKesaPersLg *EmployeeWindowTest::openMonthlyWages(int pnr) {
  selectItem(row(pnr));
  auto *mo = static_cast<tevqKesaPersTab2SubMo *>(tab()->sub(tevqKesaPersTab2Impl::kMo));
  // The ASSERT macros cannot be used in a function that returns a value, hence EXPECT with a
  // return of its own.
  EXPECT_NE(mo, nullptr);
  if (!mo) return nullptr;
  tevqKesaPersLg *lg = mo->lgPage();
  EXPECT_TRUE(ke_open_tabs_of(lg) && lg->isVisible());
  return lg;
}

// The save runs in a forked child, so the file changes on disk while the test process keeps what
// it had read before. The result comes back only as the exit status, where 0 means saved.
bool keOtherProgramSavesStreet(const std::string &path, const char *street) {
  const pid_t pid = fork();
  if (pid == 0) {
    tev_el_estack *st = tev_err_new();
    ke_xml_personal *d = personalParse(path.c_str(), 100, st);
    // _exit ends the child without running exit handlers or flushing stdio buffers inherited from
    // the test process.
    if (!d || !d->personal || !d->personal->adr) _exit(2);
    ke_xml_set_text(&d->personal->adr->str, street);
    _exit(savePersonalXML(d->personal, path.c_str(), 100, KE_PERSONAL_TYPE, st));
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each text is followed by a newline: boxes "A" and "B" give two lines, no box an empty string.
// The bytes are Latin-1, so an expected ü must be written as the single byte \xfc.
std::string EmployeeWindowTest::shownTexts() const {
  std::string all;
  for (const auto &s : answers.shown()) {
    QByteArray b = s.text.toLatin1();
    all += std::string(b.constData(), static_cast<size_t>(b.size())) + "\n";
  }
  return all;
}
