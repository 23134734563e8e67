// The Zorvat time-recording export: hour sums per wage type, absence codes,
// days against the month's length and the line rules.

#include <string>

#include "ke_import_rows.h"
#include "mx_const_ufz_ids.h"
#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"
#include "tevqKesaDataImpFilterZorv.h"

namespace {

// A booking of twelve fields.
std::string zorvLine(const char *pnr, const char *code, const char *day, const char *hours) {
  // Number, code and day are fields four to six and the hours field ten; the two separators at the
  // end make it twelve.
  return std::string("a;b;c;") + pnr + ";" + code + ";" + day + ";;;;" + hours + ";;\n";
}

// The letter comes from the year's constants, so the expected days follow the table. The id must
// be in it, as the result is used untested.
char zorvAid(const mx_const *c, int id) { return mx_const_ufz_lookup_id(c->ufz_list, id)->aid[0]; }

}  // namespace

using ZorvImport = ImportRowsTest;

TEST_F(ZorvImport, HourSumsAbsencesAndLineRules) {
  const mx_const *c = env.constants(2025);
  std::string days(31, '.');
  // Codes 1000, 1001 and 1009 stand for these three absences in this order. Day 1 is booked as
  // 1002 first and as 1000 later, and the later code stays.
  days[0] = zorvAid(c, MX_CONST_UFZ_ID_LFZ);
  days[1] = zorvAid(c, MX_CONST_UFZ_ID_KG);
  days[30] = zorvAid(c, MX_CONST_UFZ_ID_UF);
  // Seventeen fields, with the hours still in the tenth, so both lengths are read alike.
  const std::string seventeen = "a;b;c;8;20;;;;;1;;;;;;;\n";
  tevqKesaDataImpFilterZorv f(&kesa, st, nullptr);
  // Hours are summed per employee and wage type, where 10 and 010 are the same: 2.5 + 3 + 1.25
  // gives 6.75. Empty hours add no wage type. The sum is shown with two decimals and a half goes
  // up, so 0.115 + 0.01 = 0.125 becomes 0.13. A single line of 13 fields refuses the file, the
  // good line before it included.
  run(f, {
      {"hour sums", zorvLine("7", "10", "", "2,5") + zorvLine("7", "010", "", "3") +
                        zorvLine("8", "10", "", "1") + zorvLine("7", "10", "", "1.25") +
                        zorvLine("7", "11", "", ""),
       "7{010::6.75:::}|8{010::1.00:::}"},
      {"a sum's half hundredth rounds up", zorvLine("6", "10", "", "8,125") +
                                               zorvLine("5", "10", "", "0,115") +
                                               zorvLine("5", "10", "", "0,01"),
       "6{010::8.13:::}|5{010::0.13:::}"},
      {"17 fields", seventeen, "8{020::1.00:::}"},
      {"code 1020 only creates the entry", zorvLine("9", "1020", "", ""), "9"},
      {"absence codes, later one wins",
       zorvLine("7", "1002", "1", "") + zorvLine("7", "1000", "1", "") +
           zorvLine("7", "1001", "2", "") + zorvLine("7", "1009", "31", ""),
       ("7<2025/3:" + days + ">").c_str()},
      {"unknown code", zorvLine("7", "1010", "1", ""), "!unknown LA '1010'"},
      {"code no number", zorvLine("7", "1x", "1", "1"), "!unknown LA '1x'"},
      {"hours no number", zorvLine("7", "10", "", "2h"), "!hours '2h' is no number"},
      {"day empty", zorvLine("7", "1000", "", ""), "!day '' out of range"},
      {"day 32", zorvLine("7", "1000", "32", ""), "!day '32' out of range"},
      {"13 fields refuse the file", zorvLine("7", "10", "", "1") + "a;b;c;7;10;;;;;1;;;\n",
       "!13 cols; 12 or 17 expected"},
      {"personnel number 1000000", zorvLine("1000000", "10", "", "1"), "!out of range"},
      {"empty file", "", "!empty file"},
  });
  // Day 31 was good in March; in February 2025 the limit is 28, so it depends on the current
  // period.
  kesa.setCurrent(100, 2025, 2);
  run(f, {{"31 February", zorvLine("7", "1000", "31", ""), "!day '31' out of range"}});
}
