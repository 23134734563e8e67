// The control-check dialog over a fixture company.

#include <string>
#include <vector>

#include <QApplication>
#include <gtest/gtest.h>

#include "ke_k_fixture.h"
#include "ke_xml_k.h"
#include "tevqKesaK.h"

namespace {

TEST(TevqKesaK, Explore) {
  KeKFixture f;
  f.company.addEmployee(1, "Meier", "Anna");
  f.company.addEmployee(2, "Schulz", "Bernd");
  ASSERT_TRUE(f.write()) << f.st.text();
  tevqKesaK k(nullptr, &f.kesa, true);
  k.start();
  EXPECT_EQ(k.lastError(), "");
  for (auto &s : keKKeys(k.list())) printf("%s\n", s.c_str());
  printf("%s\n", k.statusText().toStdString().c_str());
}

}  // namespace
