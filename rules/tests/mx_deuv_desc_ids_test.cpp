// Identifier tables of the reporting-record descriptions.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mx_deuv_desc.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Checks the functions that translate names into numbers and back for records, fields and field
// types, along with the tables of names. An unknown name gives 0 and an unknown number gives null,
// each with a "cannot map" line on stderr, which is why the failing calls run between
// CaptureStderr() and GetCapturedStderr(). The captures must be paired, as googletest allows just
// one at a time. The last test walks the tables entry by entry and ties their sizes to the numbers
// used above it.
TEST(MxDeuvDescIds, RecordIdsMapBothWaysIgnoringCase) {
  EXPECT_EQ(mx_deuv_desc_rec_map_string2id("MX_DEUV_DESC_REC_ID_NOP"), 1);
  EXPECT_STREQ(mx_deuv_desc_rec_map_id2string(1), "MX_DEUV_DESC_REC_ID_NOP");
  EXPECT_EQ(mx_deuv_desc_rec_map_string2id("mx_deuv_desc_rec_id_dsko"), 2);
  EXPECT_EQ(mx_deuv_desc_rec_map_string2id("MX_DEUV_DESC_REC_ID_EEL_DSLW"), 65);
  EXPECT_EQ(mx_deuv_desc_rec_map_string2id("MX_DEUV_DESC_REC_ID_DSAS_NCSZ"), 147);
  EXPECT_EQ(MX_DEUV_DESC_REC_ID_DBFE, 5);
}

TEST(MxDeuvDescIds, UnknownNamesAndNumbersAreReported) {
  struct {
    // The null entry shows that a name without text is handled like an unknown one.
    const char *text;
  } names[] = {{"MX_DEUV_DESC_REC_ID_EEL_VOSZ"}, {nullptr}};
  for (auto &n : names) {
    CaptureStderr();
    EXPECT_EQ(mx_deuv_desc_rec_map_string2id(n.text), 0);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("mx_deuv_desc_rec_map_string2id()[mx_deuv_desc_rec_xgen#"), std::string::npos)
        << err;
    // A null name is printed as empty quotes, so the expected text is "cannot map ''". The
    // conditional is needed because null can't be appended to a std::string.
    EXPECT_NE(err.find(std::string(": cannot map '") + (n.text ? n.text : "") + "'\n"),
              std::string::npos)
        << err;
  }
  // The numbers just outside the valid range of 1 to 147, and a negative one.
  for (int id : {0, 148, -1}) {
    CaptureStderr();
    EXPECT_EQ(mx_deuv_desc_rec_map_id2string(id), nullptr);
    EXPECT_NE(GetCapturedStderr().find("cannot map '" + std::to_string(id) + "'"),
              std::string::npos);
  }
}

TEST(MxDeuvDescIds, FieldIds) {
  EXPECT_EQ(mx_deuv_desc_fld_map_string2id("MX_DEUV_DESC_FLD_ID_DBFE_KENN"), 2);
  EXPECT_EQ(MX_DEUV_DESC_FLD_ID_DBFE_KENN, 2);
  EXPECT_STREQ(mx_deuv_desc_fld_map_id2string(2), "MX_DEUV_DESC_FLD_ID_DBFE_KENN");
  EXPECT_STREQ(mx_deuv_desc_fld_map_id2string(2317), "MX_DEUV_DESC_FLD_ID_DSAS_DBFU_FEHLER_QMDB");
  EXPECT_STREQ(mx_deuv_desc_fld_map_id2string(21), "MX_DEUV_DESC_FLD_ID_DSKO_HAUSNR");
  EXPECT_STREQ(mx_deuv_desc_fld_map_id2string(2298), "MX_DEUV_DESC_FLD_ID_DSAS_MMDBAP");
  // names no description holds keep their numbers
  EXPECT_EQ(MX_DEUV_DESC_FLD_ID_BWBNV_BW03_VZKVFSA, 1321);
  EXPECT_EQ(MX_DEUV_DESC_FLD_ID_BWBNV_BW03_KVBEITRFSA, 1322);
  EXPECT_EQ(MX_DEUV_DESC_FLD_ID_EUBP_DSST_GDDUE, 1519);
  EXPECT_EQ(MX_DEUV_DESC_FLD_ID_DSSD_DBGT_KENN, 2176);
  EXPECT_EQ(MX_DEUV_DESC_FLD_ID_DSLN_DBGT_KENN, 2234);
  EXPECT_EQ(MX_DEUV_DESC_FLD_ID_DSAS_INTERN, 2277);
  // NOP is known to the number-to-text direction only
  EXPECT_STREQ(mx_deuv_desc_fld_map_id2string(0), "MX_DEUV_DESC_FLD_ID_NOP");
  CaptureStderr();
  // 0 is both the number of NOP and the result for a failed lookup, so the value alone tells
  // nothing; only the message shows that the name was not found.
  EXPECT_EQ(mx_deuv_desc_fld_map_string2id("MX_DEUV_DESC_FLD_ID_NOP"), 0);
  EXPECT_NE(GetCapturedStderr().find("cannot map 'MX_DEUV_DESC_FLD_ID_NOP'"), std::string::npos);
  // The number 1 is a gap: fields have 0 and then 2 to 2317. 2318 is the first number past the
  // end.
  for (int id : {1, 2318}) {
    CaptureStderr();
    EXPECT_EQ(mx_deuv_desc_fld_map_id2string(id), nullptr);
    EXPECT_NE(GetCapturedStderr().find("mx_deuv_desc_fld_map_id2string()[mx_deuv_desc_fld_xgen#"),
              std::string::npos);
  }
}

