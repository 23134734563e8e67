/*
 * Prepares a company with five employees, stored as period March 2025, and gives the import tests
 * the helpers to act on it. A test writes or picks an import file, runs it through a filter or the
 * assistant window, and then reads the stored employees back from disk. The helpers share the
 * period, the company and the error stack of the fixture, so they rely on SetUp having run. Filter
 * results are turned into one line of text, which lets a test compare a whole import with a single
 * string.
 */
#include "ke_import_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QLineEdit>
#include <QTest>

#include "ke_by_hand.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tev_xml2_desc.h"
#include "tevqKesaDataImpFilter.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportAssistentFile.h"
#include "tevqKesaSpool.h"

namespace {
std::string s(const char *v) { return v ? v : ""; }
}  // namespace

// The order matters: company, period and constants are made current first, then the employees are
// added, and writePeriod comes last because it stores what the company holds at that moment.
void ImportTest::SetUp() {
  ke_gui_app();
  globals.addCompanyKey(100, "Muster GmbH");
  kesa.setCurrent(100, 2025, 3);
  kesa.setCurrentFirma(company.firma());
  kesa.setCurrentConst(const_cast<mx_const *>(env.constants(2025)));
  for (int pnr : {1, 2, 3, 4, 5}) company.addEmployee(pnr, "Muster", "Max");
  writePeriod();
}

// Works through the real widgets, so the window has to be on screen before anything is typed or
// clicked. A failed ASSERT leaves just this helper; the calling test goes on unless it checks for
// the failure.
void ImportTest::showAndLoad(tevqKesaImportAssistent &w, const std::string &path) {
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ke_type_into(w.filePage()->fileNameEdit(), QString::fromStdString(path));
  EXPECT_TRUE(ke_click_shown(&w, QStringLiteral("Datei laden")));
}

// Drops the sharing state that shareDataDir may have set, so it does not reach the next test.
void ImportTest::TearDown() { tev_file_share_reset(); }

// Returns whether the data directory now counts as shared. When the mount fails the result is
// false and fuseWhy holds the reason.
bool ImportTest::shareDataDir(bool onFuse) {
  if (onFuse) {
    const std::string store = std::string(kesa.datHome()) + "-store";
    // The files move aside and are mounted again under the old path, so paths built from datHome()
    // stay valid.
    std::filesystem::rename(kesa.datHome(), store);
    mount_ = std::make_unique<KeFuseMount>(store, kesa.datHome());
    if (!mount_->mounted()) {
      fuseWhy = mount_->why();
      return false;
    }
  }
  // Full access for owner and group plus the setgid bit, by which new files inherit the group of
  // the directory. It follows the mount, so it acts on the directory the program will use.
  EXPECT_EQ(chmod(kesa.datHome(), 02770), 0);
  EXPECT_EQ(tev_file_share_set_dir(kesa.datHome(), nullptr), 0);
  return tev_file_share_is_shared();
}

// Replaces the employee's file by a symbolic link to a copy with the same content, and returns the
// path of that copy so that a test can look at the link's target. The original has to go first, as
// symlink() fails on an existing name.
std::string ImportTest::plantLink(int pnr) {
  const std::string at =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 3, 2025, kesa.currentZrDir());
  const std::string moved = kesa.dir().file("elsewhere-" + std::to_string(pnr) + ".xml");
  std::filesystem::copy_file(at, moved);  // the data directory may be a mount
  std::filesystem::remove(at);
  EXPECT_EQ(symlink(moved.c_str(), at.c_str()), 0);
  return moved;
}

void ImportTest::writePeriod() {
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
}

// Binary mode keeps line ends and encodings byte for byte. The stream is a temporary that closes
// at the end of its statement, so the file is complete when the path is returned.
std::string ImportTest::file(const std::string &name, const std::string &bytes) {
  const std::string path = kesa.dir().file("imp-" + name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ImportTest::fixture(const std::string &name) {
  return std::string(KE_IMPORT_FIXTURES) + "/" + name;
}

// Gives the dump of the imported data, or "!" followed by the joined error messages when the
// filter does not accept the file. The stack is cleared first so that messages of an earlier run
// do not mix in.
std::string ImportTest::parse(tevqKesaDataImpFilter &f, const std::string &path) {
  tev_err_clear(f.estack());
  bool found = false;
  f.match(found, path.c_str());
  if (!found) {
    char *j = tev_err_join(f.estack(), "\n");
    std::string r = "!" + s(j);
    tev_free(j);
    return r;
  }
  return ke_imp_dump(f);
}

// Reads the employee from disk, not from memory, and returns null if the file cannot be parsed.
// The caller owns the result.
l_xml2_el_personal *ImportTest::stored(int pnr) {
  const char *path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 3, 2025, kesa.currentZrDir());
  ke_xml_personal *doc = personalParse(path, 100, st);
  if (!doc) return nullptr;
  l_xml2_el_personal *p = doc->personal;
  // Detached before the document is freed, which would otherwise take the returned employee with
  // it.
  doc->personal = nullptr;
  ke_xml_personal_free(doc);
  return p;
}

// Returns the first entry with this key, or null. The entry stays part of the company and must not
// be freed by the caller.
l_xml2_el_firma_la *ImportTest::firmaLa(const char *la) {
  for (xml2_list *n = company.firma()->la_list; n; n = n->next) {
    auto *f = static_cast<l_xml2_el_firma_la *>(n->v);
    if (s(f->la) == la) return f;
  }
  return nullptr;
}

// Employees are separated by "|", and an optional part appears when it has content: day counts in
// [], wage entries in {}, absences in <>. Missing values print as nothing but keep their colons,
// so an entry with la "100" and betrag "50.00" alone reads {100:50.00::::}. "(none)" means that
// there is no list at all, which differs from the empty string of an empty list.
std::string ke_imp_dump(const tevqKesaDataImpFilter &f) {
  std::string out;
  const ke_xml_pack *mp = f.list();
  if (!mp) return "(none)";
  if (mp->info)
    out += "HDR " + s(mp->info->fkn) + "/" + s(mp->info->zr_mo) + "/" + s(mp->info->zr_year) + "|";
  for (xml2_list *n = mp->personal_list; n; n = n->next) {
    auto *p = static_cast<l_xml2_el_personal *>(n->v);
    // Compares with the head of the list instead of testing whether out is empty, because the
    // header may already stand there with its own "|".
    if (n != mp->personal_list) out += "|";
    out += s(p->pnr);
    if (p->st_tage || p->sv_tage || p->u_gen)
      out += "[" + s(p->st_tage) + "," + s(p->sv_tage) + "," + s(p->u_gen) + "]";
    if (p->ums_list) {
      out += "{";
      for (xml2_list *u = p->ums_list; u; u = u->next) {
        auto *m = static_cast<l_xml2_el_personal_ums *>(u->v);
        if (u != p->ums_list) out += " ";
        out += s(m->la) + ":" + s(m->betrag) + ":" + s(m->std) + ":" + s(m->zuschlag) + ":" +
               s(m->kost) + ":" + s(m->kotr);
      }
      out += "}";
    }
    for (xml2_list *u = p->ufz_list; u; u = u->next) {
      auto *z = static_cast<l_xml2_el_personal_ufz *>(u->v);
      out += "<" + s(z->year) + "/" + s(z->mo) + ":" + s(z->days) + ">";
    }
  }
  return out;
}
