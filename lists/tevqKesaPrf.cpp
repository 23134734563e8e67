/*
 * Compares the second entry of a file with the first entry kept in the "_e" folder, and shows one
 * difference at a time. The constructor builds the widgets and calls doit(), which picks the files
 * by mode and hands each to doPrf(). When doPrf() finds a difference, it leaves the corrected
 * first entry in the patch members; patchData_ being set is what noDifference() tests and what
 * stops the folder walk. patch() writes or removes that file, drops the pending state and runs
 * doit() again, until a pass finds nothing. prf() leaves without writing.
 */
#include "tevqKesaPrf.h"

#include <QFrame>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common_xml.h"
#include "keFmtDiffProt.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQTextBrowser.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_diff.h"
#include "tev_xml2_diff_prot.h"
#include "tev_xml2_wr.h"
#include "tevqKesaAccel.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

tevqKesaPrf::Remover g_prfRemover;  // for tests; empty: unlink()

// Returns nonzero on failure with errno set, which patch() reads right after the call; a
// replacement remover has to follow the same contract.
int prfRemove(const char *path) {
  return g_prfRemover ? g_prfRemover(path) : tev_unlink(path, nullptr);
}

// The two document types the check compares, described generically.
struct PrfDocType {
  // Table of the whole document, used to parse, diff, patch and write it.
  const tev_xml2_el_desc *doc;
  // Table of the record alone, used for the change protocol.
  const tev_xml2_el_desc *rec;
  void *(*create)(const char **, tev_el_estack *);
  void (*destroy)(void *);
  // Gives the address of the record slot, not its value, so a caller sees whatever parsing or
  // patching has put there since.
  void **(*record)(void *);
  // Address of the file header slot, through which doPrf() frees the old header and puts in a new
  // one.
  tev_xml2_cel_main **(*header)(void *);
};

const PrfDocType kPrfFirmaDoc = {
    ke_xml_firma_desc,
    l_xml2_el_firma_desc,
    ke_xml_firma_new,
    ke_xml_firma_free,
    [](void *d) { return reinterpret_cast<void **>(&static_cast<ke_xml_firma *>(d)->firma); },
    [](void *d) { return &static_cast<ke_xml_firma *>(d)->tev_xml2_main; },
};

const PrfDocType kPrfPersonalDoc = {
    ke_xml_personal_desc,
    l_xml2_el_personal_desc,
    ke_xml_personal_new,
    ke_xml_personal_free,
    [](void *d) {
      return reinterpret_cast<void **>(&static_cast<ke_xml_personal *>(d)->personal);
    },
    [](void *d) { return &static_cast<ke_xml_personal *>(d)->tev_xml2_main; },
};

// A document of one type, freed with it.
class PrfDoc {
 public:
  // Keeps a reference to the table, so the table must outlive the object; both tables are
  // constants of this file.
  explicit PrfDoc(const PrfDocType &t) : t_(t), d_(t.create(nullptr, nullptr)) {}
  ~PrfDoc() {
    if (d_) t_.destroy(d_);
  }
  PrfDoc(const PrfDoc &) = delete;
  PrfDoc &operator=(const PrfDoc &) = delete;
  void *get() const { return d_; }
  // Null when the document holds no record, as with a file that was not there to read. Not to be
  // called after release(), since the slot lies inside the document.
  void *record() const { return *t_.record(d_); }
  // Hands the document to the caller, who must then free it with the table's destroy; the
  // destructor finds null and leaves it alone.
  void *release() {
    void *d = d_;
    d_ = nullptr;
    return d;
  }

 private:
  const PrfDocType &t_;
  void *d_;
};

