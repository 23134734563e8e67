#pragma once
// Joins several PDF files into one: every page of every input, in the order
// the inputs were added and within an input in page order, becomes a page of
// the new file. Each page is written as soon as it is taken; the merger then
// writes its own catalog, document information, page tree, cross-reference
// section and trailer. The file appears only when it is complete.

#include <cstdint>

#include "pdfData_obj.h"

class pdfFile;
struct tev_el_estack;

class tevqPdfDoc {
 public:
  // One input file.
  struct PDFDoc_part {
    char *filename;    // owned
    int value;         // given with the input, kept
    pdfFile *pdf;      // the loaded input; owned
    int pagecount;     // set by exec()
    int *pagenumbers;  // object number of each page's new page object; owned
    PDFDoc_part *next;
  };

  tevqPdfDoc(const char *filename, tev_el_estack *estack);
  ~tevqPdfDoc();
  tevqPdfDoc(const tevqPdfDoc &) = delete;
  tevqPdfDoc &operator=(const tevqPdfDoc &) = delete;

  int addPDF(const char *path, int value);
  int exec();
  void reset(bool keep);
  PDFDoc_part *newPart();
  void freePDFDoc_part(PDFDoc_part *part, bool unlink);
  void setFileName(const char *filename);
  const char *fileName() const { return filename_; }

  uint32_t major = 1;
  uint32_t minor = 0;
  PDFDoc_part *parts = nullptr;
  PDFData_obj *objs = nullptr;  // objects written so far, without their pieces
  tev_el_estack *estack;        // not owned

 private:
  int writeMerged(FILE *fp);

  char *filename_ = nullptr;  // owned
};
