// LODAS movement data: the company profiles, the wage-type translation, the
// consultant/client gate, the period column and the section rules.

#include <string>

#include "ke_import_rows.h"
#include "tevqKesaDataImpFilterLodas.h"

namespace {

const std::string kLodasHead =
    "[Allgemein]\nBeraterNr=87545\nMandantenNr=697\n[Satzbeschreibung]\n1;u_lod_bwd;x\n"
    "[Bewegungsdaten]\n";

}  // namespace

using LodasImport = ImportRowsTest;

TEST_F(LodasImport, SecondProfileTranslatesWageTypes) {
  tevqKesaDataImpFilterLodas f(&kesa, st, nullptr);
  // Both companies use the same profile; one filter object switches between them.
  for (int fkn : {312671, 312716}) {
    f.setCompany(fkn);
    // The columns are the leading 1, date, personnel number, wage type, hours and one more. Wage
    // types 1, 5 and 8 are translated to 151, 9005 and 160, while 67 has no translation and is
    // padded to 067. Hours of 0 or less drop the line, but an empty hours field is an error.
    run(f, {
        {"translation 1, 67, 5",
         kLodasHead + "1;15.03.2025;7;1;8,5;x\n1;01.03.2025;7;67;2;x\n1;31.03.2025;8;5;1.5;x\n",
         "7{151::8.5::: 067::2:::}|8{9005::1.5:::}"},
        {"sections in any case, white space",
         "  [ALLGEMEIN]\nberaternr=87545\nMANDANTENNR=697\n[bewegungsdaten]  \n\n"
         "1;15.03.2025;7;8;3;x\n",
         "7{160::3:::}"},
        {"hours 0 and negative skipped",
         kLodasHead + "1;15.03.2025;7;1;0;x\n1;15.03.2025;7;1;-2;x\n1;15.03.2025;7;1;1;x\n",
         "7{151::1:::}"},
        {"another month", kLodasHead + "1;15.02.2025;7;1;1;x\n",
         "!Fehler Zeitraum '02.2025' (erwartet: '03.2025')"},
        {"short date", kLodasHead + "1;1.3.2025;7;1;1;x\n", "!Fehler Zeitraum"},
        {"client missing", "[allgemein]\nBeraterNr=87545\n[bewegungsdaten]\n1;15.03.2025;7;1;1;x\n",
         "!nicht unterstuetzter berater/mandant '87545/-1' (erwartet '87545/697')"},
        {"other consultant", "[allgemein]\nBeraterNr=1\nMandantenNr=697\n[bewegungsdaten]\n"
                             "1;15.03.2025;7;1;1;x\n",
         "!berater/mandant '1/697'"},
        {"column count", kLodasHead + "1;15.03.2025;7;1;1\n", "!5 cols; 6 expected"},
        {"line not starting with 1", kLodasHead + "2;15.03.2025;7;1;1;x\n", "!unexpected line"},
        {"line before a section", "x\n[allgemein]\n", "!unexpected line 'x'"},
        {"unknown section", "[anders]\n", "!undefinierter Dateibereich '[anders]'"},
        {"wage type empty", kLodasHead + "1;15.03.2025;7;;1;x\n", "!parse error at line #7"},
        {"hours empty", kLodasHead + "1;15.03.2025;7;1;;x\n", "!parse error at line #7"},
        {"hours no number", kLodasHead + "1;15.03.2025;7;1;1h;x\n", "!is no number"},
        {"personnel number 0", kLodasHead + "1;15.03.2025;0;1;1;x\n", "!out of range"},
        {"empty file", "", "!empty file"},
    });
  }
}

TEST_F(LodasImport, FirstProfileAndOtherCompanies) {
  tevqKesaDataImpFilterLodas f(&kesa, st, nullptr);
  f.setCompany(202358);
  // This profile has eleven columns: hours in the sixth, wage type in the ninth, personnel number
  // in the tenth. So 4,5 with 20 and 12 gives employee 12 wage type 20, without padding.
  run(f, {{"unpadded, no consultant needed", "[bewegungsdaten]\n1;15.03.2025;;;;4,5;;;20;12;\n",
           "12{20::4.5:::}"},
          {"column count", "[bewegungsdaten]\n1;15.03.2025;7;1;1;x\n", "!6 cols; 11 expected"}});
  // 312672 lies between the two accepted numbers of the other profile, which shows that single
  // numbers are compared and not a range.
  for (int fkn : {100, 312672}) {
    f.setCompany(fkn);
    run(f, {{"other company", kLodasHead + "1;15.03.2025;7;1;1;x\n",
             "!nicht unterstuetzte fkn"}});
  }
}