TEST(MxDeuvDescIds, FieldTypes) {
  EXPECT_EQ(mx_deuv_desc_fld_map_string2type("mx_deuv_desc_fld_type_num"), 2);
  EXPECT_EQ(mx_deuv_desc_fld_map_string2type("MX_DEUV_DESC_FLD_TYPE_DATE"), 3);
  EXPECT_STREQ(mx_deuv_desc_fld_map_type2string(1), "MX_DEUV_DESC_FLD_TYPE_STRING");
  // The cast gives both elements the same type. With a bare nullptr the type of the braced list
  // couldn't be deduced.
  for (const char *t : {"MX_DEUV_DESC_FLD_TYPE_TEXT", static_cast<const char *>(nullptr)}) {
    CaptureStderr();
    EXPECT_EQ(mx_deuv_desc_fld_map_string2type(t), 0);
    EXPECT_NE(GetCapturedStderr().find("cannot map '"), std::string::npos);
  }
  CaptureStderr();
  EXPECT_EQ(mx_deuv_desc_fld_map_type2string(4), nullptr);
  // Ends the capture although its text isn't examined; otherwise stderr would stay redirected.
  GetCapturedStderr();
}

TEST(MxDeuvDescIds, EveryNameRoundTripsAndValuesAreDistinct) {
  // Bundles a table with its two lookup functions, so that one loop can put all three kinds
  // through the same checks.
  struct Tab {
    const mx_xgen_enum *tab;
    int count;
    int (*s2i)(const char *);
    const char *(*i2s)(int);
    int expected;
  } tabs[] = {
      {mx_deuv_desc_rec_id_names, mx_deuv_desc_rec_id_names_count, mx_deuv_desc_rec_map_string2id,
       mx_deuv_desc_rec_map_id2string, 147},
      {mx_deuv_desc_fld_id_names, mx_deuv_desc_fld_id_names_count, mx_deuv_desc_fld_map_string2id,
       mx_deuv_desc_fld_map_id2string, 2317},
      {mx_deuv_desc_fld_type_names, mx_deuv_desc_fld_type_names_count,
       mx_deuv_desc_fld_map_string2type, mx_deuv_desc_fld_map_type2string, 3},
  };
  for (const Tab &t : tabs) {
    EXPECT_EQ(t.count, t.expected);
    std::set<int> values;
    std::set<std::string> names;
    for (int i = 0; i < t.count; ++i) {
      values.insert(t.tab[i].value);
      names.insert(t.tab[i].name);
      EXPECT_STREQ(t.i2s(t.tab[i].value), t.tab[i].name);
      // Entries marked reverse_only can be found by number only, so the way from name to number is
      // left out for them.
      if (!t.tab[i].reverse_only) {
        EXPECT_EQ(t.s2i(t.tab[i].name), t.tab[i].value) << t.tab[i].name;
      }
    }
    // A set drops duplicates, so a size equal to the count proves that no number is used twice;
    // the names are checked likewise.
    EXPECT_EQ(static_cast<int>(values.size()), t.count);
    EXPECT_EQ(static_cast<int>(names.size()), t.count);
    // Applies to the field table alone, as 1 is a valid record id and field type. It agrees with
    // the count: 0 plus the 2316 numbers from 2 to 2317 makes 2317.
    EXPECT_EQ(values.count(1) && t.tab == mx_deuv_desc_fld_id_names, 0u);
  }
}
