#pragma once
// The fake main window with an activity-key file in the etc folder of its
// program directory, for the activity-key dialog and its search wizard.

#include <gtest/gtest.h>

#include <string>

#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_scripted_answers.h"

class KeAngttTest : public ::testing::Test {
 protected:
  KeAngttTest();
  ~KeAngttTest() override;

  // Writes "angtt2010.xml" with these entries ({K, N}; null leaves the
  // element out) in Latin-1.
  void writeAngtt(std::initializer_list<std::pair<const char *, const char *>> entries);
  // Writes three activities: 43104 software development, 71402 office work
  // and 72213 accounting (the search tests count on exactly these).
  void useThreeAngtt();
  std::string angttPath() const;
  // The texts of the boxes shown so far, joined (Latin-1).
  std::string shownTexts() const;

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeScriptedAnswers answers;
};
