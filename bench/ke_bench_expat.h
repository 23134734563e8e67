#pragma once
// The floor of the XML readers' figures: a file through Expat alone, which
// only counts the elements (no records, no conversion).

#include <expat.h>

#include <cstdio>
#include <vector>

enum class keBenchExpatResult { kParsed, kMissing, kBroken };

inline void XMLCALL keBenchExpatCountStart(void *data, const XML_Char *, const XML_Char **) {
  ++*static_cast<long *>(data);
}
inline void XMLCALL keBenchExpatIgnoreEnd(void *, const XML_Char *) {}
inline void XMLCALL keBenchExpatIgnoreText(void *, const XML_Char *, int) {}

// Parses the file at path, adding its elements to *elements; buf is the
// caller's read buffer (its size is the size of a read).
inline keBenchExpatResult keBenchExpatCount(const char *path, std::vector<char> &buf,
                                            long *elements) {
  FILE *in = std::fopen(path, "rb");
  if (!in) return keBenchExpatResult::kMissing;
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetUserData(p, elements);
  XML_SetElementHandler(p, keBenchExpatCountStart, keBenchExpatIgnoreEnd);
  XML_SetCharacterDataHandler(p, keBenchExpatIgnoreText);
  size_t n;
  bool ok = true;
  do {
    n = std::fread(buf.data(), 1, buf.size(), in);
    ok = XML_Parse(p, buf.data(), static_cast<int>(n), n < buf.size()) != XML_STATUS_ERROR;
  } while (ok && n == buf.size());
  XML_ParserFree(p);
  std::fclose(in);
  return ok ? keBenchExpatResult::kParsed : keBenchExpatResult::kBroken;
}
