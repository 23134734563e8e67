/*
 * Builds small PDF objects in memory and checks the functions that read lines, look up dictionary
 * and array values, renumber, resolve and write them. addObj hangs an object with one typed piece
 * of data on a linked list, and piece reads such data back as text. Failures show in the return
 * value and in messages collected on the error stack that Stack owns. Looked-up strings belong to
 * the caller and are released by take, while a list is released as a whole at the end of its test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "pdfData_obj.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

struct Stack {
  tev_el_estack *s = tev_err_new();
  ~Stack() { tev_err_free(s); }
  // The joined text is a buffer of its own that goes back through tev_free. A null result becomes
  // an empty string, so a test can search it without a check.
  std::string text() const {
    char *t = tev_err_join(s, "\n");
    std::string r = t ? t : "";
    tev_free(t);
    return r;
  }
};

// Copies the string and frees the original, so p must not be used afterwards. Null turns into
// "<null>", which keeps a missing key apart from a key with an empty value.
std::string take(char *p) {
  std::string r = p ? p : "<null>";
  free(p);
  return r;
}

std::string dictVal(const std::string &dict, const char *key) {
  return take(getDictVal(dict.data(), dict.size(), key));
}

// The list owns the returned object. A further object with the same number replaces the earlier
// one, so a pointer to that one must not be used any more.
PDFData_obj *addObj(PDFData_obj **list, uint32_t nr, int type, const std::string &text) {
  PDFData_obj *o = newPDFData_obj(list, nr, 0);
  setPDFData_obj_data(newPDFData_obj_data(o), type, text.data(), text.size());
  return o;
}

// Walks i pieces along the object's chain. There is no check for the end, so the object must have
// more than i pieces.
std::string piece(const PDFData_obj *o, int i = 0) {
  const PDFData_obj_data *d = o->data;
  while (i-- > 0) d = d->next;
  return std::string(d->data, d->size);
}

// Each CR becomes a line feed of its own, so CR LF gives two, and a whole run of line ends goes
// with its line. The size includes the terminating zero: with 4, "abcdef" stops after "abc" at
// position 3, and "ab\r\n" leaves its last byte for the next call.
TEST(PdfObjects, ReadLineTurnsLineEndsIntoLineFeeds) {
  struct Case {
    std::string buf;
    uint32_t size;
    std::string line;
    uint32_t pos;
  } cases[] = {
      {"abc\ndef", 256, "abc\n", 4},
      {"abc\r\ndef", 256, "abc\n\n", 5},
      {"abc\rdef", 256, "abc\n", 4},
      {"abc\n\r\n\ndef", 256, "abc\n\n\n\n", 7},
      {"abcdef", 4, "abc", 3},
      {"ab\r\n", 4, "ab\n", 3},
      {"last", 256, "last", 4},
      {"", 256, "", 0},
  };
  for (const auto &c : cases) {
    char line[256];
    uint32_t pos = 0;
    int n = readPDFLine(c.buf.data(), c.buf.size(), line, c.size, &pos);
    EXPECT_EQ(std::string(line), c.line) << c.buf;
    EXPECT_EQ(n, static_cast<int>(c.line.size())) << c.buf;
    EXPECT_EQ(pos, c.pos) << c.buf;
  }
}

TEST(PdfObjects, DictValues) {
  std::string d = "/Type/Pages\n/Count 3\n/Kids [4 0 R 5 0 R 6 0 R]\n";
  EXPECT_EQ(dictVal(d, "Count"), "3");
  EXPECT_EQ(dictVal(d, "Kids"), "[4 0 R 5 0 R 6 0 R]");
  EXPECT_EQ(dictVal(d, "Type"), "");  // a name as value
  EXPECT_EQ(dictVal(d, "Parent"), "<null>");
  // The beginning of a key is not a match: Coun must not find Count.
  EXPECT_EQ(dictVal(d, "Coun"), "<null>");

  std::string page =
      " /Type /Page /Resources << /Font << /F1 7 0 R >> /ProcSet [/PDF] >> "
      "/Contents 8 0 R/MediaBox[0 0 612 792]/Annots (a << b) ";
  // A dictionary as value comes back with its opening << but without its own closing >>. The inner
  // >> of Font stays.
  EXPECT_EQ(dictVal(page, "Resources"), "<< /Font << /F1 7 0 R >> /ProcSet [/PDF] ");
  EXPECT_EQ(dictVal(page, "Contents"), "8 0 R");
  EXPECT_EQ(dictVal(page, "MediaBox"), "[0 0 612 792]");
  EXPECT_EQ(dictVal(page, "F1"), "<null>");  // keys of nested dictionaries are not ours
  EXPECT_EQ(dictVal("/Root 1 0 R/Info 2 0 R", "Root"), "1 0 R");
  // The >> inside the array closes no dictionary, so Root behind it is still found.
  EXPECT_EQ(dictVal("/ID [<ab>>] /Root 1 0 R", "Root"), "1 0 R");
  EXPECT_EQ(dictVal("/Resources << /Font 3 0 R", "Resources"), "<null>");  // not closed
  // Deep nesting does not exhaust the stack.
  std::string deep = "/A " + std::string(200000, '[') + std::string(200000, ']') + " /B 1";
  EXPECT_EQ(dictVal(deep, "B"), "1");
}

TEST(PdfObjects, ArrayElements) {
  std::string a = "[4 0 R]";
  // Elements are counted as single words, not as references: "4 0 R" makes 3.
  EXPECT_EQ(countArrayVal(a.data(), a.size()), 3);
  std::string b = "[ 4 0 R 15 0 R ]";
  EXPECT_EQ(countArrayVal(b.data(), b.size()), 6);
  Stack st;
  // The arguments are the first element and how many to take, so 3 and 3 give the second
  // reference. In an array of three the same call needs 3 + 3 = 6 elements and fails.
  EXPECT_EQ(take(getArrayVal(b.data(), b.size(), 3, 3, st.s)), "15 0 R");
  EXPECT_EQ(take(getArrayVal(b.data(), b.size(), 0, 3, st.s)), "4 0 R");
  EXPECT_EQ(st.s->count, 0);
  EXPECT_EQ(take(getArrayVal(a.data(), a.size(), 3, 3, st.s)), "<null>");
  EXPECT_NE(st.text().find(": not enough elements in array('[4 0 R]') -> 6 needed to get (3..3)"),
            std::string::npos)
      << st.text();
}

// Numbers are given in list order, 5 to 12 and 15 to 13, and every reference follows. The 5 at the
// end of 15 or 105 must not be taken for object 5, and 105 and 150 stay because the list has no
// such objects.
TEST(PdfObjects, RenumberKeepsReferencesApart) {
  PDFData_obj *list = nullptr;
  PDFData_obj *o5 = addObj(&list, 5, PDFDATA_OBJ_DATA_TYPE_DICT, "/A 15 0 R /B 5 0 R /C 105 0 R");
  PDFData_obj *o15 = addObj(&list, 15, PDFDATA_OBJ_DATA_TYPE_RAW, "[5 0 R 15 0 R 150 0 R]\n");
  setPDFData_obj_data(newPDFData_obj_data(o15), PDFDATA_OBJ_DATA_TYPE_STREAM, "5 0 R 15 0 R", 12);
  uint32_t next = 12;
  Stack st;
  ASSERT_EQ(renumberPDFData_obj(list, &next, st.s), 0);
  EXPECT_EQ(next, 14u);
  EXPECT_EQ(o5->nr, 12u);
  EXPECT_EQ(o15->nr, 13u);
  EXPECT_EQ(piece(o5), "/A 13 0 R /B 12 0 R /C 105 0 R");
  EXPECT_EQ(piece(o15), "[12 0 R 13 0 R 150 0 R]\n");
  EXPECT_EQ(piece(o15, 1), "5 0 R 15 0 R");  // stream bytes stay

  newPDFData_obj_data(o5);  // a piece still being read
  // A new piece has no type until its data is set, and renumbering refuses a list that holds one.
  EXPECT_EQ(renumberPDFData_obj(list, &next, st.s), -1);
  EXPECT_NE(st.text().find("PDFDATA_OBJ_DATA_TYPE_NONE should not occur here"), std::string::npos);
  freePDFData_obj_list(list);
}

TEST(PdfObjects, ListLookupCopyAndResolve) {
  PDFData_obj *all = nullptr;
  addObj(&all, 1, PDFDATA_OBJ_DATA_TYPE_DICT, "/Next 2 0 R /Self 1 0 R");
  addObj(&all, 2, PDFDATA_OBJ_DATA_TYPE_RAW, "[3 0 R 1 0 R]");
  addObj(&all, 3, PDFDATA_OBJ_DATA_TYPE_DICT, "/Length 4");
  addObj(&all, 9, PDFDATA_OBJ_DATA_TYPE_DICT, "/Missing 77 0 R");
  // Same number and generation: the old object is replaced.
  addObj(&all, 3, PDFDATA_OBJ_DATA_TYPE_DICT, "/Length 5");
  Stack st;
  // The reference has to be a writable array, because the lookup cuts trailing white space off in
  // place.
  char ref[] = "3 0 R \n";
  PDFData_obj *o3 = getPDFData_obj(all, ref, st.s);
  ASSERT_NE(o3, nullptr);
  EXPECT_STREQ(ref, "3 0 R");
  EXPECT_EQ(piece(o3), "/Length 5");
  char bad[] = "3 0 obj";
  EXPECT_EQ(getPDFData_obj(all, bad, st.s), nullptr);
  EXPECT_NE(st.text().find(": invalid reference to obj: >>3 0 obj<<"), std::string::npos);
  char absent[] = "8 0 R";
  // Emptied so that the count below shows that a well-formed reference to an absent object returns
  // null without a message.
  tev_err_clear(st.s);
  EXPECT_EQ(getPDFData_obj(all, absent, st.s), nullptr);
  EXPECT_EQ(st.s->count, 0);

  // Collects the object and all it refers to, directly or through others, each once: 1 leads to 2,
  // and 2 to 3 and back to 1, which ends there. The result is a list of its own, freed apart from
  // the one searched.
  PDFData_obj *closure = resolvePDFData_obj(findPDFData_obj(all, 1, 0), all, st.s);
  ASSERT_NE(closure, nullptr);
  std::string order;
  for (PDFData_obj *o = closure; o; o = o->next) order += std::to_string(o->nr) + ",";
  EXPECT_EQ(order, "1,2,3,");
  freePDFData_obj_list(closure);

  // Unlike a plain lookup, resolving reports a missing object as an error and gives no partial
  // list.
  EXPECT_EQ(resolvePDFData_obj(findPDFData_obj(all, 9, 0), all, st.s), nullptr);
  EXPECT_NE(st.text().find(": could not find referenced obj '77 0 R'"), std::string::npos);
  freePDFData_obj_list(all);
}

TEST(PdfObjects, WriteObjectsRecordsOffsets) {
  PDFData_obj *list = nullptr;
  PDFData_obj *a = addObj(&list, 4, PDFDATA_OBJ_DATA_TYPE_DICT, "/Length 3");
  setPDFData_obj_data(newPDFData_obj_data(a), PDFDATA_OBJ_DATA_TYPE_STREAM, "\r\nx", 3);
  PDFData_obj *b = addObj(&list, 5, PDFDATA_OBJ_DATA_TYPE_RAW, "[1 2]\n");
  char *buf = nullptr;
  size_t size = 0;
  FILE *fp = open_memstream(&buf, &size);
  fputs("head\n", fp);
  Stack st;
  ASSERT_EQ(writePDFData_obj(fp, list, st.s), 0);
  // The memory stream guarantees buf and size only after a flush or close, so it is closed before
  // they are read. The buffer is then the test's to free.
  fclose(fp);
  EXPECT_EQ(std::string(buf, size),
            "head\n4 0 obj\n<</Length 3>>\nstream\n\r\nxendstream\nendobj\n5 0 obj\n[1 2]\nendobj\n");
  // Offsets count from the start of the stream, not from the first object: "head\n" takes 5 bytes.
  // The first object takes 49, so the second starts at 54.
  EXPECT_EQ(a->offset, 5u);
  EXPECT_EQ(std::string(buf + b->offset, 7), "5 0 obj");
  free(buf);
  freePDFData_obj_list(list);
}

}  // namespace
