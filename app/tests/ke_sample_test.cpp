// The sample data directory of the README as a new user meets it: a small
// company whose first control check finds no errors, so that the way from
// the check to a run is open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ke_app_env.h"
#include "ke_err_messages.h"
#include "ke_gui_app.h"
#include "ke_sample.h"
#include "ke_tempdir.h"
#include "ke_xml_k.h"
#include "tevQApplication.h"
#include "tevqKesaK.h"
#include "tevqKesaState.h"
#include "tev_xml2_desc.h"

namespace {

// "TYPE CODE LOCATOR: text" of every message but the headings.
std::string messages(const ke_xml_k *list) {
  std::string out;
  for (const xml2_list *l = list ? list->msg_list : nullptr; l; l = l->next) {
    const auto *m = static_cast<const ke_xml_k_msg *>(l->v);
    if (!m->type || std::string(m->type) == KE_K_TYPE_HEADING) continue;
    out += std::string(m->type) + " " + (m->id ? m->id : "") + " " +
           (m->locator ? m->locator : "") + ": " + (m->text ? m->text : "") + "\n";
  }
  return out;
}

TEST(SampleData, FirstControlCheckFindsNoErrors) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  std::unique_ptr<tevqKesaState> s = ke_app_logged_in_state(env, ke_start_params());
  KeErrMessages shown(ke_gui_app());
  s->setCurrent(100, 2025, 1);
  s->syncCurrent(true);
  ASSERT_EQ(s->currentFkn(), 100);

  tevqKesaK k(nullptr, s.get(), true);
  k.setMode(tevqKesaK::KModeAll, 0, 0);
  ASSERT_EQ(k.run(), 0) << k.lastError();
  int hints = 0, errors = 0, pre = 0;
  k.cnt(&hints, &errors, &pre);
  EXPECT_EQ(errors, 0) << messages(k.list());
  EXPECT_EQ(pre, 0) << messages(k.list());
  // The company works with IBAN and BIC: no SEPA conversion is suggested.
  EXPECT_EQ(hints, 0) << messages(k.list());
  EXPECT_TRUE(shown.texts.empty()) << shown.texts[0];
}

TEST(SampleData, PayOutAccountsPassKtoblzcheck) {
  // The Bundesbank check of ktoblzcheck: the bank code with its account
  // check method, and the IBAN.
  const ke_sample_company c = ke_sample_default_company();
  ASSERT_EQ(c.employees.size(), 2u);
  for (const ke_sample_employee &e : c.employees) {
    std::string out;
    EXPECT_EQ(ke_run("ktoblzcheck " + e.blz + " " + e.account + " 2>&1", &out), 0) << out;
    EXPECT_EQ(ke_run("ibanchk " + e.iban + " 2>&1", &out), 0) << out;
    EXPECT_EQ(e.iban.substr(4), e.blz + e.account) << "IBAN of that bank code and account";
  }
}

}  // namespace
