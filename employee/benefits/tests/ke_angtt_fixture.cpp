/*
 * Supplies tests with an activity-key XML file below the fake window's program directory. The
 * constructor hands the globals to that window, the write methods replace the file, and the
 * destructor releases the table held in the globals.
 */
#include "ke_angtt_fixture.h"

#include <filesystem>
#include <fstream>

#include "globals.h"
#include "ke_gui_app.h"
#include "ke_xml_angtt.h"

KeAngttTest::KeAngttTest() {
  ke_gui_app();
  kesa.setGlobals(globals.globals());
}

KeAngttTest::~KeAngttTest() {
  // The table is kept in the reference data: each test starts unloaded.
  ke_xml_angtt_free(globals.globals()->angtt);
  // globals is destroyed after this body, so it must not keep the freed pointer.
  globals.globals()->angtt = nullptr;
}

std::string KeAngttTest::angttPath() const {
  return std::string(kesa.keHome()) + "/etc/" + KE_ANGTT_FILE;
}

// Texts go out as they are, so they must already be Latin-1 and contain no XML special characters.
void KeAngttTest::writeAngtt(std::initializer_list<std::pair<const char *, const char *>> entries) {
  std::ofstream out(angttPath(), std::ios::binary | std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\" MODULE=\"ke\" TYPE=\"KE_ANGTT\">\n<E_LIST>\n";
  for (const auto &e : entries) {
    out << "<E>";
    if (e.first) out << "<K>" << e.first << "</K>";
    if (e.second) out << "<N>" << e.second << "</N>";
    out << "</E>\n";
  }
  out << "</E_LIST>\n</TEV_XML2_MAIN>\n";
}

void KeAngttTest::useThreeAngtt() {
  writeAngtt({{"43104", "Berufe in der Softwareentwicklung"},
              {"71402", "Berufe in der Büro- und Sekretariatsarbeit"},
              {"72213", "Berufe in der Buchhaltung"}});
}

std::string KeAngttTest::shownTexts() const {
  std::string s;
  for (const auto &b : answers.shown()) s += b.text.toLatin1().toStdString() + "\n";
  return s;
}
