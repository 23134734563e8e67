#pragma once
// The change-protocol services a change-log page needs: the file comparison
// that fills a protocol, its rich text and its printout. They belong to the
// payroll-run layer, which installs its implementation at start-up
// (keDiffProtServicesInstall); the pages ask tevqKesaDiffProtIf::installed().

#include <string>

class QPrinter;
class tevqKesaIf;
struct tev_xml2_diff_prot;

class tevqKesaDiffProtIf {
 public:
  virtual ~tevqKesaDiffProtIf() = default;

  // Compares previous (null: no previous period) with current and appends the
  // lines to prot; 0, or 1 with lines on the application's error stack.
  virtual int cmpFile(tevqKesaIf *kesa, struct tev_xml2_diff_prot *prot, int flags,
                      const char *previous, const char *current) = 0;
  // Rich text of prot, ISO-8859-1.
  virtual std::string fmt(tevqKesaIf *kesa, const struct tev_xml2_diff_prot *prot,
                          bool onlyAbsences) = 0;
  // Paints prot on the printer; 0, 1 with lines on the application's error
  // stack, or 2 when the print-out cannot be made (told to the clerk).
  virtual int print(tevqKesaIf *kesa, QPrinter *printer, const struct tev_xml2_diff_prot *prot,
                    const char *title) = 0;

  // The installed services (not owned), null while none are.
  static tevqKesaDiffProtIf *installed();
  static void install(tevqKesaDiffProtIf *services);
};
