#pragma once
// The PDF object layer of the merger: a file's objects kept as text, each a
// list of pieces (raw text, dictionary, stream), with lookup, copy, reference
// resolution, renumbering and writing, and the text helpers that find
// dictionary values and array elements.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct tev_el_estack;

enum {
  PDFDATA_OBJ_DATA_TYPE_NONE = 0,    // only while a piece is being read
  PDFDATA_OBJ_DATA_TYPE_RAW = 1,     // a number, a reference, an array ...
  PDFDATA_OBJ_DATA_TYPE_STREAM = 2,  // the bytes between "stream" and "endstream"
  PDFDATA_OBJ_DATA_TYPE_DICT = 3,    // the text between a dictionary's outer "<<" and ">>"
};

// One piece of an object's content.
struct PDFData_obj_data {
  char *data;      // heap bytes, zero-terminated; owned
  uint32_t size;   // bytes without the terminating zero
  int type;        // PDFDATA_OBJ_DATA_TYPE_*
  PDFData_obj_data *next;
};

// One PDF object, element of a singly linked list.
struct PDFData_obj {
  uint32_t nr;
  uint32_t gen;
  PDFData_obj_data *data;  // pieces in file order; owned
  uint32_t offset;         // where the object was last written
  PDFData_obj *next;
};

// Creates an object without pieces; with a list it is appended there, after an
// object of the same number and generation has been removed.
PDFData_obj *newPDFData_obj(PDFData_obj **list, uint32_t nr, uint32_t gen);
// Appends an empty piece (type NONE, no data).
PDFData_obj_data *newPDFData_obj_data(PDFData_obj *obj);
// Sets a piece's bytes to a copy of data.
void setPDFData_obj_data(PDFData_obj_data *piece, int type, const char *data, uint32_t size);
// Unlink (when a list or object is given) and free with all pieces.
void freePDFData_obj(PDFData_obj *obj, PDFData_obj **list);
void freePDFData_obj_data(PDFData_obj_data *piece, PDFData_obj *obj);
// Frees a whole list.
void freePDFData_obj_list(PDFData_obj *list);
// Frees the pieces of every object of the list, keeping the bare objects.
void stripPDFData_obj_list(PDFData_obj *list);

PDFData_obj *findPDFData_obj(PDFData_obj *list, uint32_t nr, uint32_t gen);
// The object a reference "N G R" names; trailing white space of ref is removed
// in place. Null with a line on the stack for a malformed reference, null
// without one when the object is not in the list.
PDFData_obj *getPDFData_obj(PDFData_obj *list, char *ref, tev_el_estack *estack);
PDFData_obj *copyPDFData_obj(const PDFData_obj *obj, PDFData_obj **target);
// The object and everything it references, transitively, as a new list.
PDFData_obj *resolvePDFData_obj(const PDFData_obj *obj, PDFData_obj *all, tev_el_estack *estack);
// Consecutive new numbers from *next_nr (advanced), generation 0, references
// among the objects rewritten; stream bytes are left alone.
int renumberPDFData_obj(PDFData_obj *list, uint32_t *next_nr, tev_el_estack *estack);
// Writes the objects, recording each one's offset.
int writePDFData_obj(FILE *fp, PDFData_obj *list, tev_el_estack *estack);

// The next line of buf from *pos into line (at most size - 1 characters, CR
// stored as LF, the run of line ends after the line consumed too); the count
// of characters stored, 0 at the end.
int readPDFLine(const char *buf, uint32_t len, char *line, uint32_t size, uint32_t *pos);
// Offset of the first occurrence of pattern in bytes, or len when none.
uint32_t findPDFString(const char *bytes, uint32_t len, const char *pattern);
// The value of /key at the top level of a dictionary's text (heap, free()), or
// null. A dictionary value comes with its opening "<<" and without the closing
// ">>", an array with its brackets, any other value trimmed; a name as value is
// empty.
char *getDictVal(const char *dict, uint32_t len, const char *key);
int countArrayVal(const char *array, uint32_t len);
// Elements first .. first + count - 1 joined by single blanks (heap, free()).
char *getArrayVal(const char *array, uint32_t len, uint32_t first, uint32_t count,
                  tev_el_estack *estack);
// All elements of an array text at once, as countArrayVal and getArrayVal
// see them one by one.
std::vector<std::string> getArrayVals(const char *array, uint32_t len);
// Elements joined three by three ("N G R" each); false when the count is not
// a multiple of three.
bool getArrayRefs(const char *array, uint32_t len, std::vector<std::string> *refs);
// Position of the ">>" that closes the dictionary whose "<<" is at start, or
// len when it is not closed. Strings and nested dictionaries are skipped.
uint32_t matchPDFDict(const char *text, uint32_t len, uint32_t start);