// The application's error stack, where the error box reads from.
tev_el_estack *prfStack() {
  // Falls back to the stack of wd_err_anchor() when there is no application instance.
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

bool prfFileExists(const std::string &path) {
  struct stat sb;
  return stat(path.c_str(), &sb) == 0;
}

// The kinds of period files the whole-period check compares.
bool prfKindChecked(int kind) {
  // SPOOL_FT_PERSONAL_BASE is not among these, so doFolder() never runs into the assertion on it
  // in doPrf().
  return kind == SPOOL_FT_PERSONAL || kind == SPOOL_FT_PERSONAL_NEU ||
         kind == SPOOL_FT_PERSONAL_NACH || kind == SPOOL_FT_PERSONAL_LSUM || kind == SPOOL_FT_FIRMA;
}

// The month is padded to two digits and the year is printed unshortened: month 3 and year 2024
// give "Personal (Neuberechnung 03/2024)". An unknown kind asserts, then yields an empty headline.
std::string prfHeadline(int kind, int mo, int year) {
  char buf[128];
  switch (kind) {
    case SPOOL_FT_FIRMA: return "Firma";
    case SPOOL_FT_PERSONAL: return "Personal";
    case SPOOL_FT_PERSONAL_NEU:
      snprintf(buf, sizeof buf, "Personal (Neuberechnung %02d/%02d)", mo, year);
      return buf;
    case SPOOL_FT_PERSONAL_NACH:
      snprintf(buf, sizeof buf, "Personal (Nachberechnung %02d/%02d)", mo, year);
      return buf;
    case SPOOL_FT_PERSONAL_LSUM:
      snprintf(buf, sizeof buf, "Personal (Lohnsummenübernahme %02d)", mo);
      return buf;
    default: break;
  }
  TEVQ_ASSERT(!"kind");
  return {};
}

const char *prfCaptionSuffix(int mode) {
  switch (mode) {
    case 0: return " Alles";
    case 1: return " Firma";
    case 2: return "";
    case 3: return " Neuberechnung";
    case 4: return " Nachberechnung";
    case 5: return " Lohnsummenübernahme";
    default: break;
  }
  return "";
}

}  // namespace

tevqKesaPrf::tevqKesaPrf(tevqKesaIf *kesa, int mode, unsigned char *result, int pnr, int mo,
                         int year, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "prf", true),
      result_(result),
      pnr_(pnr),
      mo_(mo),
      year_(year),
      mode_(mode) {
  TEVQ_ASSERT(mode >= 0 && mode <= 5);
  // Set before anything can fail, so the caller finds {1, 0, 0} even when the constructor returns
  // early.
  setResult(1, 0, 0);
  setFixedSize(500, 300);
  std::string caption = "t.e.v. KesaOnline - Prüfen";
  if (mode == 0 || mode == 1) {
    caption += prfCaptionSuffix(mode);
  } else {
    char buf[32];
    // Pads the number to four digits: mode 3 with number 42 ends the caption in " Personal 0042
    // Neuberechnung". A longer number is not cut, and 32 bytes hold any int here.
    snprintf(buf, sizeof buf, " Personal %04d", pnr);
    caption += buf;
    caption += prfCaptionSuffix(mode);
  }
  setWindowTitle(QString::fromLatin1(caption.c_str()));

  browser_ = new tevQTextBrowser(this);
  browser_->setGeometry(10, 10, 400, 230);

  pbPrf_ = new tevqKesaPushButton("&Prüfen", this);
  pbPrf_->setGeometry(420, 10, 70, 25);
  pbPrf_->setToolTip(QString::fromLatin1("zur Prüfung nocheinmal eingeben"));
  pbPrf_->setWhatsThis(QStringLiteral("prf:p"));
  connect(pbPrf_, &QPushButton::clicked, this, &tevqKesaPrf::prf);

  pbPatch_ = new tevqKesaPushButton("&Korrektur", this);
  pbPatch_->setGeometry(420, 45, 70, 25);
  pbPatch_->setToolTip(QString::fromLatin1("eingegeben Wert übernehmen"));
  pbPatch_->setWhatsThis(QStringLiteral("prf:k"));
  connect(pbPatch_, &QPushButton::clicked, this, &tevqKesaPrf::patch);

  auto *line = new tevQFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setGeometry(2, 250, 496, 4);

  pbCancel_ = new tevqKesaPushButton("&Abbrechen", this);
  pbCancel_->setGeometry(420, 265, 70, 25);
  pbCancel_->setAccel(Qt::Key_F12);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaPrf::reject);

  accel_ = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
  // The ids 1 to 3 are the cases of hdlAccel(); change both together.
  accel_->insert(Qt::Key_P, 1);
  accel_->insert(Qt::Key_K, 2);
  accel_->insert(Qt::Key_A, 3);

  // Has to come after the widgets exist, because doit() switches the buttons and doPrf() fills the
  // browser. On failure valid_ stays false.
  if (doit() != 0) {
    tevq_err("%s: doit() fails", TEV_LOC);
    return;
  }
  // Only byte 1 is touched, so a check that finds nothing at once ends as {1, 1, 0}.
  if (result_) result_[1] = noDifference() ? 1 : 0;
  valid_ = true;
}

