// The further services of the main-window interface: notes, conditional
// boxes, keys, temporary files. Services whose windows belong to later
// layers (company and employee windows, the control check, the bank chooser,
// the online help, the HTTP transfer object) answer here as "nothing open" or
// "not available" until those layers take them over.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_std.h"

int tevqKesaState::noteCount(int pnr) const {
  if (!notes_) return 0;
  int n = 0;
  if (pnr == 0 && notes_->note_firma) n += tev_xml2_el_list_count(notes_->note_firma->note_list);
  for (xml2_list *l = notes_->note_personal_list; l; l = l->next) {
    auto *np = static_cast<ke_xml_note_personal *>(l->v);
    if (pnr == 0 || (np->pnr && atoi(np->pnr) == pnr)) n += tev_xml2_el_list_count(np->note_list);
  }
  return n;
}

bool tevqKesaState::hasOnlineHelp() const {
  return std::filesystem::is_directory(keHome_ + "/etc/hilfe");
}

void tevqKesaState::onlineHelp(const char *, bool) {}

std::string tevqKesaState::onlineHelpTooltip(const char *) const { return {}; }

int tevqKesaState::wrCurrentNotes() {
  if (!notes_ || currentFKN_ <= 0 || !spool_) return 0;
  std::string dir = spool_->dirName(currentFKN_, 0, 0);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, dir.c_str());
  if (saveNotes(path.c_str(), currentFKN_, notes_, wd_err_anchor()) != 0) {
    tevq_err("%s: saveNotes() fails", TEV_LOC);
    return 1;
  }
  log_.fileSaved(path.c_str());
  return 0;
}

int tevqKesaState::AskDialogConditional(int id, const char *button1, const char *button2,
                                        const char *button3, int defaultButton, int answerIfOff,
                                        const char *text) {
  if (config_ && ke_xml_config_cinfo_find(config_->cinfo_list, id)) return answerIfOff;
  return tevq_ask(button1, button2, button3, defaultButton, "%s", text ? text : "");
}

void tevqKesaState::showConditionalInfo(int id, bool, const char *text) {
  if (config_ && ke_xml_config_cinfo_find(config_->cinfo_list, id)) return;
  tevq_stdInfo("%s", text ? text : "");
}

void tevqKesaState::askConfigDirPermanent(const char *what, char **flagField, char **dirField,
                                          const char *dir) {
  if (!config_ || !dir) return;
  int r = tevq_ask(nullptr, "&Ja", "&Nein", 2,
                   "<qt>Soll das Verzeichnis <i>%s</i> künftig als Standard für %s verwendet "
                   "werden?</qt>",
                   dir, what ? what : "");
  if (r != 11) return;
  ke_xml_set_text(flagField, "0");
  ke_xml_set_text(dirField, dir);
  if (wrConfig(true) != 0) tevq_internalError(TEV_LOC);
}

void tevqKesaState::showReadOnlyInfo() {
  tevq_stdInfo("<qt>Der gewählte Abrechnungszeitraum kann nicht mehr geändert werden.</qt>");
}

int tevqKesaState::prf(void *) { return 0; }

void tevqKesaState::selectBank(QWidget *, QLineEdit *, QLineEdit *) {}

Globals *tevqKesaState::ldFinanzamt() {
  if (!glob_) return nullptr;
  if (globalsLoadFamt(glob_, keHome_.c_str(), wd_err_anchor()) != 0) {
    tevq_err("%s: globalsLoadFamt() fails", TEV_LOC);
    return nullptr;
  }
  return glob_;
}

tevDocuments::HttpTransfer *tevqKesaState::httpTransfer() {
  throw "the HTTPS transfer object is not part of this build";
}

