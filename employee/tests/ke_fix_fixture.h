#pragma once
// A company with wage types of every kind the fixed wage types page tells
// apart (attribute sets in ATTR_VAL), cost centres, and an employee record
// to fill the pages with; the fake main window in period 06.2024.

#include <gtest/gtest.h>

#include <string>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "pers_userdata.h"

struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct l_xml2_el_personal_la2;
class QDialog;

class KeFixPageTest : public ::testing::Test {
 protected:
  KeFixPageTest();
  ~KeFixPageTest() override;

  // Appends a fixed wage type to the employee record.
  l_xml2_el_personal_la2 *addLa2(const char *la, const char *seqnr, const char *betrag,
                                 const char *from, const char *to);
  // Appends a company wage type with an attribute set.
  void addFirmaLa(const char *la, const char *name, const char *attr);
  // The objectName of the widget drawn red (the refused field while its
  // message box is open).
  static std::string redField();
  // The texts of the boxes shown so far, joined (Latin-1).
  std::string shownTexts() const;

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeScriptedAnswers answers;
  l_xml2_el_firma *firma;
  pers_userdata pu;
};
