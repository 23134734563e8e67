/*
 * The conversion and clean-up calls go to the matching function in convSpoolInstalled when one is
 * set there, and otherwise to a built-in fallback. The file fallbacks parse into a fresh object
 * tree, check the format and write the tree out, so an unsupported format never reaches the
 * writing step. Their failures push a line on the error stack and return 1. setImpl replaces the
 * whole table, so an entry left null in the new one goes back to its fallback.
 */
#include "tevqKesaConvSpool.h"

#include "common_xml.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "tev_estack.h"

char *renameFailedDir = nullptr;
bool renameFailedByConversion = false;

namespace {
tevqKesaConvSpoolImpl convSpoolInstalled;
}  // namespace

void tevqKesaConvSpool::setImpl(const tevqKesaConvSpoolImpl &impl) { convSpoolInstalled = impl; }

int tevqKesaConvSpool::convFileFirma(tevqKesaSpoolOwner *owner, int fkn, int year, const char *src,
                                     const char *dst, int format, tevqKesaSpool *spool) {
  // The installed function gets dst as passed, even when null; the replacement by src below serves
  // the fallback only.
  if (convSpoolInstalled.convFileFirma)
    return convSpoolInstalled.convFileFirma(owner, fkn, year, src, dst, format, spool);
  (void)owner;
  (void)year;
  if (!dst) dst = src;
  tev_el_estack *estack = wd_err_anchor();
  auto *mp = static_cast<ke_xml_firma *>(ke_xml_firma_new(nullptr, nullptr));
  int rc = 0;
  if (commonParseXML(src, mp, ke_xml_firma_desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    // Tested after parsing, so an unreadable file is reported as that; format 24, for example,
    // ends here with 1 and without a write to dst.
    rc = 1;
  } else if (format != 5 && format != 25) {
    tev_err_push(estack, -1, "%s: export format %d cannot be converted", TEV_LOC, format);
    rc = 1;
  } else if (commonWriteXML(dst, mp, ke_xml_firma_desc, fkn, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_firma_free(mp);
  return rc;
}

int tevqKesaConvSpool::convPersonal(ke_xml_personal *personal, int format) {
  if (convSpoolInstalled.convPersonal) return convSpoolInstalled.convPersonal(personal, format);
  // A null record counts as done, whatever the format.
  if (!personal || format == 5 || format == 25) return 0;
  wd_err_push(-1, "%s: export format %d cannot be converted", TEV_LOC, format);
  return 1;
}

int tevqKesaConvSpool::convFilePersonal(int fkn, int year, const char *src, const char *dst,
                                        int format) {
  if (convSpoolInstalled.convFilePersonal)
    return convSpoolInstalled.convFilePersonal(fkn, year, src, dst, format);
  (void)year;
  tev_el_estack *estack = wd_err_anchor();
  auto *mp = static_cast<ke_xml_personal *>(ke_xml_personal_new(nullptr, nullptr));
  int rc = 0;
  // The format check is left to convPersonal, so an installed convPersonal takes part even while
  // the convFilePersonal entry is null.
  if (commonParseXML(src, mp, ke_xml_personal_desc, fkn, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    rc = 1;
  } else if (convPersonal(mp, format) != 0) {
    tev_err_push(estack, -1, "%s: convPersonal() fails", TEV_LOC);
    rc = 1;
  } else if (commonWriteXML(dst, mp, ke_xml_personal_desc, fkn, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    rc = 1;
  }
  ke_xml_personal_free(mp);
  return rc;
}

int tevqKesaConvSpool::cleanup(tevqKesaSpoolOwner *owner) {
  return convSpoolInstalled.cleanup ? convSpoolInstalled.cleanup(owner) : 0;
}
