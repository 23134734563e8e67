/*
 * Checks around dialogs and two configuration flags; a flag counts as unset while kesa or its
 * configuration is null, so a delete is then asked about.
 */
#include "ke_pers_dialog_steps.h"

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevqKesaIf.h"
#include "tevq_err.h"

bool kePersDialogReady(bool ok, const char *dialogClass, const char *where) {
  if (ok) return true;
  tevq_err("%s: %s constructor fails", where, dialogClass);
  tevq_internalError(where);
  return false;
}

bool kePersAsksBeforeDelete(tevqKesaIf *kesa) {
  // Only the value "1" turns the question off.
  const bool noAsk =
      kesa && kesa->config() && ke_xml_same_text(kesa->config()->fl_in_no_ask_del, "1");
  return !noAsk;
}

bool kePersAutoDec(tevqKesaIf *kesa) {
  return kesa && kesa->config() && ke_xml_same_text(kesa->config()->fl_in_auto_dec, "1");
}
