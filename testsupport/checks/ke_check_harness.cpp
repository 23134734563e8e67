/*
 * Turns small XML snippets into records, runs a check over them and compares the messages it
 * appends with an expected list or a golden text. keCheckRunPersonal builds the records through a
 * KeCheckEnv and passes the check to keCheckRun, which copies the messages into a KeCheckResult;
 * keCheckSame then judges that result. The environment keeps the records, constants and reference
 * tables it hands out, so their pointers must not outlive it. A snippet that does not read is
 * reported as a test failure, yet the code runs on, so callers still test for null.
 */
#include "ke_check_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "globals_company.h"
#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal_entry.h"
#include "ke_xml_personal.h"
#include "mx_const.h"
#include "mx_misc_bg.h"
#include "mx_misc_bv.h"
#include "mx_misc_kk2.h"
#include "tev_xml2_parse.h"

namespace {

std::string str(const char *s) { return s ? s : ""; }

// Declares ISO-8859-1, so a snippet's non-ASCII characters have to be single Latin-1 bytes, not
// UTF-8.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// Reads a whole document of the given table into a fresh record; null (and
// a test failure) when it does not read.
template <typename Doc>
Doc *read_doc(const std::string &text, const tev_xml2_el_desc *table,
              void *(*make)(const char **, tev_el_estack *), void (*drop)(void *)) {
  // The casts from void* are unchecked: Doc, table, make and drop must all belong to the same
  // record type.
  KeFixtureStack st;
  auto *doc = static_cast<Doc *>(make(nullptr, st));
  if (tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), doc, table, 0, 0, st) != 0) {
    ADD_FAILURE() << "snippet does not read: " << st.text() << "\n" << text;
    drop(doc);
    return nullptr;
  }
  return doc;
}

std::string reference_file(const char *name) {
  // The environment variable wins over the compiled-in macro of the same name, so a built test can
  // be pointed at another source tree.
  const char *src = getenv("KE_SOURCE_DIR");
  return std::string(src ? src : KE_SOURCE_DIR) + "/data/reference/etc/" + name;
}

}  // namespace

std::string KeCheckMsg::key(const std::string &path) const {
  std::string loc = locator;
  if (loc.empty()) {
    loc = "-";
  } else if (!path.empty() && loc.compare(0, path.size() + 1, path + ">") == 0) {
    loc = loc.substr(path.size() + 1);
  }
  return type + " " + id + " " + loc;
}

// Copies the strings, so the result outlives the list, and keeps list order and duplicates. A null
// list gives an empty result.
std::vector<KeCheckMsg> keCheckMsgs(const ke_xml_k *list) {
  std::vector<KeCheckMsg> out;
  for (xml2_list *n = list ? list->msg_list : nullptr; n; n = n->next) {
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    out.push_back({str(m->type), str(m->id), str(m->locator), str(m->text)});
  }
  return out;
}

struct KeCheckEnv::Owned {
  std::vector<l_xml2_el_firma *> firmen;
  std::vector<l_xml2_el_personal *> personen;
  std::vector<ke_xml_def_la *> def_las;
  std::vector<tev_xml2_cel_banken *> banken;
  std::map<int, mx_const *> constants;
  mx_misc_kk2_main *kk2 = nullptr;
  mx_misc_bv_main *bv = nullptr;
  mx_misc_bg_main *bg = nullptr;
  ~Owned() {
    for (auto *p : firmen) l_xml2_el_firma_free(p);
    for (auto *p : personen) l_xml2_el_personal_free(p);
    for (auto *p : def_las) ke_xml_def_la_free(p);
    for (auto *p : banken) tev_xml2_cel_banken_free(p);
    for (auto &c : constants) mx_const_free(c.second);
    mx_misc_kk2_main_free(kk2);
    mx_misc_bv_main_free(bv);
    mx_misc_bg_main_free(bg);
  }
};

KeCheckEnv::KeCheckEnv() : owned_(new Owned) {}
// Defaulted here and not in the header because unique_ptr can only delete Owned where the type is
// complete.
KeCheckEnv::~KeCheckEnv() = default;

