/*
 * Builds the test data for the lists window in memory and, for stored lists, puts it enciphered on
 * disk. lvfx_dta, lvfx_sepa and lvfx_invoice_pdf return plain bytes and touch no file; tests pass
 * their results as content to lvfx_write_list, which stores them in the company, month and run
 * folders. Nothing is shared between the calls, and equal arguments give equal bytes, so a test
 * can build the expected file with a second call.
 */
#include "lv_fixture.h"

#include <cstdio>
#include <filesystem>

#include "ke_tempdir.h"
#include "pdf_fixture.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_wr.h"

std::string lvfx_write_list(const std::string &archive, int fkn, const std::string &month,
                            const std::string &run, const std::string &name,
                            const std::string &userdata, const std::string &content,
                            const std::string &hexKey, tev_el_estack *estack) {
  char f[16];
  snprintf(f, sizeof f, "%06d", fkn);
  std::string dir = archive + "/" + f + "/" + month + "/" + run;
  std::filesystem::create_directories(dir);
  std::string plain = dir + "/" + name + ".plain";
  std::string path = dir + "/" + name;
  if (!ke_write_file(plain, content)) return {};
  // A writable copy, since the call below takes a char ** and userdata is const; ud has to outlive
  // that call.
  std::string ud = userdata;
  char *u = ud.data();
  int rc = tev_xml2_encrypt2(plain.c_str(), path.c_str(), hexKey.c_str(), 1, TEV_CRYPT_STREAM_AES,
                             TEV_XML2_WR_FL_MAC_ALL, &u, 0, estack);
  // Removed whatever rc says, so no plain copy stays in the run folder, where a scan of the
  // archive would meet it as a further file.
  std::remove(plain.c_str());
  return rc == 0 ? path : std::string();
}

std::string lvfx_dta(int day, int month, int yy) {
  // The field widths add up to 128, so the array has one more byte for the terminator. yy takes
  // two digits: 29, 6, 25 gives "290625", while 2025 would push the later fields two places on.
  char a[129];
  // A record: length, type, kind, bank code, customer, name, date, blanks,
  // account, reference, blanks, execution date, blanks, currency.
  snprintf(a, sizeof a, "0128AGK%08d%08d%-27s%02d%02d%02d%-4s%010d%010d%-15s%-8s%-24s1",
           70050000, 0, "MUSTER GMBH", day, month, yy, "", 1234567, 0, "", "", "");
  std::string s(a);
  s.resize(128, ' ');
  std::string c = "0187C" + std::string(182, '0');
  std::string e = "0128E" + std::string(123, '0');
  return s + c + e;
}

std::string lvfx_sepa(const std::string &value) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Document "
         "xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\"><CstmrCdtTrfInitn><GrpHdr>"
         "<MsgId>KE-1</MsgId><CreDtTm>2025-06-29T10:00:00</CreDtTm><NbOfTxs>1</NbOfTxs>"
         "</GrpHdr><PmtInf><PmtInfId>1</PmtInfId><PmtMtd>TRF</PmtMtd><ReqdExctnDt>" +
         value + "</ReqdExctnDt><Dbtr><Nm>Muster GmbH</Nm></Dbtr></PmtInf></CstmrCdtTrfInitn>"
                 "</Document>";
}

std::string lvfx_invoice_pdf(const std::string &number, const std::string &date) {
  std::string info = "<< /Producer (fixture)\n";
  if (!number.empty()) info += "/Subject (Rechnung Lohnabrechnung RNR " + number + ")\n";
  if (!date.empty()) info += "/CreationDate (D:" + date + "120000+01'00')\n";
  info += ">>";
  std::vector<PdfFixtureObj> objs = {
      {1, "<< /Type /Catalog /Pages 3 0 R >>"},
      {2, info},
      {3, "<< /Type /Pages /Kids [5 0 R] /Count 1 >>"},
      {4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
      {5, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R "
          ">> >> /Contents 6 0 R >>"},
  };
  std::string content = pdf_fixture_content("Rechnung " + number);
  // /Length counts content alone; the line break before endstream lies outside it.
  objs.push_back({6, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                         "\nendstream"});
  return pdf_fixture_build(objs);
}
