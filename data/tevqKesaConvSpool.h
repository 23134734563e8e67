#pragma once
// Conversion of data of older releases, as the data directory calls it: the
// company and employee files of older export formats and the clean-up of
// trees older releases left behind. The import filters take this over; until
// then the current format (25) and format 5 need no step, and the clean-up
// has nothing to remove.

struct ke_xml_personal;
class tevqKesaSpool;
class tevqKesaSpoolOwner;

class tevqKesaConvSpool {
 public:
  // Reads the company file src with fkn, applies the steps from format up
  // to the current one and writes dst with fkn. 0, or 1 with lines pushed.
  static int convFileFirma(tevqKesaSpoolOwner *owner, int fkn, int ignored, const char *src,
                           const char *dst, int format, tevqKesaSpool *spool);
  // The same for an employee file.
  static int convFilePersonal(int fkn, int ignored, const char *src, const char *dst,
                              int format);
  // The employee steps in memory; 0 for formats 5 and 25 and a null record.
  static int convPersonal(ke_xml_personal *personal, int format);
  // Removes leftovers of older data-directory releases; 0 in a run mode and
  // when there is nothing to remove.
  static int cleanup(tevqKesaSpoolOwner *owner);
};