l_xml2_el_firma *KeCheckEnv::firma(const std::string &inner) {
  auto *doc = read_doc<ke_xml_firma>(
      std::string(kHead) + "<TEV_XML2_MAIN><FIRMA>" + inner + "</FIRMA></TEV_XML2_MAIN>\n",
      ke_xml_firma_desc, ke_xml_firma_new, ke_xml_firma_free);
  if (!doc) return nullptr;
  l_xml2_el_firma *pf = doc->firma;
  // Detached first, so that freeing the document leaves the record alone and the environment
  // becomes its owner.
  doc->firma = nullptr;
  ke_xml_firma_free(doc);
  // A document that reads but yields no FIRMA record gets an empty one; null therefore means only
  // that the snippet did not read.
  if (!pf) pf = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  owned_->firmen.push_back(pf);
  return pf;
}

// Works like firma. Each call makes a separate record, which lets one row hold an employee and its
// master record side by side.
l_xml2_el_personal *KeCheckEnv::personal(const std::string &inner) {
  auto *doc = read_doc<ke_xml_personal>(
      std::string(kHead) + "<TEV_XML2_MAIN><PERSONAL>" + inner + "</PERSONAL></TEV_XML2_MAIN>\n",
      ke_xml_personal_desc, ke_xml_personal_new, ke_xml_personal_free);
  if (!doc) return nullptr;
  l_xml2_el_personal *pp = doc->personal;
  doc->personal = nullptr;
  ke_xml_personal_free(doc);
  if (!pp) pp = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  owned_->personen.push_back(pp);
  return pp;
}

// Here the document itself is the record handed out, so nothing is detached and inner goes
// straight below the root element.
ke_xml_def_la *KeCheckEnv::defLa(const std::string &inner) {
  auto *d = read_doc<ke_xml_def_la>(std::string(kHead) + "<TEV_XML2_MAIN>" + inner +
                                        "</TEV_XML2_MAIN>\n",
                                    ke_xml_def_la_desc, ke_xml_def_la_new, ke_xml_def_la_free);
  if (d) owned_->def_las.push_back(d);
  return d;
}

tev_xml2_cel_banken *KeCheckEnv::banken(const std::string &inner) {
  auto *b = read_doc<tev_xml2_cel_banken>(
      std::string(kHead) + "<TEV_XML2_MAIN>" + inner + "</TEV_XML2_MAIN>\n",
      tev_xml2_cel_banken_desc, tev_xml2_cel_banken_new, tev_xml2_cel_banken_free);
  if (b) owned_->banken.push_back(b);
  return b;
}

const mx_const *KeCheckEnv::constants(int year) {
  auto it = owned_->constants.find(year);
  if (it != owned_->constants.end()) return it->second;
  int missing = 0;
  mx_const *pc = mx_const_init(year, &missing, 0);
  // A null result is stored too, so a year without constants is looked up only once.
  owned_->constants[year] = pc;
  return pc;
}

// Loads the table at the first call. A failed load leaves the pointer null, so the next call tries
// again and reports the failure again.
const mx_misc_kk2_main *KeCheckEnv::kk2() {
  if (!owned_->kk2) {
    KeFixtureStack st;
    owned_->kk2 = mx_misc_kk2_main_load(reference_file("kk15.xml").c_str(), st);
    if (!owned_->kk2) ADD_FAILURE() << st.text();
  }
  return owned_->kk2;
}

const mx_misc_bv_main *KeCheckEnv::bv() {
  if (!owned_->bv) {
    KeFixtureStack st;
    owned_->bv = mx_misc_bv_main_load(reference_file("bv13.xml").c_str(), st);
    if (!owned_->bv) ADD_FAILURE() << st.text();
  }
  return owned_->bv;
}

const mx_misc_bg_main *KeCheckEnv::bg() {
  if (!owned_->bg) {
    KeFixtureStack st;
    owned_->bg = mx_misc_bg_main_load(reference_file("bg11.xml").c_str(), st);
    if (!owned_->bg) ADD_FAILURE() << st.text();
  }
  return owned_->bg;
}

std::vector<std::string> KeCheckResult::keys() const {
  std::vector<std::string> out;
  for (const KeCheckMsg &m : msgs) out.push_back(m.key(path));
  return out;
}

std::string keCheckPersonalPath(const l_xml2_el_personal *pp, int kind, int mo) {
  std::string path = "PERSONAL>PERSONAL#" + str(pp ? pp->pnr : nullptr);
  if (kind == 1 || kind == 2) {
    // Fits any int: four characters for ">NE#", at most eleven for the number, and the terminator.
    // Month 3 of kind 1 gives ">NE#03".
    char step[16];
    snprintf(step, sizeof step, ">%s#%02d", kind == 1 ? "NE" : "NA", mo);
    path += step;
  }
  return path;
}

