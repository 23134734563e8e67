/*
 * Maps a window identifier to the dialog, wizard or direct action behind it, runs it, and copies
 * what it reports into one result structure. Modal windows live on the stack of open() and are
 * read out before they are destroyed, while the lists window, the sum reconciliation and the help
 * converter are heap objects held in QPointer members and shown again on later calls. The return
 * value and the result speak of different things: 1 means that work run without a window here
 * failed, whereas a window that could not be built returns 0 with constructed set to false.
 */
#include "tevqKesaWindows.h"

#include <QFile>

#include "tev_estack.h"
#include "tevqKesaBackup.h"
#include "tevqKesaConfig.h"
#include "tevqKesaConfigDta.h"
#include "tevqKesaDataImp.h"
#include "tevqKesaDLSImport.h"
#include "tevqKesaKundeQuellmark.h"
#include "tevqKesaDevelopWikiLoad.h"
#include "tevqKesaDiffProt.h"
#include "tevqKesaExp.h"
#include "tevqKesaFknRename.h"
#include "tevqKesaHign.h"
#include "tevqKesaImp.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportWizard.h"
#include "tevqKesaLV.h"
#include "tevqKesaLogin.h"
#include "tevqKesaMvData.h"
#include "tevqKesaNoteView.h"
#include "tevqKesaRestore.h"
#include "tevqKesaSepaWizard.h"
#include "tevqKesaStartWizard.h"
#include "tevqKesaState.h"
#include "tevqKesaZrRename.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

// Defaulted here rather than in the header, which gives the interface one virtual function with an
// out-of-line definition.
tevqKesaWindows::~tevqKesaWindows() = default;

// Returns string literals, so the caller must not free them. The names are for messages and are
// not unique keys: Lists and CloseLists both give "tevqKesaLV", and some entries name a function
// instead of a class. A value without a case falls through to "?", so a new enumerator needs an
// entry here as well as in open().
const char *tevqKesaWindowsStandIn::className(tevqKesaWindow which) {
  switch (which) {
    case tevqKesaWindow::Login: return "tevqKesaLogin";
    case tevqKesaWindow::DiffProt: return "tevqKesaDiffProt";
    case tevqKesaWindow::Import: return "tevqKesaImp";
    case tevqKesaWindow::ImportWizard: return "tevqKesaImportWizard";
    case tevqKesaWindow::Config: return "tevqKesaConfig";
    case tevqKesaWindow::NoteView: return "tevqKesaNoteView";
    case tevqKesaWindow::Abst: return "tevqKesaAbst";
    case tevqKesaWindow::DataImp: return "tevqKesaDataImp";
    case tevqKesaWindow::DataImpDel: return "tevqKesaDataImp::del";
    case tevqKesaWindow::KundeQuellmarkUndo: return "tevqKesaKundeQuellmark::undoImport";
    case tevqKesaWindow::ImportAssistent: return "tevqKesaImportAssistent";
    case tevqKesaWindow::ImportAssistentDelete: return "tevqKesaImportAssistent::deleteImport";
    case tevqKesaWindow::DataExp: return "tevqKesaExp";
    case tevqKesaWindow::Hign: return "tevqKesaHign";
    case tevqKesaWindow::DevelopWikiLoad: return "tevqKesaDevelopWikiLoad";
    case tevqKesaWindow::KeUpdate: return "tevqKesaKeUpdate";
    case tevqKesaWindow::Backup: return "tevqKesaBackup";
    case tevqKesaWindow::Restore: return "tevqKesaRestore";
    case tevqKesaWindow::StartWizard: return "tevqKesaStartWizard";
    case tevqKesaWindow::SepaWizard: return "tevqKesaSepaWizard";
    case tevqKesaWindow::FknRename: return "tevqKesaFknRename";
    case tevqKesaWindow::ZrRename: return "tevqKesaZrRename";
    case tevqKesaWindow::MvData: return "tevqKesaMvData";
    case tevqKesaWindow::UpdaterMove: return "startKeUpdate";
    case tevqKesaWindow::Lists: return "tevqKesaLV";
    case tevqKesaWindow::CloseLists: return "tevqKesaLV";
    case tevqKesaWindow::CloseAbst: return "tevqKesaAbst";
    case tevqKesaWindow::DlsImport: return "tevqKesaDLSImport";
  }
  return "?";
}

