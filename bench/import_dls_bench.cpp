// The DLS import in employees per second: an export of 2,000 employees with
// one employee and one social-insurance line per month over 24 months and 30
// wage types per month (1.44 million payroll lines), imported into an empty
// period with every employee chosen and every wage type assigned (one fixed
// wage type each); the employee files are removed before every run. Beside
// it: reading and splitting all tables of the export once, and writing
// 2,000 employee files alone, the two parts the import cannot do without.

#include <benchmark/benchmark.h>

#include <QDialog>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ke_bench_gui.h"
#include "ke_bench_import_scratch.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tevqKesaDLSExport.h"
#include "tevqKesaDLSImport.h"
#include "tevqKesaDLSImportDialog.h"
#include "tevqKesaSpool.h"

namespace {

// Builds an export folder and an opened period once, on first use, and times three benchmarks over
// them. The import runs with its folder and dialog questions answered by code; the read benchmark
// parses the same folder without touching the period; the write benchmark saves default employee
// records under the names removeEmployees() deletes. Employee files stay behind in the shared
// period, so the import clears them in paused time and does not depend on which benchmark ran
// before.
constexpr int kDlsBenchEmployees = 2000;
constexpr int kDlsBenchMonths = 24;
constexpr int kDlsBenchWageTypes = 30;

// The CSV files have no header row, so cols tells the reader which field is which: its order must
// be the order in which the constructor writes the fields of a row.
void dlsBenchIndexTable(std::ofstream &out, const char *name, const char *url,
                        std::initializer_list<const char *> cols) {
  out << "<Table><URL>" << url << "</URL><Name>" << name << "</Name><VariableLength>";
  for (const char *c : cols) out << "<VariableColumn><Name>" << c << "</Name></VariableColumn>";
  out << "</VariableLength></Table>\n";
}

struct DlsBenchData : keBenchImportScratch {
  std::string dir;

  DlsBenchData() {
    // The same number stands in betr_nr_ag of the sv.csv rows, so change both together.
    ke_xml_set_text(&company.firma()->btnr, "12345678");
    writePeriod();
    dir = kesa.dir().file("dls");
    QDir().mkpath(QString::fromStdString(dir));
    // The named streams stay open until the constructor returns and are flushed by their
    // destructors; the folder is complete only then.
    std::ofstream idx(dir + "/index.xml", std::ios::binary);
    idx << "<?xml version=\"1.0\"?>\n<DataSet><Media><Name>Bench</Name>\n";
    dlsBenchIndexTable(idx, "arbeitgeberstammdaten", "ag.csv",
                       {"ag_name", "ag_strasse_nr", "ag_plz", "ag_ort", "bufa_nr_bfa"});
    dlsBenchIndexTable(idx, "lohnartenstammdaten", "la.csv", {"la_nr", "la_bez"});
    dlsBenchIndexTable(idx, "arbeitnehmerstammdaten", "an.csv",
                       {"abr_jahr", "abr_mon", "pers_nr", "an_vorname", "an_nachname", "geb_dat",
                        "eintritt", "st_kl", "an_konf", "kfb", "iban", "bic", "id_nr"});
    dlsBenchIndexTable(idx, "lohnartenabrechnungsdaten", "laab.csv",
                       {"abr_jahr", "abr_mon", "abr_zahl", "pers_nr", "la_nr", "betrag"});
    dlsBenchIndexTable(idx, "sozialversicherungsdaten", "sv.csv",
                       {"abr_jahr", "abr_mon", "pers_nr", "sv_nr", "pgrs", "bgrs", "taets",
                        "betr_nr_ag", "staatangschl"});
    idx << "</Media></DataSet>\n";
    std::ofstream(dir + "/ag.csv", std::ios::binary)
        << "\"Bench GmbH\";\"Weg 1\";\"12345\";\"Ort\";\"\"\r\n";
    std::ofstream la(dir + "/la.csv", std::ios::binary);
    std::ofstream map(dir + "/la.map", std::ios::binary);
    for (int w = 1; w <= kDlsBenchWageTypes; ++w) {
      la << '"' << w << "\";\"Lohnart " << w << "\"\r\n";
      // Wage type 1 is assigned 101, wage type 30 gets 130; index.xml does not list this file.
      map << w << ';' << 100 + w << '\n';
    }
    std::ofstream an(dir + "/an.csv", std::ios::binary);
    std::ofstream sv(dir + "/sv.csv", std::ios::binary);
    std::ofstream laab(dir + "/laab.csv", std::ios::binary);
    for (int m = 0; m < kDlsBenchMonths; ++m) {
      // m = 0 gives 1/2023, m = 12 gives 1/2024 and m = 23 gives 12/2024, so the whole export lies
      // before the period 3/2025 it is imported into.
      const int year = 2023 + m / 12, mo = m % 12 + 1;
      for (int p = 1000; p < 1000 + kDlsBenchEmployees; ++p) {
        an << '"' << year << "\";\"" << mo << "\";\"" << p
           << "\";\"Anna\";\"Muster\";\"01.02.1980\";\"01.01.2010\";\"1\";\"rk\";\"0,5\";"
              "\"DE02120300000000202051\";\"BYLADEM1001\";\"12345678901\"\r\n";
        sv << '"' << year << "\";\"" << mo << "\";\"" << p
           << "\";\"12010180M513\";\"101\";\"1111\";\"123451291\";\"12345678\";\"DEU\"\r\n";
        // Only the amount is quoted here, while an.csv and sv.csv quote each field, so the
        // splitter meets both forms.
        for (int w = 1; w <= kDlsBenchWageTypes; ++w)
          laab << year << ';' << mo << ";1;" << p << ';' << w << ";\"1.234,50\"\r\n";
      }
    }
  }
  // A file that is not there, as before the first import, is simply passed over.
  void removeEmployees() {
    for (int p = 1000; p < 1000 + kDlsBenchEmployees; ++p)
      std::remove(
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, p, 3, 2025, kesa.currentZrDir()));
  }
};

