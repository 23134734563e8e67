/*
 * Builds a complete PDF file in memory as one string. The pages' text is first turned into content
 * streams, then the objects are collected as text in a fixed order, because the page tree and the
 * pages refer to each other by numbers worked out from that order. Only then is the file put
 * together, noting the byte position of each object for the cross-reference table at the end.
 */
#include "KeTestPdf.h"

#include <cstdio>

namespace {

// A PDF literal string: backslash, parentheses and line ends escaped.
std::string testPdfString(const std::string &text) {
  std::string out = "(";
  // The bytes are read as unsigned so that Latin-1 letters, such as 0xe4, do not turn negative and
  // fall into the control-character branch, which writes a space.
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += ' ';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

std::string testPdfNumber(double v) {
  char b[32];
  snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string testPdfContent(const KeTestPdfPage &page) {
  std::string s;
  double y = 842 - 56;
  for (const KeTestPdfLine &l : page) {
    // The position moves down before the line is drawn, as Td places the baseline: a first line of
    // size 10 without a gap lands at 786 - 13.5 = 772.50.
    y -= l.size * 1.35 + l.gap;
    // Td counts from the last line start, which BT resets to the page origin; a block for each
    // line therefore makes x and y absolute.
    s += "BT /" + std::string(l.bold ? "F2 " : "F1 ") + testPdfNumber(l.size) + " Tf " +
         testPdfNumber(l.x) + " " + testPdfNumber(y) + " Td " + testPdfString(l.text) + " Tj ET\n";
  }
  return s;
}

}  // namespace

std::string ke_test_pdf(const std::vector<KeTestPdfPage> &input, const std::string &title) {
  std::vector<KeTestPdfPage> pages = input;
  if (pages.empty()) pages.emplace_back();
  // Objects: 1 catalog, 2 page tree, 3 and 4 fonts, 5 info, then per page
  // the page and its content stream.
  std::vector<std::string> objects;
  std::string kids;
  // Page i is object 6 + 2i and its stream 7 + 2i, so two pages give "6 0 R 8 0 R "; a new object
  // before them shifts both formulas.
  for (size_t i = 0; i < pages.size(); ++i)
    kids += std::to_string(6 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [ " + kids + "] /Count " +
                    std::to_string(pages.size()) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                    "/Encoding /WinAnsiEncoding >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold "
                    "/Encoding /WinAnsiEncoding >>");
  objects.push_back("<< /Title " + testPdfString(title) + " /Producer (kesa test service) >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string content = testPdfContent(pages[i]);
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font "
                      "<< /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                      std::to_string(7 + 2 * i) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
  }
  std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char b[32];
    // A cross-reference entry has to be exactly 20 bytes long, hence the ten padded digits and the
    // space before the line end.
    snprintf(b, sizeof b, "%010zu 00000 n \n", off);
    out += b;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}
