#pragma once
// The change-protocol services of the run code for the change-log pages of the
// dialog framework: the file comparison (cmpFile), the rich text
// (keFmtDiffProt) and the printout (kePrintDiffProt) over the main window.

#include "tevqKesaDiffProtIf.h"

class keDiffProtServices : public tevqKesaDiffProtIf {
 public:
  int cmpFile(tevqKesaIf *kesa, struct tev_xml2_diff_prot *prot, int flags, const char *previous,
              const char *current) override;
  std::string fmt(tevqKesaIf *kesa, const struct tev_xml2_diff_prot *prot,
                  bool onlyAbsences) override;
  int print(tevqKesaIf *kesa, QPrinter *printer, const struct tev_xml2_diff_prot *prot,
            const char *title) override;
};

// Installs the one instance for the whole program (start-up; a second call
// changes nothing).
void keDiffProtServicesInstall();
