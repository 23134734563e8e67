// The computing-service stand-in against the program's own writers and
// readers: a run package written as the run writes it (company key sealed
// with the service's public key) and uploaded as the program's transfer
// posts it comes back as a list package that the package opener takes with
// the company key; its pay slips and bank list are PDFs that qpdf accepts
// and that show what the run carried. A run that cannot be read is refused
// without a package.

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <string>

#include "KeServiceStandIn.h"
#include "common_xml.h"
#include "ke_fixture_company.h"
#include "ke_imp_open.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tev_base64.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"

namespace {

class ServiceStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assertion inside SetUp() keeps the test body from running when openssl is missing or
    // fails, as no run could be sealed then.
    ASSERT_EQ(ke_run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" +
                     priv + "' 2>/dev/null && openssl pkey -in '" + priv + "' -pubout -out '" +
                     pub + "'"),
              0);
  }

  // The run of company 100 for 01/2025 as the run writes it.
  std::string runPackage() {
    auto *pack = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
    pack->tev_xml2_main = commonNewHeader(KE_PACK_TYPE);
    pack->tev_xml2_main->userdata = tev_strdup("run;000100;2025;01;;");
    pack->info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
    // This number comes back in the answer: the test expects it as the last part of the package
    // name and as the fifth field of the userdata.
    pack->info->seqnr = tev_strdup("2");
    pack->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
    pack->firma->fkn = tev_strdup("100");
    pack->firma->firma = tev_strdup("Muster GmbH");
    auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    la->la = tev_strdup("100");
    la->name = tev_strdup("Gehalt");
    tev_xml2_el_list_append(&pack->firma->la_list, la);
    auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    p->pnr = tev_strdup("1");
    p->name = tev_strdup("Schäfer");
    p->vname = tev_strdup("Anna");
    auto *fix = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
    fix->la = tev_strdup("100");
    fix->seqnr = tev_strdup("1");
    fix->betrag = tev_strdup("3000.00");
    tev_xml2_el_list_append(&p->la2_list, fix);
    // Wage type 200 is left out of the company's list on purpose: the slip then has no name for it
    // and is expected to show "Lohnart 200:". The amount with one decimal checks the formatting,
    // 50.5 becoming "50,50 EUR".
    auto *ums = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
    ums->la = tev_strdup("200");
    ums->betrag = tev_strdup("50.5");
    tev_xml2_el_list_append(&p->ums_list, ums);
    p->ausz_bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
    p->ausz_bank->iban = tev_strdup("DE02120300000000202051");
    tev_xml2_el_list_append(&pack->personal_list, p);
    const std::string path = dir.file("run.ke2");
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns a string.
    EXPECT_EQ(commonWriteXML2(path.c_str(), pub.c_str(), pack, ke_xml_pack_desc, 100,
                              TEV_XML2_WR_FL_ENCRYPT_ALL, st),
              0)
        << st.text();
    ke_xml_pack_free(pack);
    return path;
  }

  // The run descriptor of the transfer: six lines, then the package in Base64.
  static std::string descriptor(const std::string &package) {
    const std::string bytes = ke_read_file(package);
    int len = 0;
    const char *b64 = tev_base64_encode(bytes.data(), static_cast<int>(bytes.size()), &len);
    std::string block;
    for (int i = 0; i < len; ++i) {
      block += b64[i];
      // Breaks the Base64 text after 71 characters, so 150 characters become two full lines and a
      // rest of 8 without a line end.
      if ((i + 1) % 71 == 0) block += '\n';
    }
    return "01.2025\n000100\nMuster GmbH\n000100_012025.ke2\n25.0.4\nlohn@example.org\n" + block;
  }

  static httplib::Result upload(const KeServiceStandIn &service, const std::string &body) {
    httplib::Client c("127.0.0.1", service.port());
    httplib::MultipartFormDataItems items = {{"file_content", body, "run", "application/octet-stream"}};
    return c.Post("/ke/scripts/ke20_transfer.cgi?type=abr_raw&fkn=100", items);
  }

  // The order of these members matters, as they are initialised from top to bottom: the key needs
  // globals, and both key paths need the folder.
  KeTempDir dir;
  KeFixtureStack st;
  KeFixtureGlobals globals;
  const std::string key = globals.addCompanyKey(100, "Muster GmbH");
  const std::string priv = dir.file("tev.key"), pub = dir.file("tev.pub");
};

