/*
 * Forwards the three change-protocol calls of an interface to free functions of the run code, and
 * registers the object that does so. It holds no state of its own.
 */
#include "keDiffProtServices.h"

#include "keFmtDiffProt.h"
#include "kePrintDiffProt.h"
#include "ke_cmp_file.h"

// The leading :: is needed, since inside the class the plain name would find this method instead
// of the free function.
int keDiffProtServices::cmpFile(tevqKesaIf *kesa, struct tev_xml2_diff_prot *prot, int flags,
                                const char *previous, const char *current) {
  // No package: the comparison only fills the protocol; deleted employees stay in it.
  return ::cmpFile(kesa, nullptr, prot, flags, previous, current, false);
}

std::string keDiffProtServices::fmt(tevqKesaIf *kesa, const struct tev_xml2_diff_prot *prot,
                                    bool onlyAbsences) {
  return keFmtDiffProt(kesa, prot, onlyAbsences);
}

int keDiffProtServices::print(tevqKesaIf *kesa, QPrinter *printer,
                              const struct tev_xml2_diff_prot *prot, const char *title) {
  return kePrintDiffProt(kesa, printer, prot, title);
}

void keDiffProtServicesInstall() {
  // Built on the first call and kept until the program ends, so the installed pointer stays valid;
  // later calls pass the same address.
  static keDiffProtServices services;
  tevqKesaDiffProtIf::install(&services);
}
