#pragma once
// The data-import tests: company 100 with five employees in the period
// March 2025 (files enciphered with a test key, written with the program's
// own writers), the fake main window on it, the payroll constants of 2025,
// and helpers that write import files and read back employee files.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ke_check_harness.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_fuse_mount.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"

class tevqKesaDataImpFilter;
class tevqKesaImportAssistent;
struct l_xml2_el_firma_la;
struct l_xml2_el_personal;

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes an import file into the scratch folder; returns its path.
  std::string file(const std::string &name, const std::string &bytes);
  // The path of a fixture file of import/tests/fixtures.
  static std::string fixture(const std::string &name);
  // Recognises path with the filter; the list dump, or "!" + reasons when
  // not recognised.
  std::string parse(tevqKesaDataImpFilter &f, const std::string &path);
  // The employee's stored record (owned by the caller).
  l_xml2_el_personal *stored(int pnr);
  // The company wage type of that number.
  l_xml2_el_firma_la *firmaLa(const char *la);
  // Writes the period of the company fixture again.
  void writePeriod();
  // Opens the data directory to its group, as an office shares it among its
  // clerks (private again when the test ends); onFuse: as its file server
  // shows it, through a FUSE mount at its path (false when none can be made,
  // why in fuseWhy).
  bool shareDataDir(bool onFuse = false);
  // Moves employee pnr's file out of the data directory, as a clerk could,
  // and leaves a link to it in its place; where the file went.
  std::string plantLink(int pnr);
  // The assistant shown, the file's path typed into its field and "Datei
  // laden" clicked, as a person loads a file.
  static void showAndLoad(tevqKesaImportAssistent &w, const std::string &path);

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeFixtureStack st;
  KeCheckEnv env;
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  std::string fuseWhy;

 private:
  std::unique_ptr<KeFuseMount> mount_;
};

// A compact text of an import list: "HDR fkn/mo/year|" then per employee
// "pnr[st,sv,u]{la:betrag:std:zuschlag:kost:kotr ...}<year/mo:days>" joined
// by "|"; absent values are empty.
std::string ke_imp_dump(const tevqKesaDataImpFilter &f);