KeCheckResult keCheckRun(const std::string &path,
                         const std::function<int(xml2_list **msgs, tev_el_estack *estack)> &fn) {
  KeCheckResult r;
  r.path = path;
  KeFixtureStack st;
  ke_xml_k *list = ke_xml_k_new();
  r.rc = fn(&list->msg_list, st);
  // The messages must be copied out before the list is freed below.
  r.msgs = keCheckMsgs(list);
  r.estack = st.text();
  ke_xml_k_free(list);
  return r;
}

KeCheckResult keCheckRunPersonal(KeCheckEnv &env, const KeCheckRow &row) {
  // A null firma or personal column counts as an empty element, whereas a null master or def_la
  // means that the check gets no such record.
  l_xml2_el_firma *pf = env.firma(str(row.firma));
  l_xml2_el_personal *pp = env.personal(str(row.personal));
  l_xml2_el_personal *pmain = row.master ? env.personal(row.master) : nullptr;
  ke_xml_def_la *def_la = row.def_la ? env.defLa(row.def_la) : nullptr;
  const mx_const *pc = env.constants(row.year);
  // The empty result has rc 0 and no messages, which would match an empty expected list; the test
  // still fails through the failure already recorded by read_doc.
  if (!pf || !pp) return {};
  const std::string path = keCheckPersonalPath(pp, row.kind, row.mo);
  const mx_misc_kk2_main *kk2 = env.kk2();
  const mx_misc_bv_main *bv = env.bv();
  const mx_misc_bg_main *bg = env.bg();
  // Capturing by reference works because keCheckRun calls the function before it returns.
  return keCheckRun(path, [&](xml2_list **msgs, tev_el_estack *estack) {
    return ke_xml_k_mx_personal3(msgs, row.flags, pf, pp, nullptr, pmain, nullptr, path.c_str(),
                                 row.kind, row.year, row.mo, kk2, bv, bg, nullptr, def_la, pc,
                                 estack);
  });
}

::testing::AssertionResult keCheckSame(const std::vector<std::string> &expected,
                                       const KeCheckResult &result) {
  // Sorting copies makes the order irrelevant but lets repetition count: one expected key does not
  // match two equal messages. The failure text lists the messages in their original order.
  std::vector<std::string> want = expected, got = result.keys();
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  if (want == got) return ::testing::AssertionSuccess();
  auto out = ::testing::AssertionFailure();
  out << "path " << result.path << ", result " << result.rc << "\n  expected:";
  for (const auto &k : want) out << "\n    " << k;
  out << "\n  got:";
  for (const KeCheckMsg &m : result.msgs) out << "\n    " << m.key(result.path) << "  | " << m.text;
  if (!result.estack.empty()) out << "\n  error stack: " << result.estack;
  return out;
}

std::string keCheckRender(const std::vector<KeCheckMsg> &msgs) {
  std::string out;
  for (const KeCheckMsg &m : msgs) {
    char code[16] = "";
    // Code "75" is rendered as "075"; an empty id stays empty and leaves two spaces in the line.
    if (!m.id.empty()) snprintf(code, sizeof code, "%03d", atoi(m.id.c_str()));
    out += m.type + " " + code + " " + m.locator + ": " + m.text + "\n";
  }
  return out;
}

::testing::AssertionResult keCheckGolden(const std::string &path, const std::string &text) {
  const char *update = getenv("KE_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file, and then nothing is compared.
  if (update && strcmp(update, "1") == 0) {
    if (!ke_write_file(path, text)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  const std::string want = ke_read_file(path);
  if (want == text) return ::testing::AssertionSuccess();
  // Name the first line that differs.
  size_t a = 0, b = 0;
  int line = 1;
  while (a < want.size() && b < text.size()) {
    size_t ea = want.find('\n', a), eb = text.find('\n', b);
    std::string la = want.substr(a, ea == std::string::npos ? std::string::npos : ea - a);
    std::string lb = text.substr(b, eb == std::string::npos ? std::string::npos : eb - b);
    if (la != lb)
      return ::testing::AssertionFailure() << path << " line " << line << "\n  golden: " << la
                                           << "\n  actual: " << lb;
    // One text has ended without a newline and its last line was equal, so only the length report
    // below can tell the difference.
    if (ea == std::string::npos || eb == std::string::npos) break;
    a = ea + 1;
    b = eb + 1;
    line++;
  }
  return ::testing::AssertionFailure() << path << ": length " << want.size() << " golden, "
                                       << text.size() << " actual (from line " << line << ")";
}
