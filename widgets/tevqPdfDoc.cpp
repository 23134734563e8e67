/*
 * Merges the added inputs in one forward pass: addPDF loads each file and appends it to the parts
 * list, exec opens the output, and writeMerged writes the pages first and the structure that binds
 * them last. Object numbers and byte offsets gathered on the way feed the page tree and the
 * cross-reference table. Inputs must therefore be added before exec runs, and they stay loaded
 * until reset or the destructor. Failures in addPDF and exec push a message on estack and return
 * -1.
 */
#include "tevqPdfDoc.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "pdfFile.h"
#include "pdfOutFile.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_version.h"

namespace {

// Handed to getPageObj for each page and named in the catalog, so it must match the number 3 under
// which writeMerged writes the page tree.
constexpr const char *kPagesRef = "3 0 R";

std::string file_id_tevqPdfDoc() {
  static const char hex[] = "0123456789ABCDEF";
  srand(static_cast<unsigned>(time(nullptr)));
  std::string id;
  for (int i = 0; i < 32; i++) id += hex[rand() % 16];
  return id;
}

}  // namespace

tevqPdfDoc::tevqPdfDoc(const char *filename, tev_el_estack *es)
    : estack(es), filename_(tev_strdup(filename)) {}

tevqPdfDoc::~tevqPdfDoc() {
  reset(false);
  free(filename_);
}

void tevqPdfDoc::setFileName(const char *filename) {
  free(filename_);
  filename_ = tev_strdup(filename);
}

tevqPdfDoc::PDFDoc_part *tevqPdfDoc::newPart() {
  auto *p = static_cast<PDFDoc_part *>(tev_calloc(1, sizeof(PDFDoc_part)));
  // Walking the address of each next pointer treats an empty list like a filled one; appending at
  // the tail keeps the order that becomes the page order.
  PDFDoc_part **tail = &parts;
  while (*tail) tail = &(*tail)->next;
  *tail = p;
  return p;
}

// reset passes unlink as false because it discards the whole list; a part freed on its own needs
// true, or its predecessor would still point to it.
void tevqPdfDoc::freePDFDoc_part(PDFDoc_part *part, bool unlink) {
  if (!part) return;
  if (unlink) {
    PDFDoc_part **p = &parts;
    while (*p && *p != part) p = &(*p)->next;
    if (*p) {
      *p = part->next;
    } else {
      fprintf(stderr, "%s: Could not remove doc_part from list - Cause it was not in list\n",
              TEV_LOC);
    }
  }
  free(part->filename);
  delete part->pdf;
  free(part->pagenumbers);
  free(part);
}

// With keep set, the lists are let go without being freed, so their pointers must be held
// elsewhere beforehand.
void tevqPdfDoc::reset(bool keep) {
  if (!keep) {
    PDFDoc_part *p = parts;
    while (p) {
      PDFDoc_part *n = p->next;
      freePDFDoc_part(p, false);
      p = n;
    }
    freePDFData_obj_list(objs);
  }
  parts = nullptr;
  objs = nullptr;
  major = 1;
  minor = 0;
}

int tevqPdfDoc::addPDF(const char *path, int value) {
  TEV_ASSERT(path);
  PDFDoc_part *part = newPart();
  part->filename = tev_strdup(path);
  part->value = value;
  part->pdf = new pdfFile(estack);
  if (part->pdf->loadPDF(path) != 0) {
    tev_err_push(estack, -1, "%s: error while adding pdf '%s'", TEV_LOC, path);
    return -1;
  }
  // The output takes the highest version among the inputs, comparing major first: after 1.4 and
  // 1.7 it is 1.7, and a 2.0 input then raises it to 2.0.
  if (part->pdf->major > major || (part->pdf->major == major && part->pdf->minor > minor)) {
    major = part->pdf->major;
    minor = part->pdf->minor;
  }
  return 0;
}

int tevqPdfDoc::exec() {
  TEV_ASSERT(filename_);
  pdfOutFile out;
  FILE *fp = out.open(filename_);
  if (!fp) {
    tev_err_push(estack, -1, "%s: error could not open pdf '%s' for writing: %s", TEV_LOC,
                 filename_, strerror(errno));
    return -1;
  }
  if (writeMerged(fp) != 0) return -1;  // out removes the unfinished file
  if (out.commit(estack) != 0) {
    tev_err_push(estack, -1, "%s: error while writing pdf '%s'", TEV_LOC, filename_);
    return -1;
  }
  return 0;
}

