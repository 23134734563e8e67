// The suppressed-notice list: loading company, employee and program notices
// of a period, the look-ups, the sorts, and the control check dropping
// exactly the notices the list holds.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <gtest/gtest.h>

#include "ke_k_fixture.h"
#include "ke_k_run.h"
#include "ke_run_env.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "tev_mem.h"
#include "tevqKesaK.h"
#include "tevq_kesa_hign_list.h"

namespace {

// Builds a company period with suppressed notices in memory, writes it, loads the notice list from
// it and checks the result, then runs the control check with and without such notices and compares
// the messages. The two add helpers append elements to the lists of an employee, the company or
// the configuration, and have to run before write() and the load. The look-ups, the sort orders
// and the failing load each work on data made afresh by their own test.
void addHign_tevq_kesa_hign_list(xml2_list **list, const char *id) {
  auto *h = static_cast<l_xml2_el_hign *>(l_xml2_el_hign_new(nullptr, nullptr));
  h->id = tev_strdup(id);
  tev_xml2_el_list_append(list, h);
}

void addCinfo(ke_xml_config *config, const char *id) {
  auto *c = static_cast<ke_xml_config_cinfo *>(ke_xml_config_cinfo_new(nullptr, nullptr));
  c->id = tev_strdup(id);
  tev_xml2_el_list_append(&config->cinfo_list, c);
}

// Copies a linked id chain into a vector in chain order, so one comparison covers order,
// duplicates and length; a null head gives an empty vector.
std::vector<int> ids(const tevq_kesa_hign_list_id *p) {
  std::vector<int> out;
  for (; p; p = p->next) out.push_back(p->id);
  return out;
}

using HignPtr = std::unique_ptr<tevq_kesa_hign_list, void (*)(tevq_kesa_hign_list *)>;

// Employee 1 gets no notice on purpose, to show that such an employee has no entry. The
// constructor only fills the objects in memory: a test calls f.write() before load().
struct HignFixture {
  KeKFixture f;
  HignFixture() {
    f.company.addEmployee(1, "Meier", "Anna");
    l_xml2_el_personal *p2 = f.company.addEmployee(2, "Zander", "Bernd");
    l_xml2_el_personal *p3 = f.company.addEmployee(3, "Albers", "Carla");
    addHign_tevq_kesa_hign_list(&p2->hign_list, "376");
    addHign_tevq_kesa_hign_list(&p2->hign_list, "0012x");  // leading zeros and trailing text do not matter
    addHign_tevq_kesa_hign_list(&p3->hign_list, "7");
    addHign_tevq_kesa_hign_list(&f.company.firma()->hign_list, "22");
    addHign_tevq_kesa_hign_list(&f.company.firma()->hign_list, "22");  // stored twice
    addHign_tevq_kesa_hign_list(&f.company.firma()->hign_list, "5");
    addCinfo(f.kesa.config(), "31");
    addCinfo(f.kesa.config(), "4");
  }
  // The result is owned from here on. A failed load gives null, for which unique_ptr does not call
  // the free function.
  HignPtr load() {
    return HignPtr(tevq_kesa_hign_list_load(&f.kesa, f.st), tevq_kesa_hign_list_free);
  }
};

TEST(TevqKesaHignList, LoadAnswersAsStored) {
  HignFixture h;
  ASSERT_TRUE(h.f.write()) << h.f.st.text();
  HignPtr l = h.load();
  ASSERT_NE(l, nullptr) << h.f.st.text();

  // A pnr of -1 asks the company's own list. The three sources stay apart: 31 is a program notice
  // and 376 an employee's, so both are false for the company, just as the company's 22 is false
  // for employee 3.
  struct Case {
    int pnr, id;
    bool has;
  } cases[] = {
      {-1, 22, true}, {-1, 5, true},   {-1, 376, false}, {-1, 31, false},
      {2, 376, true}, {2, 12, true},   {2, 7, false},    {3, 7, true},
      {1, 376, false}, {4, 376, false}, {3, 22, false},
  };
  for (const Case &c : cases) {
    const bool got = c.pnr < 0 ? tevq_kesa_hign_list_has(l.get(), c.id)
                               : tevq_kesa_hign_list_has_pnr(l.get(), c.pnr, c.id);
    EXPECT_EQ(got, c.has) << c.pnr << " " << c.id;
  }
  // A null list is a valid argument for both look-ups and suppresses nothing.
  EXPECT_FALSE(tevq_kesa_hign_list_has(nullptr, 22));
  EXPECT_FALSE(tevq_kesa_hign_list_has_pnr(nullptr, 2, 376));

  // Reverse reading order (the fixture company brings 7, 120, 121 and 300);
  // the twice-stored id stays twice; no entry for the employee without
  // suppressed notices.
  EXPECT_EQ(ids(l->id_list), (std::vector<int>{5, 22, 22, 300, 121, 120, 7}));
  EXPECT_EQ(ids(l->ke_list), (std::vector<int>{4, 31}));
  ASSERT_EQ(tevq_kesa_hign_list_pnr_list_count(l->pnr_list), 2);
  EXPECT_EQ(l->pnr_list->pnr, 3);
  EXPECT_STREQ(l->pnr_list->name, "Albers, Carla");
  // Employee 2 was given 376 first and "0012x" second, so the reversed chain starts with 12.
  EXPECT_EQ(ids(l->pnr_list->next->id_list), (std::vector<int>{12, 376}));

  // The dialog's orders.
  tevq_kesa_hign_list *raw = l.release();
  // The sorts take the address of the list pointer, which a unique_ptr cannot offer; hence the
  // release above and the explicit free at the end. Each call also orders the ids within the
  // lists, here descending, while the program notices keep their order.
  tevq_kesa_hign_list_sort_pnr_desc(&raw);
  EXPECT_EQ(raw->pnr_list->pnr, 3);
  EXPECT_EQ(ids(raw->id_list), (std::vector<int>{300, 121, 120, 22, 22, 7, 5}));
  EXPECT_EQ(ids(raw->pnr_list->next->id_list), (std::vector<int>{376, 12}));
  EXPECT_EQ(ids(raw->ke_list), (std::vector<int>{4, 31}));
  // Albers already led after the previous sort, so it is the company ids, turning from 300 first
  // to 5 first, that show this call took effect.
  tevq_kesa_hign_list_sort_name_asc(&raw);
  EXPECT_STREQ(raw->pnr_list->name, "Albers, Carla");
  EXPECT_EQ(ids(raw->id_list), (std::vector<int>{5, 7, 22, 22, 120, 121, 300}));
  tevq_kesa_hign_list_sort_name_desc(&raw);
  EXPECT_STREQ(raw->pnr_list->name, "Zander, Bernd");
  tevq_kesa_hign_list_sort_pnr_asc(&raw);
  EXPECT_EQ(raw->pnr_list->pnr, 2);
  EXPECT_EQ(ids(raw->pnr_list->id_list), (std::vector<int>{12, 376}));
  tevq_kesa_hign_list_free(raw);
}

TEST(TevqKesaHignList, ControlCheckDropsExactlyTheListedNotices) {
  // The same period without suppressed notices gives the full list; with
  // them, exactly the listed ones are gone and all others stay in order.
  std::vector<std::string> full, dropped;
  // Each round builds its own fixture, so the second run differs from the first only by the two
  // notices added.
  for (int withHign = 0; withHign < 2; ++withHign) {
    KeKFixture f;
    f.company.addEmployee(1, "Meier", "Anna");
    l_xml2_el_personal *p2 = f.company.addEmployee(2, "Zander", "Bernd");
    if (withHign) {
      addHign_tevq_kesa_hign_list(&p2->hign_list, "376");
      addHign_tevq_kesa_hign_list(&f.company.firma()->hign_list, "22");
    }
    ASSERT_TRUE(f.write()) << f.st.text();
    tevqKesaK k(nullptr, &f.kesa, false);
    QApplication::processEvents();
    k.start();
    ASSERT_EQ(k.lastError(), "");
    // Keys starting with "d " are left out of both runs and so take no part in the comparison.
    for (const std::string &key : keKKeys(k.list()))
      if (key.rfind("d ", 0) != 0) (withHign ? dropped : full).push_back(key);
  }
  std::vector<std::string> expected;
  for (const std::string &k : full) {
    // The space before the number keeps an id such as 122 from matching 22.
    const bool firma22 = k.rfind("H 22 FIRMA", 0) == 0 || k.find(" 22 FIRMA") != std::string::npos;
    const bool pers376 = k.find(" 376 PERSONAL>PERSONAL#2") != std::string::npos;
    if (!firma22 && !pers376) expected.push_back(k);
  }
  // If nothing was filtered out, the comparison below would also pass for a check that suppresses
  // nothing.
  ASSERT_LT(expected.size(), full.size()) << "the fixture shows neither notice";
  EXPECT_EQ(dropped, expected);
}

TEST(TevqKesaHignList, UnreadableCompanyFileFailsWithMessage) {
  KeKFixture f;
  ASSERT_TRUE(f.write()) << f.st.text();
  // The company file is overwritten only after write() has created it, and closed before the load
  // so that the new content is on file.
  FILE *fp = std::fopen((f.periodDir() + "/000000f.xml").c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  std::fputs("broken", fp);
  std::fclose(fp);
  HignPtr l(tevq_kesa_hign_list_load(&f.kesa, f.st), tevq_kesa_hign_list_free);
  EXPECT_EQ(l, nullptr);
  EXPECT_NE(f.st.text().find("parseFirma() fails"), std::string::npos) << f.st.text();
}

}  // namespace
