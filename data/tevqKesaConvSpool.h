#pragma once
// Conversion of data of older releases, as the data directory calls it: the
// company and employee files of older export formats and the clean-up of
// trees older releases left behind. The import layer fills in the real
// conversions at start-up (setImpl); until then the current format (25) and
// format 5 need no step, and the clean-up has nothing to remove.

struct ke_xml_personal;
class tevqKesaSpool;
class tevqKesaSpoolOwner;

// The conversions that the import layer installs; a null entry keeps the
// stand-in.
struct tevqKesaConvSpoolImpl {
  int (*convFileFirma)(tevqKesaSpoolOwner *owner, int fkn, int year, const char *src,
                       const char *dst, int serial, tevqKesaSpool *spool) = nullptr;
  int (*convFilePersonal)(int fkn, int year, const char *src, const char *dst,
                          int serial) = nullptr;
  int (*convPersonal)(ke_xml_personal *personal, int serial) = nullptr;
  int (*cleanup)(tevqKesaSpoolOwner *owner) = nullptr;
};

class tevqKesaConvSpool {
 public:
  // Reads the company file src with fkn, applies the steps from format up
  // to the current one and writes dst (src when null) with fkn. 0, or 1
  // with lines pushed.
  static int convFileFirma(tevqKesaSpoolOwner *owner, int fkn, int year, const char *src,
                           const char *dst, int format, tevqKesaSpool *spool);
  // The same for an employee file.
  static int convFilePersonal(int fkn, int year, const char *src, const char *dst, int format);
  // The employee steps in memory.
  static int convPersonal(ke_xml_personal *personal, int format);
  // Removes leftovers of older data-directory releases; 0 in a run mode and
  // when there is nothing to remove.
  static int cleanup(tevqKesaSpoolOwner *owner);

  // Installs the real conversions (an empty table restores the stand-in).
  static void setImpl(const tevqKesaConvSpoolImpl &impl);
};

// The pending rename notice: the folder whose rename failed (heap text, or
// null) and whether the data conversion left it. Whoever shows the notice
// frees the path and clears both.
extern char *renameFailedDir;
extern bool renameFailedByConversion;