tevqKesaPrf::~tevqKesaPrf() { releasePending(); }

void tevqKesaPrf::setResult(unsigned char b0, unsigned char b1, unsigned char b2) {
  if (!result_) return;
  result_[0] = b0;
  result_[1] = b1;
  result_[2] = b2;
}

// Frees the pending document with the function stored beside it and resets all four members
// together, since noDifference() goes by patchData_ alone. Harmless when nothing is pending.
void tevqKesaPrf::releasePending() {
  if (patchData_) patchFree_(patchData_);
  patchData_ = nullptr;
  patchDesc_ = nullptr;
  patchFree_ = nullptr;
  patchFname_.clear();
}

int tevqKesaPrf::doit() {
  int rc = 0;
  switch (mode_) {
    case 0:
      if ((rc = doComplete()) != 0) tevq_err("%s: doComplete() fails", TEV_LOC);
      break;
    case 1:
      if ((rc = doFirma()) != 0) tevq_err("%s: doFirma() fails", TEV_LOC);
      break;
    default:
      if ((rc = doPnr(mode_, pnr_, mo_, year_)) != 0) tevq_err("%s: doPnr() fails", TEV_LOC);
      break;
  }
  if (rc != 0) return 1;
  // Both buttons act on a pending difference; patch() asserts that there is one.
  pbPrf_->setEnabled(!noDifference());
  pbPatch_->setEnabled(!noDifference());
  return 0;
}

int tevqKesaPrf::doFolder(const std::string &dir, const std::string *skipIn) {
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, prfStack()) != 0) {
    tevq_err("%s: listFiles(%s) fails", TEV_LOC, dir.c_str());
    return 1;
  }
  for (const std::string &name : names) {
    int pnr = 0, mo = 0, year = 0, kind = SPOOL_FT_OTHER;
    tevqKesaSpool::parseFileName(name.c_str(), &pnr, &mo, &year, &kind);
    if (!prfKindChecked(kind)) continue;
    // A name found in both folders was already compared in the first pass.
    if (skipIn && prfFileExists(*skipIn + "/" + name)) continue;
    if (doPrf(name.c_str(), kind, mo, year) != 0) {
      tevq_err("%s: doPrf() fails", TEV_LOC);
      return 1;
    }
    if (!noDifference()) break;
  }
  return 0;
}

// Two passes are needed because the first lists only the second entry's folder. A file that exists
// only in "_e" turns up in the second pass, where it is compared with an empty document.
int tevqKesaPrf::doComplete() {
  const std::string dir = kesa->currentZrDir();
  if (doFolder(dir, nullptr) != 0) return 1;
  // Files of the first entry that the second entry lacks.
  if (noDifference() && doFolder(dir + "_e", &dir) != 0) return 1;
  return 0;
}