DlsBenchData &dlsBenchData() {
  static DlsBenchData d;
  return d;
}

void BM_DlsImport(benchmark::State &state) {
  DlsBenchData &d = dlsBenchData();
  for (auto _ : state) {
    state.PauseTiming();
    d.removeEmployees();
    KeScriptedAnswers answers;
    // Answers in place of a user. The import dialog is driven through its own init() and
    // checkValues(), and result() then decides the answer; another kind of dialog gets 0, the
    // value of QDialog::Rejected.
    answers.run([](QDialog *dlg) {
      auto *dls = qobject_cast<tevqKesaDLSImportDialog *>(dlg);
      if (!dls) return 0;
      dls->init();
      dls->checkValues();
      return dls->result();
    });
    state.ResumeTiming();
    tevqKesaDLSImport imp(&d.kesa, nullptr);
    imp.setDirChooser([&d] { return QString::fromStdString(d.dir); });
    // A run that skipped anything counts as failed too, since less work would show up as a higher
    // rate. SkipWithError() does not leave the loop by itself, hence the break.
    if (!imp.on_dls_import() || !imp.skipped().isEmpty()) {
      state.SkipWithError("import");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kDlsBenchEmployees);
}

void BM_DlsReadAndSplitTables(benchmark::State &state) {
  DlsBenchData &d = dlsBenchData();
  for (auto _ : state) {
    tevqKesaDLSIndex index;
    QString err;
    if (tevqKesaDLSReadIndex(QString::fromStdString(d.dir), &index, &err) != 0) abort();
    QStringList lines;
    // Only the three monthly tables are split: 2,000 x 24 = 48,000 rows each for an and sv, and
    // 48,000 x 30 = 1,440,000 for laab. lines is reused, so each table has to take its rows before
    // the next file is read.
    tevqKesaDLSTable an, sv, laab;
    tevqKesaDLSReadLines(index.path[DLS_T_AN], tevqKesaDLSCodec::Latin1, true, &lines, &err);
    an.set(lines, index.cols[DLS_T_AN], DLS_AN_PERS_NR, DLS_AN_ABR_JAHR, DLS_AN_ABR_MON);
    tevqKesaDLSReadLines(index.path[DLS_T_SV], tevqKesaDLSCodec::Latin1, false, &lines, &err);
    sv.set(lines, index.cols[DLS_T_SV], DLS_SV_PERS_NR, DLS_SV_ABR_JAHR, DLS_SV_ABR_MON);
    tevqKesaDLSReadLines(index.path[DLS_T_LAAB], tevqKesaDLSCodec::Latin1, false, &lines, &err);
    laab.set(lines, index.cols[DLS_T_LAAB], DLS_LAAB_PERS_NR, DLS_LAAB_ABR_JAHR,
             DLS_LAAB_ABR_MON);
    benchmark::DoNotOptimize(laab.latestPeriod() + an.rows() + sv.rows());
  }
  state.SetItemsProcessed(state.iterations() * kDlsBenchEmployees);
}

void BM_DlsWriteEmployeeFiles(benchmark::State &state) {
  DlsBenchData &d = dlsBenchData();
  tev_el_estack *st = tev_err_new();
  for (auto _ : state) {
    for (int p = 1000; p < 1000 + kDlsBenchEmployees; ++p) {
      l_xml2_el_personal *rec = personalNewDefault(false, 2025, false);
      char pnr[16];
      // 1000 becomes "001000" in the record, while the file name is built from the plain number.
      snprintf(pnr, sizeof pnr, "%06d", p);
      ke_xml_set_text(&rec->pnr, pnr);
      const std::string file =
          tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, p, 3, 2025, d.kesa.currentZrDir());
      if (savePersonalXML(rec, file.c_str(), 100, "KE_PERSONAL", st) != 0) abort();
      l_xml2_el_personal_free(rec);
    }
  }
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations() * kDlsBenchEmployees);
}

BENCHMARK(BM_DlsImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DlsReadAndSplitTables)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DlsWriteEmployeeFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) { return keBenchGuiMain(argc, argv); }
