// The values of the sum reconciliation over period folders written with the
// program's writers: the sums per group and wage type, the group order, the
// gross and compute options, recalculation and base files, and the files
// that end a collection.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_la_attr_bits.h"
#include "ke_la_group.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "personal_files.h"
#include "tev_xml2_desc.h"
#include "tevqKesaSpool.h"
#include "tevq_kesa_abst_val.h"

namespace {

// The same number keys the company, is set as the current one and goes into each saved file, so
// written files and collection agree on the company.
constexpr int kAbstFkn = 7;

// One movement of an employee, as texts the way the record holds them. A null pointer stands for a
// field the record does not have, which differs from "0" in the compute tests.
struct AbstMove {
  const char *la, *betrag, *std, *zuschlag;
};

// A company with its wage types and a period folder for April 2025. The tests build employees with
// person(), store them with write() and compare the result of collectVal() as one string, so sums,
// order and absent entries are checked together.
class AbstVal : public ::testing::Test {
 protected:
  // Declared before kesa, which is given a pointer into it; members are destroyed in reverse
  // order, so the globals outlive their user.
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  // Owned by the fixture although kesa is pointed at it, and freed in the destructor body while
  // kesa still exists.
  l_xml2_el_firma *firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  std::vector<l_xml2_el_personal *> people;