int tevqKesaPrf::doFirma() {
  const char *name = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, nullptr);
  if (doPrf(name, SPOOL_FT_FIRMA, 0, 0) != 0) {
    tevq_err("%s: doFirma() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevqKesaPrf::doPnr(int mode, int pnr, int mo, int year) {
  int kind = SPOOL_FT_PERSONAL;
  switch (mode) {
    case 2: kind = SPOOL_FT_PERSONAL; break;
    case 3: kind = SPOOL_FT_PERSONAL_NEU; break;
    case 4: kind = SPOOL_FT_PERSONAL_NACH; break;
    case 5: kind = SPOOL_FT_PERSONAL_LSUM; break;
    default: TEVQ_ASSERT(!"mode");
  }
  const std::string name = tevqKesaSpool::fileName(kind, pnr, mo, year, nullptr);
  if (doPrf(name.c_str(), kind, mo, year) != 0) {
    tevq_err("%s: doPrf() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Returns 0 both for equal files and for a difference found; the caller tells them apart with
// noDifference(). On every early return the PrfDoc objects free what was read.
int tevqKesaPrf::doPrf(const char *name, int kind, int mo, int year) {
  TEVQ_ASSERT(kind != SPOOL_FT_PERSONAL_BASE);
  tev_el_estack *st = prfStack();
  const bool firma = kind == SPOOL_FT_FIRMA;
  const PrfDocType &t = firma ? kPrfFirmaDoc : kPrfPersonalDoc;
  const std::string dir = kesa->currentZrDir();
  const std::string entryPath = dir + "/" + name, firstPath = dir + "_e/" + name;

  PrfDoc entry(t), first(t), diff(t);
  std::string type;          // document type of the file(s) read
  std::string netto[2];      // PF_FL_NETTOMETHODE of the entry and of the first entry
  bool hasRecord[2] = {false, false};
  struct {
    PrfDoc *doc;
    const std::string *path;
  } sides[2] = {{&entry, &entryPath}, {&first, &firstPath}};
  for (int i = 0; i < 2; ++i) {
    // A missing file is no error: its document stays as created and takes part in the comparison
    // without a record.
    if (!prfFileExists(*sides[i].path)) continue;
    void *d = sides[i].doc->get();
    if (commonParseXML(sides[i].path->c_str(), d, t.doc, kesa->currentFkn(), st) != 0) {
      tevq_err("%s: commonParseXML() fails", TEV_LOC);
      return 1;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(sides[i].path->c_str());
    tev_xml2_cel_main **h = t.header(d);
    if (*h) {
      // The first entry's type wins, and the second entry's serves only when the first has none.
      // The header is then freed, so header differences do not count.
      if ((*h)->type && (type.empty() || i == 1)) type = (*h)->type;
      tev_xml2_cel_main_free(*h);
      *h = nullptr;
    }
    hasRecord[i] = sides[i].doc->record() != nullptr;
    if (firma || !hasRecord[i]) continue;
    // The garnishment method is not part of the comparison; each side's own
    // value is kept for the file written back.
    auto *p = static_cast<l_xml2_el_personal *>(sides[i].doc->record());
    netto[i] = p->pf_fl_nettomethode ? p->pf_fl_nettomethode : "";
    tev_free(p->pf_fl_nettomethode);
    p->pf_fl_nettomethode = nullptr;
    // Both sides are sorted before the diff. The corrected first entry is therefore written back
    // with its lists in sorted order and SEQNR renumbered.
    if (orderLists(p, st) != 0) {
      tevq_err("%s: orderLists() fails", TEV_LOC);
      return 1;
    }
  }

  int changed = 0;
  // The diff leads from the first entry to the second, so applying it to the first below yields
  // the second entry's values.
  if (tev_xml2_diff2(diff.get(), &changed, first.get(), entry.get(), t.doc, "*",
                     TEV_XML2_DIFF_FL_FIRST, st) != 0) {
    tevq_err("%s: tev_xml2_diff2() fails", TEV_LOC);
    return 1;
  }
  if (!changed) return 0;

  const std::string headline = prfHeadline(kind, mo, year);
  struct tev_xml2_diff_prot *prot = tev_xml2_diff_prot(nullptr, diff.record(), first.record(),
                                                headline.c_str(), t.rec, 7, -1, st);
  if (!prot) {
    tevq_err("%s: tev_xml2_diff_prot() fails", TEV_LOC);
    return 1;
  }
  browser_->setHtml(QString::fromLatin1(keFmtDiffProtSimple(prot).c_str()));
  tev_xml2_diff_prot_free(prot);

  if (tev_xml2_patch(first.get(), diff.get(), t.doc, "*", 0, st) != 0) {
    tevq_err("%s: tev_xml2_patch() fails", TEV_LOC);
    return 1;
  }
  // The corrected first entry keeps its own garnishment method (the entry's
  // when the first entry had no such record) and gets a fresh file header.
  if (!firma && first.record()) {
    // Goes by whether the first entry had a record, not by whether its method was set: a record
    // with the method unset keeps it unset, even if the second entry has one.
    const std::string &keep = hasRecord[1] ? netto[1] : netto[0];
    auto *p = static_cast<l_xml2_el_personal *>(first.record());
    ke_xml_set_text(&p->pf_fl_nettomethode, keep.empty() ? nullptr : keep.c_str());
  }
  *t.header(first.get()) = commonNewHeader(type.empty() ? nullptr : type.c_str());

  releasePending();
  // Ownership moves to the dialog; entry and diff are freed on return. The file name is that of
  // the first entry, so the second entry's file is never written.
  patchData_ = first.release();
  patchDesc_ = t.doc;
  patchFree_ = t.destroy;
  patchFname_ = firstPath;
  return 0;
}

void tevqKesaPrf::setRemover(Remover remover) { g_prfRemover = std::move(remover); }

void tevqKesaPrf::patch() {
  TEVQ_ASSERT(patchData_);
  TEVQ_ASSERT(!patchFname_.empty());
  tev_el_estack *st = prfStack();
  const char *path = patchFname_.c_str();
  // A record is written back; a first entry with nothing left goes.
  void *record = patchDesc_ == ke_xml_firma_desc
                     ? static_cast<void *>(static_cast<ke_xml_firma *>(patchData_)->firma)
                     : static_cast<void *>(static_cast<ke_xml_personal *>(patchData_)->personal);
  // A file missing from the second entry leaves the corrected first entry without a record, which
  // leads to the removal below. A file already gone (ENOENT) counts as removed.
  if (record && tev_xml2_wr_has_data(patchData_, patchDesc_, 0)) {
    // On failure the correction stays pending and the dialog open, so the button can be pressed
    // again.
    if (commonWriteXML(path, patchData_, patchDesc_, kesa->currentFkn(), 0, st) != 0) {
      tevq_err("%s: commonWriteXML() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      return;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileSaved(path);
  } else if (prfRemove(path) != 0 && errno != ENOENT) {
    // A file that cannot go (EPERM, EACCES alike) keeps the correction
    // pending: it is said, logged, and the dialog stays as it is.
    const std::string why = tev_err_errno_text("tev_unlink()");
    tevq_err("%s: %s; %s", TEV_LOC, path, why.c_str());
    if (tevqKesaLog *log = kesa->log()) log->error("%s: %s; %s", TEV_LOC, path, why.c_str());
    tevq_internalError(TEV_LOC);
    return;
  }
  // path and record point into the state dropped here and must not be used after it.
  releasePending();
  // Starts over from the first file instead of resuming. If another difference turns up, the
  // browser shows it and the result bytes stay as they were.
  if (doit() != 0) {
    tevq_err("%s: doit() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (noDifference()) {
    setResult(0, 1, 0);
    accept();
  }
}

// The pending correction is not written; the destructor frees it.
void tevqKesaPrf::prf() {
  setResult(0, 0, 1);
  accept();
}

void tevqKesaPrf::hdlAccel(int id) {
  // With nothing pending all three keys are ignored, the one for cancelling included.
  if (noDifference()) return;
  switch (id) {
    case 1: pbPrf_->fire(); break;
    case 2: pbPatch_->fire(); break;
    case 3: pbCancel_->fire(); break;
    default: TEVQ_ASSERT(!"id");
  }
}