int tevqPdfDoc::writeMerged(FILE *fp) {
  time_t now = time(nullptr);
  // Objects of an earlier run carry offsets into that run's output and must not reach this
  // cross-reference table.
  freePDFData_obj_list(objs);
  objs = nullptr;
  PDFData_obj **kept_tail = &objs;

  fprintf(fp, "%%PDF-%u.%u\n", major, minor);
  // Four bytes above 127 in a comment tell transfer programs that the file is binary.
  fprintf(fp, "%%\xe4\xf6\xfc\xdf\n");

  // Numbers 1 to 3 are reserved for the catalog, the document information and the page tree, which
  // are written after the pages.
  uint32_t next_nr = 4;
  int total = 0;
  for (PDFDoc_part *part = parts; part; part = part->next) {
    if (!part->pdf) {
      tev_err_push(estack, -1, "%s: pdf '%s' is not loaded", TEV_LOC,
                   part->filename ? part->filename : "");
      return -1;
    }
    part->pagecount = part->pdf->countPages();
    if (part->pagecount < 0) {
      tev_err_push(estack, -1, "%s: error while counting pages", TEV_LOC);
      return -1;
    }
    free(part->pagenumbers);
    // At least one element is allocated, so an input without pages does not ask for zero bytes.
    part->pagenumbers =
        static_cast<int *>(tev_calloc(part->pagecount ? part->pagecount : 1, sizeof(int)));
    for (int i = 0; i < part->pagecount; i++) {
      PDFData_obj *page = part->pdf->getPageObj(i, kPagesRef, &next_nr);
      if (!page) {
        tev_err_push(estack, -1, "%s: error while getting page ('%i' of '%s')'s objs", TEV_LOC,
                     i + 1, part->filename);
        return -1;
      }
      // getPageObj leaves next_nr at the page object's own number. If it goes from 4 to 9, the
      // page is object 9 and the next page starts from 10.
      part->pagenumbers[i] = static_cast<int>(next_nr);
      next_nr++;
      int rc = writePDFData_obj(fp, page, estack);
      // Only the pieces are dropped; number, generation and offset are still needed below. The
      // page joins objs before rc is checked, so it is freed later even when writing failed.
      stripPDFData_obj_list(page);
      *kept_tail = page;
      while (*kept_tail) kept_tail = &(*kept_tail)->next;
      if (rc != 0) {
        tev_err_push(estack, -1, "%s: error while writing objs", TEV_LOC);
        return -1;
      }
    }
    total += part->pagecount;
  }

  char stamp[32];
  struct tm lt;
  localtime_r(&now, &lt);
  strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &lt);

  // Indexed by object number; slot 0 stays unused.
  long fixed[4] = {0, 0, 0, 0};
  fixed[1] = ftell(fp);
  fprintf(fp, "%u %u obj\n", 1u, 0u);
  fprintf(fp, "<</Type/Catalog\n/Pages %s\n/PageMode/UseNone\n>>\nendobj\n", kPagesRef);
  fixed[2] = ftell(fp);
  fprintf(fp, "%u %u obj\n", 2u, 0u);
  fprintf(fp, "<</Producer (t.e.v. Kontorix GmbH - libpdf (%s))\n", ke_build_id());
  fprintf(fp, "/CreationDate (D:%s)\n/ModDate (D:%s)\n>>\nendobj\n", stamp, stamp);
  fixed[3] = ftell(fp);
  fprintf(fp, "%u %u obj\n", 3u, 0u);
  fprintf(fp, "<</Type/Pages\n/Count %d\n/Kids [", total);
  for (PDFDoc_part *part = parts; part; part = part->next)
    for (int i = 0; i < part->pagecount; i++) fprintf(fp, " %lu %u R",
                                                      static_cast<unsigned long>(part->pagenumbers[i]), 0u);
  fprintf(fp, "]\n>>\nendobj\n");

  // Cross-reference section: one entry for every number up to the highest.
  std::vector<const PDFData_obj *> by_nr(next_nr, nullptr);
  for (const PDFData_obj *o = objs; o; o = o->next)
    if (o->nr < next_nr && !by_nr[o->nr]) by_nr[o->nr] = o;
  long xref = ftell(fp);
  fprintf(fp, "xref\n0 %lu\n", static_cast<unsigned long>(next_nr));
  // Each entry must be exactly 20 bytes long, including the space before the newline, because
  // readers compute its position from the object number.
  fprintf(fp, "%010lu %05u %c \n", 0ul, 65535u, 'f');
  for (int i = 1; i <= 3; i++)
    fprintf(fp, "%010lu %05u %c \n", static_cast<unsigned long>(fixed[i]), 0u, 'n');
  for (uint32_t nr = 4; nr < next_nr; nr++) {
    if (by_nr[nr]) {
      fprintf(fp, "%010lu %05u %c \n", static_cast<unsigned long>(by_nr[nr]->offset),
              by_nr[nr]->gen, 'n');
    } else {
      // A number no written object uses still needs an entry, or the later ones would shift.
      fprintf(fp, "%010lu %05u %c \n", 0ul, 0u, 'f');
    }
  }
  std::string id = file_id_tevqPdfDoc();
  // Size is the highest number plus one: with a last page object 9, next_nr is 10 and the table
  // holds 0 to 9.
  fprintf(fp, "trailer\n<</Size %lu\n/Root %s\n/Info %s\n/ID[<%s><%s>]\n>>\nstartxref\n%lu\n",
          static_cast<unsigned long>(next_nr), "1 0 R", "2 0 R", id.c_str(), id.c_str(),
          static_cast<unsigned long>(xref));
  fprintf(fp, "%%%%EOF");
  // The stream's error flag stays set, so this one test also covers the earlier fprintf calls.
  if (ferror(fp) || xref < 0) {
    tev_err_push(estack, -1, "%s: error while writing pdf '%s'", TEV_LOC, filename_);
    return -1;
  }
  return 0;
}
