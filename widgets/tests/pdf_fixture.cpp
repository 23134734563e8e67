/*
 * Builds small PDF files in memory as one string. The page builder numbers its objects and hands
 * them to the file builder, which notes where each one starts while appending it and then writes
 * the cross-reference table and trailer from those positions. Offsets are measured on the output
 * itself, so a longer version or line end after the header keeps them right.
 */
#include "pdf_fixture.h"

#include <cstdio>

std::string pdf_fixture_build(const std::vector<PdfFixtureObj> &objs,
                              const PdfFixtureOptions &opt) {
  std::string out = "%PDF-" + opt.version + opt.eol + "%\xe2\xe3\xcf\xd3\n";
  int highest = 0;
  std::vector<long> offsets;
  for (const auto &o : objs) highest = std::max(highest, o.nr);
  offsets.assign(highest + 1, -1);
  for (const auto &o : objs) {
    // Taken before the object is appended, so it points at its number; should a number come twice,
    // the later object wins.
    offsets[o.nr] = static_cast<long>(out.size());
    out += std::to_string(o.nr) + " 0 obj\n" + o.body + "\nendobj\n";
  }
  long xref = static_cast<long>(out.size());
  out += "xref\n0 " + std::to_string(highest + 1) + "\n0000000000 65535 f \n";
  char entry[32];
  for (int i = 1; i <= highest; i++) {
    // An entry is exactly 20 bytes, as the PDF format demands; a number without an object is
    // listed as free.
    snprintf(entry, sizeof entry, "%010ld %05d %c \n", offsets[i] < 0 ? 0 : offsets[i],
             0, offsets[i] < 0 ? 'f' : 'n');
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(highest + 1) + " /Root 1 0 R";
  if (opt.info) out += " /Info 2 0 R";
  out += opt.extra_trailer + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string pdf_fixture_content(const std::string &text) {
  return "BT /F1 24 Tf 72 700 Td (" + text + ") Tj ET";
}

std::string pdf_fixture_pages(const std::vector<std::string> &texts,
                              const PdfFixtureOptions &opt) {
  std::vector<PdfFixtureObj> objs;
  int n = static_cast<int>(texts.size());
  std::string kids;
  // Pages take the odd numbers from 5, their contents the next even one: two texts give pages 5
  // and 7, contents 6 and 8.
  for (int i = 0; i < n; i++) kids += " " + std::to_string(5 + 2 * i) + " 0 R";
  objs.push_back({1, "<< /Type /Catalog /Pages 3 0 R >>"});
  objs.push_back({2, "<< /Producer (fixture) >>"});
  objs.push_back({3, "<< /Type /Pages /Kids [" + kids + " ] /Count " + std::to_string(n) + " >>"});
  objs.push_back({4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
  for (int i = 0; i < n; i++) {
    int page = 5 + 2 * i;
    std::string content = pdf_fixture_content(texts[i]);
    objs.push_back({page, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] /Resources "
                          "<< /Font << /F1 4 0 R >> >> /Contents " +
                              std::to_string(page + 1) + " 0 R >>"});
    objs.push_back({page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                                  content + "\nendstream"});
  }
  return pdf_fixture_build(objs, opt);
}
