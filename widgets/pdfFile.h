#pragma once
// One loaded PDF file: its objects as text, the trailer's Root and Info, and
// the flattened page list, enough to take the file apart page by page.
// Classic cross-reference sections only; files that keep objects or their
// cross-reference in streams are refused.

#include <cstdint>
#include <string>
#include <vector>

#include "pdfData_obj.h"

struct tev_el_estack;

class pdfFile {
 public:
  explicit pdfFile(tev_el_estack *estack);
  ~pdfFile();
  pdfFile(const pdfFile &) = delete;
  pdfFile &operator=(const pdfFile &) = delete;

  // Frees texts and objects, or with keep only forgets them.
  void reset(bool keep);

  int loadPDF(const char *path);
  int loadPDF_objs(const char *buf, uint32_t len, uint32_t *pos);
  int loadPDF_tail(const char *buf, uint32_t len, uint32_t *pos);

  // The Count of the page-tree root, or -1.
  int countPages();
  // The objects of one page (counted from 0), renumbered from *next_nr, with a
  // new page object numbered *next_nr (not advanced) at the end; owned by the
  // caller (freePDFData_obj_list).
  PDFData_obj *getPageObj(int page, const char *parent, uint32_t *next_nr);
  PDFData_obj *getTOC_obj();
  int gen_PAGE_TOC();
  char *getDictVal(const PDFData_obj_data *piece, const char *key);
  // Writes the loaded file anew.
  int writePDF(const char *path);

  uint32_t major = 0;
  uint32_t minor = 0;
  char *root = nullptr;   // trailer's Root reference; owned
  char *info = nullptr;   // trailer's Info reference or null; owned
  char *pages = nullptr;  // references of all leaf pages in order; owned
  PDFData_obj *objs = nullptr;
  tev_el_estack *estack;  // not owned

 private:
  int readObjBody(const char *buf, uint32_t len, uint32_t *pos, PDFData_obj *obj);

  std::vector<std::string> page_refs_;  // the references of pages, split once
};
