// The E2N absence export: the company and period gate, the absence kinds,
// days against the month's length, and the lines it passes over.

#include <string>

#include "ke_import_rows.h"
#include "mx_const_ufz_ids.h"
#include "mx_const_ufz_xgen.h"
#include "mx_const_xgen.h"
#include "tevqKesaDataImpFilterE2N.h"

namespace {

// 31 days with the day letter of absence type id on the given days.
std::string e2nDays(const mx_const *c, int id, std::initializer_list<int> on) {
  // The string has 31 places whatever the month, a dot standing for a day without absence.
  std::string d(31, '.');
  const mx_const_ufz *t = mx_const_ufz_lookup_id(c->ufz_list, id);
  // Days count from 1 and places from 0, so day 31 lands on place 30. The id must be in the table,
  // as the lookup's result is used untested.
  for (int day : on) d[day - 1] = t->aid[0];
  return d;
}

}  // namespace

using E2NImport = ImportRowsTest;

TEST_F(E2NImport, KindsDaysAndGates) {
  const mx_const *c = env.constants(2025);
  const std::string sick31 = e2nDays(c, MX_CONST_UFZ_ID_LFZ, {31});
  const std::string leave = e2nDays(c, MX_CONST_UFZ_ID_U, {3, 4});
  std::string mixed = leave;
  // Place 4 is day 5, where the file gives U first and K after it. The letter comes from day 31 of
  // sick31, since K counts as the same absence as the lower-case k there. The X line and the lines
  // with nine and eleven fields leave no mark.
  mixed[4] = sick31[30];
  tevqKesaDataImpFilterE2N f(&kesa, st, nullptr);
  f.setCompany(202821);
  run(f, {
      {"kind k on 31 March", ";;03/2025\n31;7;k;;;;;;;\n", ("7<2025/3:" + sick31 + ">").c_str()},
      {"U and SU, later line wins, others ignored",
       ";;03/2025\n3;7;U;;;;;;;\n4;7;su;;;;;;;\n5;7;U;;;;;;;\n5;7;K;;;;;;;\n6;7;X;;;;;;;\n"
       "7;7;U;;;;;;\n8;7;U;;;;;;;;\n",
       ("7<2025/3:" + mixed + ">").c_str()},
      {"empty first line: no period check", "\n3;7;U;;;;;;;\n4;7;U;;;;;;;\n",
       ("7<2025/3:" + leave + ">").c_str()},
      {"another month", ";;02/2025\n3;7;U;;;;;;;\n",
       "!Datei passt nicht zum aktuellem Zeitraum oder keine Zeiterfassungsdatei (Datei ';;02/2025')"},
      {"day 32", ";;03/2025\n32;7;U;;;;;;;\n", "!day '32' out of range"},
      {"day 0", ";;03/2025\n0;7;U;;;;;;;\n", "!day '0' out of range"},
      {"day no number", ";;03/2025\nx;7;U;;;;;;;\n", "!day 'x' out of range"},
      {"personnel number 0", ";;03/2025\n3;0;U;;;;;;;\n", "!out of range"},
      {"empty file", "", "!empty file"},
  });
  // The same filter now meets a month of 30 days, so day 31, good in March, is refused. The gate
  // goes by setCompany, as company 100 here does no harm until f itself gets that number.
  kesa.setCurrent(100, 2025, 4);
  run(f, {{"31 April", ";;04/2025\n31;7;k;;;;;;;\n", "!day '31' out of range"}});
  f.setCompany(100);
  run(f, {{"other company", ";;04/2025\n3;7;U;;;;;;;\n", "!nicht unterstuetzte fkn '100'"}});
}
