// The activity code of the check and the activity-key list of the
// installation are one list: every key the activity search offers (the
// shipped "angtt2010.xml") passes the check, also the sample's, and a key
// the list does not hold is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ke_own_group_run.h"
#include "ke_xml_angtt.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"

namespace {

std::vector<std::string> shippedActivityKeys() {
  std::vector<std::string> keys;
  tev_el_estack *st = tev_err_new();
  ke_xml_angtt *t = ke_xml_angtt_load(KE_SOURCE_DIR "/data/reference/etc/" KE_ANGTT_FILE, st);
  EXPECT_NE(t, nullptr);
  if (t)
    for (const xml2_list *l = t->e_list; l; l = l->next)
      if (auto *e = static_cast<const ke_xml_angtt_el *>(l->v); e && e->k) keys.push_back(e->k);
  ke_xml_angtt_free(t);
  tev_err_free(st);
  return keys;
}

bool refusedActivity(KeCheckEnv &env, const std::string &key, int year) {
  const std::string rec = "<PNR>1</PNR><PGRP>101</PGRP><EDAT>01.01.2011</EDAT>"
                          "<GDAT>01.01.1980</GDAT><ANG_TT1_2010>" +
                          key + "</ANG_TT1_2010><ANG_TT2_2010>1111</ANG_TT2_2010>";
  KeOwnRow row;
  row.personal = rec.c_str();
  row.year = year;
  return keOwnHas(keOwnRun(env, ke_xml_k_personal_own_dates, row), "160");
}

TEST(KeXmlKPersonalAngtt, TheCheckTakesTheKeysOfTheShippedList) {
  const std::vector<std::string> keys = shippedActivityKeys();
  ASSERT_FALSE(keys.empty());
  // The sample data's employees have 11101; the search offers 43104.
  for (const char *used : {"11101", "43104", "72213"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), used), keys.end()) << used;
  KeCheckEnv env;
  for (int year : {2011, 2025})
    for (const std::string &k : keys) EXPECT_FALSE(refusedActivity(env, k, year)) << k << " " << year;
  for (const char *other : {"11102", "99999", "43105"})
    EXPECT_TRUE(refusedActivity(env, other, 2025)) << other;
}

}  // namespace