  AbstVal() {
    g.addCompanyKey(kAbstFkn, "Abst GmbH");
    kesa.setGlobals(g.globals());
    kesa.setCurrent(kAbstFkn, 2025, 4);
    kesa.setCurrentFirma(firma);
    // Gross wage types, a gross deduction (300) and a net deduction (400);
    // 777 is unknown.
    for (const char *la : {"99", "100", "105", "110", "190", "200", "220", "330", "440", "550",
                           "660", "770", "880"})
      addLa(la, "0");
    addLa("300", std::to_string(LA_ATTR_BRUTTOABZUG_BASIS).c_str());
    addLa("400", "8");
    // The error code keeps a failure from throwing here; it is not looked at.
    std::error_code ec;
    std::filesystem::create_directories(dir(), ec);
  }
  // The records live until the test has ended, so a test may go on changing a person after adding
  // it. Tests must not free what person() returned.
  ~AbstVal() override {
    for (auto *p : people) l_xml2_el_personal_free(p);
    l_xml2_el_firma_free(firma);
  }
  void addLa(const char *la, const char *attr) {
    auto *f = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
    ke_fixture_set(&f->la, la);
    ke_fixture_set(&f->attr_val, attr);
    tev_xml2_el_list_append(&firma->la_list, f);
  }
  std::string dir() const { return kesa.currentZrDir(); }
  // Builds an employee with the moves in the given order. The fixture keeps ownership through
  // people; the returned pointer is for adding fixed wage types or changing fields before write().
  l_xml2_el_personal *person(int pnr, const std::vector<AbstMove> &moves) {
    auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    ke_fixture_set(&p->pnr, std::to_string(pnr).c_str());
    ke_fixture_set(&p->name, "Muster");
    for (const AbstMove &m : moves) {
      auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
      ke_fixture_set(&u->la, m.la);
      ke_fixture_set(&u->betrag, m.betrag);
      ke_fixture_set(&u->std, m.std);
      ke_fixture_set(&u->zuschlag, m.zuschlag);
      tev_xml2_el_list_append(&p->ums_list, u);
    }
    people.push_back(p);
    return p;
  }
  // Writes p as the file name of the current period folder.
  void write(l_xml2_el_personal *p, const std::string &name, const char *type = nullptr) {
    // A fatal assertion leaves only write(), not the calling test, which runs on without the file.
    ASSERT_EQ(savePersonalXML(p, (dir() + "/" + name).c_str(), kAbstFkn, type, st), 0)
        << st.text();
  }
  // The tree as "group key:hours/ums/fix[wage type:hours/ums/fix ...]" lines.
  std::string collect(bool brutto, bool compute) {
    tevqKesaAbstOptions o;
    o.brutto = brutto;
    o.compute = compute;
    // An invalid start value instead of null: the loop below can only work if collectVal() sets
    // the tree itself, also when the folder has nothing to count.
    tevqKesaAbstSum *tree = reinterpret_cast<tevqKesaAbstSum *>(1);
    EXPECT_EQ(collectVal(&kesa, o, &tree, st), 0) << st.text();
    std::string out;
    char buf[128];
    for (tevqKesaAbstSum *gn = tree; gn; gn = gn->next) {
      snprintf(buf, sizeof buf, "%d:%.2f/%.2f/%.2f[", gn->key, gn->hours, gn->ums, gn->fix);
      out += buf;
      for (tevqKesaAbstSum *n = gn->children; n; n = n->next) {
        // Only the first wage type goes without a leading blank, so the expected texts have no
        // blank after the bracket.
        snprintf(buf, sizeof buf, "%s%d:%.2f/%.2f/%.2f", n == gn->children ? "" : " ", n->key,
                 n->hours, n->ums, n->fix);
        out += buf;
      }
      out += "]\n";
    }
    abstSumListFree(tree);
    return out;
  }
  // The values of wage type la as "pnr/mo/kind/fix/hours/amount" entries.
  std::string values(bool brutto, int la) {
    tevqKesaAbstOptions o;
    o.brutto = brutto;
    tevqKesaAbstSum *tree = nullptr;
    EXPECT_EQ(collectVal(&kesa, o, &tree, st), 0) << st.text();
    std::string out;
    char buf[128];
    // All groups are searched, so the caller need not know which group la belongs to. The entries
    // keep the list's order, and the expected texts therefore pin that order too.
    for (tevqKesaAbstSum *gn = tree; gn; gn = gn->next)
      for (tevqKesaAbstSum *n = gn->children; n; n = n->next)
        if (n->key == la)
          for (tevqKesaAbstVal *v = n->valChildren; v; v = v->next) {
            snprintf(buf, sizeof buf, "%d/%02d/%d/%d/%.2f/%.2f ", v->pnr, v->mo, v->kind, v->fix,
                     v->hours, v->amount);
            out += buf;
          }
    abstSumListFree(tree);
    return out;
  }
};

// The sort numbers fall into bands: keys below 10 get 10 added, 20 to 79 get 100, and 10 to 19 and
// from 80 on get 1000. Group 10 thus sorts at 1010, behind group 70 at 170 and before group 80 at
// 1080. Key 99 comes before all of them.
TEST(AbstOrder, GroupOrderKeysAndComparisons) {
  struct {
    int key, order;
  } orders[] = {{99, 0}, {0, 10}, {5, 15}, {10, 1010}, {19, 1019}, {20, 120}, {70, 170},
                {79, 179}, {80, 1080}, {90, 1090}};
  for (const auto &c : orders) EXPECT_EQ(laGroupOrder(c.key), c.order) << c.key;
  struct {
    // The group is the tens digit of the wage type times ten, whatever the hundreds are: 1234
    // gives 30, 199 gives 90. Wage type 99 is the exception and belongs to group 0 instead of 90.
    int la, key;
  } keys[] = {{99, 0}, {100, 0}, {109, 0}, {110, 10}, {190, 90}, {199, 90}, {1234, 30}, {5, 0}};
  for (const auto &c : keys) EXPECT_EQ(abstGroupKey(c.la), c.key) << c.la;

  // Both values start equal, then b changes step by step to show the precedence: personnel number
  // first, then month, then wage type. With b in month 2, its wage type 500 no longer matters;
  // with b at number 43, its earlier month does not either.
  tevqKesaAbstVal a{42, 3, 100, 0, 0, 0, 0, nullptr}, b = a;
  const tevqKesaAbstVal *pa = &a, *pb = &b;
  EXPECT_EQ(abstValCompare(&pa, &pb), 0);
  b.la = 99;  // 99 first
  EXPECT_GT(abstValCompare(&pa, &pb), 0);
  b.mo = 2;
  b.la = 500;
  EXPECT_GT(abstValCompare(&pa, &pb), 0);
  b.pnr = 43;
  EXPECT_LT(abstValCompare(&pa, &pb), 0);
}

TEST(AbstOrder, SingleGroupSortsItsWageTypes) {
  tevqKesaAbstSum *tree = nullptr;
  // All four wage types have group key 0, so the tree has a single root and only the sorting below
  // it is tested.
  for (int la : {107, 99, 203, 100})
    abstValAdd(&tree, new (calloc(1, sizeof(tevqKesaAbstVal)))
                          tevqKesaAbstVal{1, 1, la, 0, 1, 0, 1.0, nullptr});
  abstSort(&tree);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->next, nullptr);
  std::string order;
  for (tevqKesaAbstSum *n = tree->children; n; n = n->next) order += std::to_string(n->key) + " ";
  EXPECT_EQ(order, "99 100 107 203 ");
  // Four fixed values of 1.0 each, added up in the group.
  EXPECT_DOUBLE_EQ(tree->fix, 4.0);
  // Releases the values as well; the test frees none of them itself.
  abstSumListFree(tree);
}