TEST_F(ServiceStandIn, RunComesBackAsAListPackageOfPdfs) {
  KeServiceStandIn service(priv, dir.file("answers"));
  ASSERT_TRUE(service.ok());
  auto res = upload(service, descriptor(runPackage()));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "ok\n");
  ASSERT_TRUE(service.waitForAnswers(1, 20000));
  // The wait also ends on a refused run, since errors count as answers; comparing with an empty
  // list prints the reason in that case.
  ASSERT_EQ(service.errors(), std::vector<std::string>());
  ASSERT_EQ(service.packages().size(), 1u);
  const std::string path = service.packages()[0];
  // The name is made of the company number in six digits, year and month, and the run's number:
  // 100, 01/2025 and 2.
  EXPECT_EQ(std::filesystem::path(path).filename(), "000100_202501_2.ke2");

  keImpOpened opened;
  // The run was sealed with the service's public key, but the answer has to open with the
  // company's own key, which is what the program holds when it imports.
  ASSERT_EQ(keImpOpen(path.c_str(), key.c_str(), false, &opened, st), 0) << st.text();
  ASSERT_NE(opened.listpack, nullptr) << opened.reason;
  EXPECT_EQ(opened.type, "listpack");
  EXPECT_EQ(opened.fkn, 100);
  EXPECT_EQ(opened.year, 2025);
  EXPECT_EQ(opened.mo, 1);
  EXPECT_EQ(opened.n, 2);

  const std::string out = dir.file("unpacked");
  std::filesystem::create_directories(out);
  ASSERT_EQ(ke_xml_listpack_unpack(path.c_str(), out.c_str(), key.c_str(), true, 1, 0, st), 0)
      << st.text();
  EXPECT_EQ(ke_read_file(out + "/vab_1.pdf.userdata"),
            "misc_pdf;000100;2025;01;2;'Verdienstabrechnung Schäfer, Anna';'pdf'");
  EXPECT_EQ(ke_read_file(out + "/bankliste.pdf.userdata"), "list_dc_pdf;000100;2025;01;2;");
  // qpdf reads the file structure, so a wrong offset in the cross-reference table or a wrong
  // stream length shows up here and not only in a viewer.
  for (const char *pdf : {"vab_1.pdf", "bankliste.pdf"})
    EXPECT_EQ(ke_run("qpdf --check '" + out + "/" + pdf + "' >/dev/null"), 0) << pdf;
  std::string slip, bank;
  ASSERT_EQ(ke_run("pdftotext -layout '" + out + "/vab_1.pdf' -", &slip), 0);
  // pdftotext writes UTF-8, so the Latin-1 name is looked for as two bytes. Its literal is split
  // because "fe" would otherwise be read as more hex digits of the escape. The last amount is the
  // sum 3000.00 + 50.50.
  for (const char *want : {"Verdienstabrechnung 01/2025", "Testausdruck \xe2\x80\x93 keine Lohnberechnung",
                           "000100 Muster GmbH", "1 Sch\xc3\xa4" "fer, Anna", "100 Gehalt:",
                           "3.000,00 EUR", "Lohnart 200:", "50,50 EUR", "3.050,50 EUR"})
    EXPECT_NE(slip.find(want), std::string::npos) << want << "\n" << slip;
  ASSERT_EQ(ke_run("pdftotext -layout '" + out + "/bankliste.pdf' -", &bank), 0);
  EXPECT_NE(bank.find("DE02120300000000202051"), std::string::npos) << bank;
}

TEST_F(ServiceStandIn, UnreadableRunsAreRefusedWithoutAPackage) {
  KeServiceStandIn service(priv, dir.file("answers"));
  ASSERT_TRUE(service.ok());
  const std::string package = runPackage();
  const std::string whole = descriptor(package);
  // Not a descriptor; a package sealed for another key; a package cut short.
  ASSERT_EQ(ke_run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" +
                   dir.file("other.key") + "' 2>/dev/null"),
            0);
  KeServiceStandIn other(dir.file("other.key"), dir.file("answers"));
  // Only the arrival of an HTTP reply is asserted for these uploads, not its status; the refusal
  // itself is read from errors() later.
  ASSERT_TRUE(upload(service, "kein Lauf"));
  ASSERT_TRUE(upload(other, whole));
  ASSERT_TRUE(upload(service, whole.substr(0, whole.size() / 2)));
  ASSERT_TRUE(service.waitForAnswers(2, 20000));
  ASSERT_TRUE(other.waitForAnswers(1, 20000));
  EXPECT_EQ(service.packages().size() + other.packages().size(), 0u);
  EXPECT_EQ(service.errors().size(), 2u);
  EXPECT_NE(other.errors().at(0).find("sealed key"), std::string::npos) << other.errors().at(0);
  // Both outcomes are accepted, a folder that was not created and one that is there but empty.
  EXPECT_FALSE(std::filesystem::exists(dir.file("answers")) &&
               !std::filesystem::is_empty(dir.file("answers")));
}

}  // namespace
