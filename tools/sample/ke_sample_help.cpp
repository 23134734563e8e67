// A small online-help folder of our own for the sample data directory
// (etc/hilfe): the start page, the pages of a few dialogs with their anchor
// and tooltip comments.

#include <filesystem>
#include <fstream>
#include <string>

#include "ke_sample.h"
#include "tev_estack.h"

namespace {

// One page of the table below. Both pointers refer to string literals, so nothing is owned or
// freed. The name is a bare file name that gets joined to the help folder, and the text is
// streamed up to its terminating zero.
struct ke_sample_help_page {
  const char *name;
  const char *text;
};

// Latin-1 text: the sources are compiled to ISO-8859-1.
const ke_sample_help_page kSampleHelpPages[] = {
    {"TevKeHilfe.html",
     "<html><head><title>Hilfe</title></head><body>\n"
     "<!--anchor start-->\n"
     "<h1>KesaOnline - Hilfe</h1>\n"
     "<p>Diese Hilfe beschreibt einige Fenster des Programms.</p>\n"
     "<ul>\n"
     "<li><a href='psgrp.html'>Personengruppen</a></li>\n"
     "<li><a href='hign.html'>Ausgeblendete Hinweise</a></li>\n"
     "<li><a href='exp.html'>Datenexport</a></li>\n"
     "<li><a href='login.html'>Anmelden</a></li>\n"
     "</ul>\n"
     "<p>Das Suchfeld oben rechts durchsucht alle Seiten.</p>\n"
     "</body></html>\n"},
    {"psgrp.html",
     "<html><head><title>Personengruppen</title></head><body>\n"
     "<!--anchor psgrp-->\n"
     "<!--tooltip le_nr Nummer der Personengruppe (1 bis 999)-->\n"
     "<!--tooltip le_name Bezeichnung der Personengruppe-->\n"
     "<h1>Personengruppen</h1>\n"
     "<p>Personengruppen fassen Mitarbeiter einer Firma zusammen.</p>\n"
     "<a name='le_nr'></a><!--anchor le_nr-->\n"
     "<h2>Nummer</h2>\n"
     "<p>Die Nummer ist innerhalb der Firma eindeutig.</p>\n"
     "<p><a href='TevKeHilfe.html'>Zur Startseite</a></p>\n"
     "</body></html>\n"},
    {"hign.html",
     "<html><head><title>Hinweise</title></head><body>\n"
     "<!--anchor hign-->\n"
     "<h1>Ausgeblendete Hinweise</h1>\n"
     "<p>Ein abgewählter Hinweis wird beim Schließen wieder eingeblendet.</p>\n"
     "</body></html>\n"},
    {"exp.html",
     "<html><head><title>Datenexport</title></head><body>\n"
     "<!--anchor exp-->\n"
     "<h1>Datenexport</h1>\n"
     "<p>Der Datenexport schreibt die Mitarbeiterdaten als CSV-Datei.</p>\n"
     "</body></html>\n"},
    {"login.html",
     "<html><head><title>Anmelden</title></head><body>\n"
     "<!--anchor login-->\n"
     "<h1>Anmelden</h1>\n"
     "<p>Wählen Sie Ihren Benutzer und geben Sie Ihr Kennwort ein. Ein Benutzer ohne "
     "eigenes Kennwort lässt das Feld leer.</p>\n"
     "</body></html>\n"},
};

}  // namespace

// Writes the pages in table order and stops at the first failure, so pages written before it stay
// in the folder. A second run replaces pages of the same names and leaves other files there alone.
int ke_sample_write_help(const std::string &dataDir, tev_el_estack *estack) {
  const std::string dir = dataDir + "/etc/hilfe";
  std::error_code ec;
  // Creates missing parents too, so etc need not exist yet. A folder that is already there sets no
  // error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const ke_sample_help_page &p : kSampleHelpPages) {
    // Binary mode writes the literals' bytes unchanged.
    std::ofstream out(dir + "/" + p.name, std::ios::binary | std::ios::trunc);
    out << p.text;
    // A page this small can sit in the stream's buffer, so a full disk may show only when it is
    // flushed. A failed open is caught here as well, because the stream keeps its failure state
    // through the output above.
    if (!out.flush()) {
      tev_err_push(estack, -1, "%s: %s/%s: write fails", TEV_LOC, dir.c_str(), p.name);
      return 1;
    }
  }
  return 0;
}