TEST_F(AbstVal, GroupOrderAndGoldenSums) {
  l_xml2_el_personal *p = person(42, {{"880", "8", nullptr, nullptr},
                                      {"110", "1", nullptr, nullptr},
                                      {"190", "9", nullptr, nullptr},
                                      {"770", "7", nullptr, nullptr},
                                      {"220", "2", nullptr, nullptr},
                                      {"330", "3", nullptr, nullptr},
                                      {"440", "4", nullptr, nullptr},
                                      {"550", "5", nullptr, nullptr},
                                      {"660", "6", nullptr, nullptr},
                                      {"105", "10.5", "2", nullptr},
                                      {"200", nullptr, nullptr, nullptr},
                                      {"777", "1000", nullptr, nullptr}});
  // Fixed wage types go into the third column, apart from the movements: 150.25 + 3000.00 + 0
  // gives 3150.25 for group 0.
  ke_fixture_add_la2(p, "99", "150.25", nullptr, nullptr);
  ke_fixture_add_la2(p, "100", "3000.00", nullptr, nullptr);
  ke_fixture_add_la2(p, "105", "0", nullptr, nullptr);
  write(p, "0000420000p.xml");
  write(person(123456, {{"100", "-20.50", nullptr, nullptr}}), "1234560000p.xml");
  EXPECT_EQ(collect(false, false),
            "0:2.00/-20.50/3150.25[99:0.00/0.00/150.25 100:0.00/-20.50/3000.00 "
            "105:2.00/0.00/0.00 200:0.00/0.00/0.00]\n"
            "20:0.00/2.00/0.00[220:0.00/2.00/0.00]\n"
            "30:0.00/3.00/0.00[330:0.00/3.00/0.00]\n"
            "40:0.00/4.00/0.00[440:0.00/4.00/0.00]\n"
            "50:0.00/5.00/0.00[550:0.00/5.00/0.00]\n"
            "60:0.00/6.00/0.00[660:0.00/6.00/0.00]\n"
            "70:0.00/7.00/0.00[770:0.00/7.00/0.00]\n"
            "10:0.00/1.00/0.00[110:0.00/1.00/0.00]\n"
            "80:0.00/8.00/0.00[880:0.00/8.00/0.00]\n"
            "90:0.00/9.00/0.00[190:0.00/9.00/0.00]\n");
  // The single values behind 100:0.00/-20.50/3000.00, with the employee of the file name that
  // sorts last listed first.
  EXPECT_EQ(values(false, 100), "123456/04/0/0/0.00/-20.50 42/04/0/1/0.00/3000.00 ");
}

// With the compute option the amount is rate times hours, times the surcharge in percent if there
// is one: 12.5 * 8 * 25 / 100 = 25.00 and 10 * 1.5 = 15.00. Without a rate the factor is 1, so 3
// hours give 3.00. The hours are the same in both modes.
TEST_F(AbstVal, ComputeModeFromHoursRateAndSurcharge) {
  write(person(1, {{"200", "12.5", "8", "25"}, {"220", "10", "1.5", nullptr},
                   {"330", nullptr, "3", nullptr}}),
        "0000010000p.xml");
  EXPECT_EQ(collect(false, false),
            "0:8.00/0.00/0.00[200:8.00/0.00/0.00]\n"
            "20:1.50/0.00/0.00[220:1.50/0.00/0.00]\n"
            "30:3.00/0.00/0.00[330:3.00/0.00/0.00]\n");
  EXPECT_EQ(collect(false, true),
            "0:8.00/25.00/0.00[200:8.00/25.00/0.00]\n"
            "20:1.50/15.00/0.00[220:1.50/15.00/0.00]\n"
            "30:3.00/3.00/0.00[330:3.00/3.00/0.00]\n");
}

TEST_F(AbstVal, DeletedEmployeesAndOtherFilesCountNothing) {
  EXPECT_EQ(collect(true, true), "");  // empty folder
  l_xml2_el_personal *del = person(5, {{"200", "100", nullptr, nullptr}});
  // The mark has to suppress the movement and the fixed wage type alike.
  ke_fixture_set(&del->is_del, "1");
  ke_fixture_add_la2(del, "100", "500", nullptr, nullptr);
  write(del, "0000050000p.xml");
  write(person(6, {{"200", "100", nullptr, nullptr}}), "0000060425pl.xml", KE_PERSONAL_LSUM_TYPE);
  std::ofstream(dir() + "/info.xml") << "not an employee file";
  std::filesystem::create_directory(dir() + "/0000090000p.xml");  // a folder, not a file
  EXPECT_EQ(collect(false, false), "");
  EXPECT_EQ(collect(true, false), "");
}

