// Random texts through every check and counting function: whatever comes in,
// each returns its verdict without reading past a text or ending the program
// (run under the address and undefined-behaviour sanitizers).

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mx_common_misc.h"
#include "mx_deuv_val.h"
#include "mx_deuv_val_adr.h"
#include "mx_misc.h"
#include "mx_stnr.h"
#include "mx_ufz.h"
#include "mx_ufz_test_support.h"
#include "tev_estack.h"

namespace {

// The seed is fixed by the caller and all draws share one generator, so a run can be repeated.
// Adding or reordering a draw changes every text after it.
class RandomText {
 public:
  explicit RandomText(unsigned seed) : rng_(seed) {}
  // Mostly characters the checks look at, some arbitrary Latin-1 bytes.
  std::string next(int max_len) {
    static const std::string kAlphabet =
        "0123456789 .,-/'()\"`?+VWStMDabcoufkBPZ.äöüÄÖÜßéÉ";
    // Both bounds are included, so empty texts occur as well.
    const int n = std::uniform_int_distribution<int>(0, max_len)(rng_);
    std::string s;
    for (int i = 0; i < n; i++) {
      // One character in ten is arbitrary. The range starts at 1 because a zero byte would end the
      // C string early, and size() would no longer match what the checks see.
      if (std::uniform_int_distribution<int>(0, 9)(rng_) == 0)
        s += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng_));
      else
        s += kAlphabet[std::uniform_int_distribution<size_t>(0, kAlphabet.size() - 1)(rng_)];
    }
    return s;
  }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

TEST(RulesChecksRandom, FieldChecksTakeAnyText) {
  RandomText r(4711);
  mx_deuv_val_res res{};
  tev_el_estack *es = tev_err_new();
  for (int i = 0; i < 20000; i++) {
    const std::string a = r.next(20);
    const std::string b = r.next(4);
    const char *t = a.c_str();
    // A braced list is evaluated from left to right, so the random pick inside it stays
    // repeatable. All the checks write to the same res, which also tries them on a result already
    // filled.
    for (int v : {mx_deuv_val_btrnr(t, &res), mx_deuv_val_svnr(t, b.c_str(), r.pick(-1, 1), &res),
                  mx_deuv_val_unr(t, &res), mx_deuv_val_stidnr(t, &res),
                  mx_deuv_val_bv_mnr(t, &res), mx_deuv_val_no_lead_blank(t, &res),
                  mx_deuv_val_name(t, &res), mx_deuv_val_vname(t, &res),
                  mx_deuv_val_titel(t, &res), mx_deuv_val_ort(t, b.c_str(), &res),
                  mx_deuv_val_str(t, b.c_str(), &res), mx_deuv_val_adr_zus(t, &res),
                  mx_deuv_val_plz(t, b.c_str(), &res),
                  mx_deuv_val_plz_lkz(nullptr, b.c_str(), t, &res), mx_deuv_val_lkz(t, &res),
                  mx_deuv_val_tel(t, &res)})
      ASSERT_TRUE(v == 0 || v == 1) << a;
    // Called only with 15 characters, the length mx_deuv_val_unr demands; the digits may still be
    // anything.
    if (a.size() == 15) mx_deuv_val_unr_pz(t);
    int err = 0;
    char msg[128];
    const std::string bufa = std::to_string(r.pick(0, 9999));
    const int rc = mx_chk_stnr(t, bufa.c_str(), &err, msg, es);
    ASSERT_TRUE(rc == 0 || rc == 1);
    // msg starts uninitialised, so it is read only after a return of 0 with err set.
    if (rc == 0 && err) {
      ASSERT_LT(strlen(msg), 128u);
    }
    // One stack serves all rounds; without this it could grow over 20000 of them.
    tev_err_clear(es);
    mx_stnr_to13(t, bufa.c_str());
  }
  tev_err_free(es);
}

TEST(RulesChecksRandom, CountingTakesAnyDatesAndCodes) {
  RandomText r(815);
  UfzConstants consts;
  tev_el_estack *es = tev_err_new();
  for (int i = 0; i < 5000; i++) {
    // days may have up to 40 characters, more than any month has days.
    const std::string e = r.next(12), x = r.next(12), days = r.next(40);
    const std::string prev = r.next(40);
    // Months 13 and 14 are drawn on purpose, as invalid input.
    const int year = r.pick(1999, 2030), mo = r.pick(1, 14);
    mx_ufz_hdl *h = mx_ufz_hdl_new();
    mx_ufz_hdl_add(h, year, mo, days.c_str());
    // Adds the month before: for January that is month 12 of year - 1.
    mx_ufz_hdl_add(h, mo == 1 ? year - 1 : year, mo == 1 ? 12 : mo - 1, prev.c_str());
    const int sv = mx_ufz_sv_tage3(consts.get(), year, mo, e.c_str(), x.c_str(), h,
                                   r.pick(0, 1), r.pick(0, 1), es);
    // The upper limit is 30, even for months of 31 days.
    ASSERT_TRUE(sv >= -1 && sv <= 30);
    int besch = 0, fz = 0;
    mx_ufz_fz_tage(consts.get(), r.pick(0, 1), year, mo, e.c_str(), x.c_str(), days.c_str(),
                   &besch, &fz, es);
    double d = 0;
    mx_ufz_url_tage(consts.get(), days.c_str(), &d, es);
    mx_ufz_hdl_free(h);
    int dd, mm, yy, years, months;
    mx_common_date_split(e.c_str(), &dd, &mm, &yy);
    mx_common_date_split8(e.c_str(), &dd, &mm, &yy);
    mx_common_age(e.c_str(), year, mo, &years, &months);
    mx_misc_mo_year period;
    mx_misc_parse_mo_year(e.c_str(), x.c_str(), &period, year);
    tev_err_clear(es);
  }
  // This stack is separate from es and was not created here, so it is emptied but not freed.
  tev_err_clear(wd_err_anchor());
  tev_err_free(es);
}

}  // namespace
