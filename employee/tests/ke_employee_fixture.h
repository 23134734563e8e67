#pragma once
// The employee window over the fake main window, with the employee layer's
// list and record screen installed, on company 100 whose files are
// enciphered with a test key and written with the program's own writers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QPointer>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "mx_const.h"
#include "tevqKesaPers.h"

class tevqKesaPersListTabImpl;
class tevqKesaPersLg;
class tevqKesaPersListTabListCurrent;
class tevqKesaPersTab2Impl;
class QTreeWidgetItem;
struct l_xml2_el_personal;
struct pers_userdata;

struct l_xml2_el_personal;

// The text elements in which two employee records differ, as " TAG a|b"
// (for the message of a failed comparison).
std::string kePersDiffText(const l_xml2_el_personal *a, const l_xml2_el_personal *b);

// Another program (a child process) reads the employee file at path of the
// company 100 and saves it with the street given; true when it saved.
bool keOtherProgramSavesStreet(const std::string &path, const char *street);

class EmployeeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the company's period (company file, its employees, period info).
  // Employees without the tax class, the health insurer or a contribution
  // key, which the window asks for before it stores an employee, get class
  // 1, insurer 1 and the keys of 1111, and those without street, postal
  // code or town an address in München, unless keepSelections() was called.
  void writePeriod(int year, int mo);
  // The employees are written with the selections they have, none added.
  void keepSelections() { keepSelections_ = true; }
  // Writes a recalculation (type 1, 2) or base file (type 3) of employee p
  // for month/year into the current period folder.
  void writeRecalc(const l_xml2_el_personal *p, int type, int mo, int year, bool byWizard = false);
  // Opens the employee window (its list is read at once).
  void open();

  tevqKesaPersListTabImpl *list() const;
  tevqKesaPersListTabListCurrent *current() const;
  tevqKesaPersTab2Impl *tab() const;
  // Path of a file of the current period folder.
  std::string file(int type, int pnr, int mo = 0, int year = 0) const;
  bool exists(const std::string &path) const;
  // The stored record of a file (owned by the caller; null when unreadable).
  l_xml2_el_personal *stored(const std::string &path);
  // The main row of pnr in the current list, and its i-th child.
  QTreeWidgetItem *row(int pnr) const;
  pers_userdata *rowData(QTreeWidgetItem *item) const;
  // The recalculation row of a type under the main row of pnr (null: none).
  QTreeWidgetItem *child(int pnr, int type) const;
  void selectItem(QTreeWidgetItem *item);
  // The employee pnr chosen in the open window and its monthly wage page
  // brought to the front (null, with a test failure, when there is none).
  tevqKesaPersLg *openMonthlyWages(int pnr);
  // The texts of the boxes shown so far, joined.
  std::string shownTexts() const;

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeFixtureStack st;
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  // Null again once a test deletes it.
  QPointer<tevqKesaPers> win;

 private:
  bool keepSelections_ = false;
};

// The employee window's fixture with the constants of 2025, the globals and
// the company as the program's current ones.
class EmployeeYearTest : public EmployeeWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{nullptr, mx_const_free};
};