TEST_F(AbstVal, RecalculationAndBaseFiles) {
  // The file name carries 03 and 25, and the values appear under month 03 although the current
  // period is April. Kind 2 marks values of the recalculation, kind 3 those of the base file.
  l_xml2_el_personal *nach = person(42, {{"200", "80", nullptr, nullptr},
                                         {"300", "10", nullptr, nullptr}});
  ke_fixture_add_la2(nach, "100", "999", nullptr, nullptr);  // fixed: master file only
  write(nach, "0000420325pa.xml", KE_PERSONAL_NACH_TYPE);
  write(person(42, {{"200", "50", nullptr, nullptr}, {"300", "10", nullptr, nullptr}}),
        "0000420325pb.xml");
  // Without gross mode the base file is not read.
  EXPECT_EQ(values(false, 200), "42/03/2/0/0.00/80.00 ");
  EXPECT_EQ(values(false, 300), "42/03/2/0/0.00/10.00 ");
  EXPECT_EQ(values(false, 100), "");
  // In gross mode the base file counts negated, a gross deduction too, and
  // a gross deduction of the base file only once.
  EXPECT_EQ(values(true, 200), "42/03/3/0/0.00/-50.00 42/03/2/0/0.00/80.00 ");
  // For wage type 200 the two entries add up to the change, 80 - 50 = 30. For the deduction both
  // entries are -10.00.
  EXPECT_EQ(values(true, 300), "42/03/3/0/0.00/-10.00 42/03/2/0/0.00/-10.00 ");
}

TEST_F(AbstVal, GrossModeLeavesOutNetAndNegatesDeductions) {
  l_xml2_el_personal *p = person(3, {{"400", "70", nullptr, nullptr},
                                     {"200", "20", nullptr, nullptr}});
  ke_fixture_add_la2(p, "300", "40", nullptr, nullptr);
  ke_fixture_add_la2(p, "400", "60", nullptr, nullptr);
  ke_fixture_add_la2(p, "100", "1000", "05", nullptr);  // from May on: not yet in force
  ke_fixture_add_la2(p, "105", "200", "01", "12");
  write(p, "0000030000p.xml");
  // Without gross mode all counts as it stands: movements 20 + 70 = 90, fixed 200 + 40 + 60 = 300.
  // Wage type 100 is missing because April lies before its first month.
  EXPECT_EQ(collect(false, false),
            "0:0.00/90.00/300.00[105:0.00/0.00/200.00 200:0.00/20.00/0.00 "
            "300:0.00/0.00/40.00 400:0.00/70.00/60.00]\n");
  // Wage type 400 drops out of both columns and 300 changes its sign, so the fixed sum is 200 - 40
  // = 160.
  EXPECT_EQ(collect(true, false),
            "0:0.00/20.00/160.00[105:0.00/0.00/200.00 200:0.00/20.00/0.00 "
            "300:0.00/0.00/-40.00]\n");
}

TEST_F(AbstVal, UnreadableOrBrokenFileEndsTheCollection) {
  // A valid file lies beside the broken one, so the null tree below also shows that no partial
  // sums are handed out.
  write(person(1, {{"200", "1", nullptr, nullptr}}), "0000010000p.xml");
  tevqKesaAbstOptions o;
  struct {
    const char *name;
    bool broken;  // true: a record without personnel number; false: garbage
  } cases[] = {{"0000020000p.xml", false}, {"0000030000p.xml", true}};
  for (const auto &c : cases) {
    const std::string path = dir() + "/" + c.name;
    if (c.broken) {
      auto *p = person(3, {});
      ke_fixture_set(&p->pnr, nullptr);
      write(p, c.name);
    } else {
      // The temporary stream is closed at the end of this statement, so the text is on disk before
      // the collection starts.
      std::ofstream(path) << "<garbage";
    }
    // A new stack for each case, so a message of the first cannot satisfy the checks of the
    // second.
    KeFixtureStack es;
    tevqKesaAbstSum *tree = reinterpret_cast<tevqKesaAbstSum *>(1);
    EXPECT_EQ(collectVal(&kesa, o, &tree, es), 1) << c.name;
    EXPECT_EQ(tree, nullptr);
    EXPECT_NE(es.text().find(c.name), std::string::npos) << es.text();
    // Only the garbage fails in the parser; the record without a number is well-formed XML and is
    // refused later.
    if (!c.broken) EXPECT_NE(es.text().find("personalParse() fails"), std::string::npos);
    // Without this the next case could fail because of the file left by this one.
    std::filesystem::remove(path);
  }
}

}  // namespace
