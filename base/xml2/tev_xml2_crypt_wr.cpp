// Writer side of the envelope of enciphered files. Placeholder until the cipher
// streams are available: a write with a cipher stream fails cleanly.
#include "tev_xml2_wr_doc.h"

int tev_xml2_wr_attr_crypt_info(tev_xml2_wr_doc *doc, const char *, tev_el_estack *estack) {
  tev_err_push(estack, -1, "%s: cipher streams are not available", TEV_LOC);
  doc->failed = true;
  return 1;
}
int tev_xml2_wr_block(tev_xml2_wr_doc *doc, const void *, const tev_xml2_el_desc *, int, unsigned) {
  doc->failed = true;
  return 1;
}
int wr_fprintf_b64(tev_xml2_wr_doc *doc, const char *, unsigned) {
  doc->failed = true;
  return 1;
}
int tev_xml2_wr_mac_value(tev_xml2_wr_doc *doc, const char *, const char *) {
  doc->failed = true;
  return 1;
}
int tev_xml2_wr_mac_begin(tev_xml2_wr_doc *doc) {
  tev_err_push(doc->estack, -1, "%s: MAC is only supported with AES cs", TEV_LOC);
  doc->failed = true;
  return 1;
}
int tev_xml2_wr_mac_hdl(tev_xml2_wr_doc *doc) {
  doc->failed = true;
  return 1;
}
void tev_xml2_wr_crypt_release(tev_xml2_wr_doc *) {}
