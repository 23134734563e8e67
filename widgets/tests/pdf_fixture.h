#pragma once
// Small PDF files for the tests, written with correct cross-reference offsets.

#include <string>
#include <vector>

struct PdfFixtureObj {
  int nr;
  std::string body;  // everything between "N 0 obj\n" and "endobj"
};

struct PdfFixtureOptions {
  std::string version = "1.4";
  std::string eol = "\n";  // line end after the header
  bool info = true;
  std::string extra_trailer;  // further trailer entries
};

// A file of the given objects; Root is 1 0 R, Info 2 0 R when wanted.
std::string pdf_fixture_build(const std::vector<PdfFixtureObj> &objs,
                              const PdfFixtureOptions &opt = {});

// A file of one page per text (each page shows its text), sharing one font;
// objects 1 catalog, 2 information, 3 page tree.
std::string pdf_fixture_pages(const std::vector<std::string> &texts,
                              const PdfFixtureOptions &opt = {});

// The content stream that shows text.
std::string pdf_fixture_content(const std::string &text);
