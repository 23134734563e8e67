#pragma once
// A small PDF writer for the stand-in's lists: pages of text lines in the
// standard fonts Helvetica and Helvetica-Bold (WinAnsiEncoding), laid out
// from the top of an A4 page. Text is Latin-1 as the records hold it; the
// bytes 0x80 to 0x9f are WinAnsi's (0x96 is the en dash).

#include <string>
#include <vector>

struct KeTestPdfLine {
  std::string text;
  double size = 10;
  bool bold = false;
  double x = 56;      // left edge in points
  double gap = 0;     // extra space above the line in points
};

using KeTestPdfPage = std::vector<KeTestPdfLine>;

// The whole file: one page for each entry (an empty list gives one empty
// page), cross-reference table with the right offsets.
std::string ke_test_pdf(const std::vector<KeTestPdfPage> &pages, const std::string &title);