// result must not be null: it is reset before the switch, so nothing from an earlier call survives
// and each case sets only what differs from the defaults (constructed true, accepted false,
// numbers 0).
int tevqKesaWindowsStandIn::open(tevqKesaWindow which, QWidget *parent,
                                 const tevqKesaWindowArgs &args, tevqKesaWindowResult *result) {
  *result = tevqKesaWindowResult();
  switch (which) {
    case tevqKesaWindow::Import: {
      // The first named file is opened in the dialog; the user picks others.
      // (A list that cannot be split opens the dialog without a name.)
      std::string first;
      std::vector<std::string> names;
      // A private error stack takes the lines of a failed split, so they do not reach the
      // application's stack; it is freed before the dialog runs. With "a;b" the names are a and b,
      // and only a is passed on.
      tev_el_estack *split = tev_err_new();
      if (args.files && tevqKesaImp::splitFiles(args.files, &names, split) == 0 &&
          !names.empty())
        first = names.front();
      tev_err_free(split);
      tevqKesaImp imp(state_, first.empty() ? nullptr : first.c_str(), false, false);
      result->accepted = tevq_execDialog(&imp) != 0;
      // Copied whether or not the dialog was accepted, so a caller has to look at accepted before
      // relying on these values.
      result->kind = imp.type();
      result->fkn = imp.fkn();
      result->year = imp.year();
      result->mo = imp.mo();
      result->run = imp.n();
      return 0;
    }
    case tevqKesaWindow::Login: {
      tevqKesaLogin login(state_, state_->userInfoList());
      // The keyring step is handed in as a callback, so it runs only if the dialog calls it, with
      // its errors going to the application's stack.
      login.setKeyringUpdateRoot([this] { return state_->keyringUpdateRoot(wd_err_anchor()); });
      result->accepted = tevq_execDialog(&login) != 0;
      return 0;
    }
    case tevqKesaWindow::Config: {
      // The dialog puts what it saves in place of the working configuration;
      // the caller writes it.
      tevqKesaConfigDta::setBuiltInPortalUrl(state_->portalUrl());
      tevqKesaConfig dlg(state_, parent);
      tevq_execDialog(&dlg);
      // Set without looking at the dialog's return code, so it is true however the dialog was
      // closed.
      result->accepted = true;
      return 0;
    }
    case tevqKesaWindow::DiffProt: {
      // Closes only by its close button (or itself after a failure).
      tevqKesaDiffProt dlg(state_, parent);
      tevq_execDialog(&dlg);
      return 0;
    }
    case tevqKesaWindow::NoteView: {
      // The notes of the current period, with the filters as configured
      // (at a start or change: open notes of the current period only).
      tevqKesaNoteView notes(state_, args.startView, parent);
      result->accepted = tevq_execDialog(&notes) != 0;
      return 0;
    }
    case tevqKesaWindow::FknRename: {
      tevqKesaFknRename dlg(state_, parent);
      result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      // Stays 0 unless the dialog was accepted, so a cancelled rename never hands back a number.
      result->fkn = result->accepted ? dlg.newFkn() : 0;
      return 0;
    }
    case tevqKesaWindow::ZrRename: {
      tevqKesaZrRename dlg(state_, parent);
      result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      // After a cancel, year and mo keep the 0 from the reset.
      if (result->accepted) dlg.newZr(&result->year, &result->mo);
      return 0;
    }
    case tevqKesaWindow::DataExp: {
      tevqKesaExp dlg(parent, state_);
      // A dialog that failed to set itself up is never executed; the caller sees constructed false
      // and accepted false, with return value 0.
      result->constructed = dlg.ok();
      if (dlg.ok()) result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::Hign: {
      // The dialog has shown its own failure.
      tevqKesaHign dlg(parent, state_);
      result->constructed = dlg.ok();
      if (dlg.ok()) result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::DataImp: {
      tevqKesaDataImp dlg(state_, parent);
      result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::DataImpDel:
      return tevqKesaDataImp::del(state_) != 0 ? 1 : 0;
    case tevqKesaWindow::KundeQuellmarkUndo:
      return tevqKesaKundeQuellmark::undoImport(state_) != 0 ? 1 : 0;
    case tevqKesaWindow::DlsImport: {
      // Shows its own messages; nothing is left on the error stack.
      tevqKesaDLSImport dls(state_, parent);
      // The import is run by this call itself, not through tevq_execDialog. Its outcome shows only
      // in accepted, as the return value is 0 either way.
      result->accepted = dls.on_dls_import();
      return 0;
    }
    case tevqKesaWindow::Lists: {
      // Taken before the window may be created below, because afterwards lists_ is set in both
      // cases and a new window could not be told from a kept one.
      const bool kept = !lists_.isNull();
      if (!lists_) {
        const ke_xml_config *cfg = state_->config();
        // Only the text "1" sets all, which makes the third constructor argument false; any other
        // text, or no configuration, makes it true.
        bool all = cfg && ke_xml_same_text(cfg->fl_disp_list_all_fkn, "1");
        auto *lv = new tevqKesaLV(state_, true, !all, parent);
        if (!lv->constructed()) {
          // Deleted before lists_ is assigned, so the member stays null and the next call tries to
          // build the window again.
          delete lv;
          result->constructed = false;
          return 0;
        }
        // Closing must only hide the window, since the same object is shown again. Should it be
        // destroyed anyway, the QPointer turns null and the next call builds a new one.
        lv->setAttribute(Qt::WA_DeleteOnClose, false);
        // Connected once, at creation, so reopening adds no second connection. With lv as context
        // object, Qt drops the connection when the window is destroyed.
        QObject::connect(state_, &tevqKesaState::currentSynced, lv,
                         [lv, this] { lv->on_firm_changed(state_->currentFkn()); });
        lists_ = lv;
      }
      lists_->show();
      lists_->raise();
      lists_->activateWindow();
      if (args.docs) {
        // Documents come with an update while the window is kept: read anew.
        if (kept) lists_->refresh();
        lists_->navigateToDocuments();
      } else {
        lists_->navigateTo(args.fkn, args.year, args.mo, args.run);
      }
      return 0;
    }
    case tevqKesaWindow::CloseLists:
      // Hides without destroying, and never creates a window just to close it. The next Lists call
      // therefore finds a kept window.
      if (lists_) lists_->hide();
      return 0;
    case tevqKesaWindow::Abst:
      // One kept, non-modal dialog: made on first use, updated afterwards.
      if (abst_) {
        // Only a kept dialog is updated explicitly; a newly built one goes straight to being
        // shown.
        abst_->doUpdate();
      } else {
        auto *dlg = new tevqKesaAbst(state_, parent);
        if (!dlg->constructed()) {
          delete dlg;
          result->constructed = false;
          return 0;
        }
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        abst_ = dlg;
      }
      abst_->show();
      abst_->raise();
      abst_->activateWindow();
      return 0;
    case tevqKesaWindow::CloseAbst:
      if (abst_) abst_->hide();
      return 0;
    case tevqKesaWindow::SepaWizard: {
      tevqKesaSepaWizard wizard(state_, parent);
      result->constructed = wizard.constructed();
      if (wizard.constructed()) result->accepted = tevq_execDialog(&wizard) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::StartWizard: {
      tevqKesaStartWizard wizard(state_, parent);
      result->constructed = wizard.constructed();
      if (wizard.constructed()) {
        result->accepted = tevq_execDialog(&wizard) == QDialog::Accepted;
        // 0 stands for no choice, so a cancelled wizard cannot be mistaken for one of the starts.
        result->choice = result->accepted ? wizard.choice() : 0;
      }
      return 0;
    }
    case tevqKesaWindow::ImportAssistent: {
      tevqKesaImportAssistent wizard(state_, parent);
      result->constructed = wizard.constructed();
      if (wizard.constructed()) result->accepted = tevq_execDialog(&wizard) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::ImportAssistentDelete:
      // Unlike the other direct actions, only a negative value counts as failure here: -1 gives 1,
      // while 0 and 3 both give 0.
      return tevqKesaImportAssistent::deleteImport(state_) < 0 ? 1 : 0;
    case tevqKesaWindow::MvData: {
      tevqKesaState *s = state_;
      tevqKesaMvData dlg(
          s,
          [s](const QString &dir, bool *missing, bool *empty, QString *text) {
            return s->checkKeData(dir, missing, empty, text, false);
          },
          parent);
      result->constructed = dlg.valid();
      if (!dlg.valid()) return 0;
      result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      if (result->accepted) {
        // encodeName turns the Qt string into the byte form used for file names on this platform,
        // so path can go to file functions. It is filled only on acceptance and is otherwise
        // empty.
        result->path = QFile::encodeName(dlg.newPath()).toStdString();
        // The sense is reversed: copyData() true gives pathOnly false.
        result->pathOnly = !dlg.copyData();
      }
      return 0;
    }
    case tevqKesaWindow::ImportWizard: {
      tevqKesaImportWizard wizard(state_, parent);
      result->constructed = wizard.constructed();
      if (wizard.constructed()) result->accepted = tevq_execDialog(&wizard) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::DevelopWikiLoad:
      // One kept, non-modal window; a finished run drops the help viewer.
      if (!wikiLoad_) {
        auto *dlg = new tevqKesaDevelopWikiLoad(state_, parent);
        if (!dlg->ok()) {
          delete dlg;
          result->constructed = false;
          return 0;
        }
        // Set once when the window is built. The callback holds the state pointer by value and
        // does not refer to this object.
        dlg->setResetOnlineHelp([s = state_] { s->resetOnlineHelp(); });
        wikiLoad_ = dlg;
      }
      wikiLoad_->show();
      wikiLoad_->raise();
      wikiLoad_->activateWindow();
      return 0;
    case tevqKesaWindow::Backup: {
      tevqKesaBackup dlg(state_, parent);
      result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::Restore: {
      tevqKesaRestore dlg(state_, nullptr, parent);
      result->accepted = tevq_execDialog(&dlg) == QDialog::Accepted;
      return 0;
    }
    case tevqKesaWindow::KeUpdate:
      // Any non-zero code is reduced to 1, so the caller learns that it failed but not the code
      // itself.
      return state_->keUpdate(false) != 0 ? 1 : 0;
    case tevqKesaWindow::UpdaterMove:
      return state_->startKeUpdate(args.path, args.copy) != 0 ? 1 : 0;
    default:
      break;
  }
  // An identifier without a case ends here: it is reported as not constructed, with a line on the
  // error stack, yet returns 0, because 1 is kept for work that ran and failed.
  result->constructed = false;
  tevq_err("%s: %s is not part of this build", TEV_LOC, className(which));
  return 0;
}
