/*
 * The constructor builds the pages, adds a tab for each and then has them show the working
 * configuration through doSync. The ways of closing meet in save(), which lets doSave fill a new
 * configuration and hands it to kesa; saved_ makes that happen once. Defaults pass through the
 * same doSync, but in a temporary configuration. Extra pages come from a list shared by the whole
 * process and read while the dialog is built, so they must be registered before that.
 */
#include "tevqKesaConfig.h"

#include <QCloseEvent>
#include <QWriteLocker>

#include "ke_snapshot_lock.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_coll.h"
#include "tevQDialog.h"
#include "tevqKesaAccel.h"
#include "tevqKesaConfigDisp.h"
#include "tevqKesaConfigDta.h"
#include "tevqKesaConfigIn.h"
#include "tevqKesaConfigKeUpdate.h"
#include "tevqKesaConfigMod.h"
#include "tevqKesaConfigProg.h"
#include "tevqKesaConfigSec.h"
#include "tevqKesaIf.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

constexpr int kConfigAccelF12 = 1, kConfigAccelF4 = 4;
constexpr const char *kConfigVersion = "25.0.4";

bool configFontDiffers(const ke_xml_config *a, const ke_xml_config *b) {
  return tev_str_coll(a->disp_font_family, b->disp_font_family) != 0 ||
         tev_str_coll(a->disp_font_stretch, b->disp_font_stretch) != 0 ||
         tev_str_coll(a->disp_font_size, b->disp_font_size) != 0;
}

struct configRegisteredPage {
  std::string title;
  tevqKesaConfig::PageFactory factory;
};

// Built at the first call, so pages can be registered even while other static objects are being
// initialised.
std::vector<configRegisteredPage> &configRegisteredPages() {
  static std::vector<configRegisteredPage> pages;
  return pages;
}

}  // namespace

void tevqKesaConfig::registerPage(const char *title, PageFactory factory) {
  std::vector<configRegisteredPage> &pages = configRegisteredPages();
  for (auto it = pages.begin(); it != pages.end(); ++it) {
    if (it->title == title) {
      if (factory)
        it->factory = std::move(factory);
      else
        pages.erase(it);
      // The loop must end here, as erase() has made the iterator invalid.
      return;
    }
  }
  if (factory) pages.push_back({title, std::move(factory)});
}

tevqKesaDialog *tevqKesaConfig::registeredPage(const char *title) const {
  for (const auto &p : registered_)
    if (p.first == title) return p.second;
  return nullptr;
}

tevqKesaConfig::tevqKesaConfig(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaTabDialog(parent, kesa, "config", true) {
  // Created first, as each page is given it as parent; it has no parent of its own, so the
  // destructor deletes it.
  pageParent_ = new tevQDialog();
  resize(620, 450);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Einstellungen"));

  in_ = new tevqKesaConfigIn(this, pageParent_, kesa);
  addTab(in_, QStringLiteral("Eingabe"));
  disp_ = new tevqKesaConfigDisp(this, pageParent_, kesa);
  addTab(disp_, QStringLiteral("Anzeige"));
  sec_ = new tevqKesaConfigSec(this, pageParent_, kesa);
  addTab(sec_, QStringLiteral("Datensicherheit"));
  dta_ = new tevqKesaConfigDta(this, pageParent_, kesa);
  addTab(dta_, QStringLiteral("Datenaustausch"));
  keUpdate_ = new tevqKesaConfigKeUpdate(this, pageParent_, kesa);
  addTab(keUpdate_, QStringLiteral("Aktualisierung"));
  mod_ = new tevqKesaConfigMod(this, pageParent_, kesa);
  addTab(mod_, QStringLiteral("Module"));
  for (const configRegisteredPage &p : configRegisteredPages()) {
    // A factory may return null; the page then gets no tab and registeredPage() does not find it.
    if (tevqKesaDialog *page = p.factory(this, pageParent_, kesa)) {
      registered_.emplace_back(p.title, page);
      addTab(page, QString::fromLatin1(p.title.c_str()));
    }
  }
  prog_ = new tevqKesaConfigProg(this, pageParent_, kesa);
  addTab(prog_, QStringLiteral("Programme"));

  if (kesa && kesa->hasOnlineHelp()) {
    pbHelp_ = new tevqKesaPushButtonHelp(this);
    connect(pbHelp_, &QAbstractButton::clicked, this, &tevqKesaConfig::on_pb_help);
  }
  // "Schließen" saves and closes; the tab dialog's own "OK" would do the
  // same beside it.
  setOkButton(QString());
  setApplyButton(QStringLiteral("Schließen"));

  pbDefaults_ = new tevqKesaPushButton("Standardwerte...", this);
  pbDefaults_->setGeometry(98, 422, 115, 22);
  pbDefaults_->setToolTip(QStringLiteral("Einstellungen wieder auf die Standardwerte zurückstellen."));
  connect(pbDefaults_, &QAbstractButton::clicked, this, &tevqKesaConfig::defaults);
  connect(this, &tevQTabDialog::applyButtonPressed, this, &tevqKesaConfig::save);

  accel_ = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
  accel_->insert(Qt::Key_F12, kConfigAccelF12);
  accel_->insert(Qt::Key_F4, kConfigAccelF4);

  // Comes after the last page is built, as a page connected later would miss the signal and stay
  // unfilled. Without kesa the pages get a null configuration.
  emit doSync(kesa ? kesa->config() : nullptr, false);
  if (pbHelp_) pbHelp_->setGeometry(8, height() - 28, 80, 22);
}

tevqKesaConfig::~tevqKesaConfig() { delete pageParent_; }

void tevqKesaConfig::save() {
  if (saved_) return;  // accept() may come back through the close handling
  ke_xml_config *cur = kesa ? kesa->config() : nullptr;
  auto *next = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  // Keys that no page edits stay as they were.
  if (cur) tev_xml2_el_desc_el_copy(next, cur, ke_xml_config_desc, 0);
  // Set after the copy, which would otherwise bring back the version of the working configuration.
  ke_xml_set_text(&next->ke_version, kConfigVersion);
  emit doSave(next);
  if (cur) {
    // The display page stores the normal width as an unset key. A "100" in the working
    // configuration is unset too before the comparison, or the same width would count as a font
    // change and bring up the message.
    if (ke_xml_same_text(cur->disp_font_stretch, "100"))
      ke_xml_set_text(&cur->disp_font_stretch, nullptr);
    if (configFontDiffers(cur, next))
      tevq_stdInfo("<qt>Änderungen der Schriftart werden erst durch einen Neustart von KesaOnline aktiv.</qt>");
  }
  saved_ = true;
  if (kesa) {
    // The write lock covers only the swap, so holders of the read lock never see it halfway, and
    // it is released before accept() runs further code.
    QWriteLocker snapshotGuard(&keSnapshotLock());
    kesa->replaceConfig(next);
  } else {
    // Without kesa nobody takes the new configuration over.
    ke_xml_config_free(next);
  }
  accept();
}

void tevqKesaConfig::defaults() {
  if (tevq_ask("&Ja, Zurücksetzen", "&Nein", nullptr, 2,
               "<qt>Ihre individuellen Programmeinstellungen gehen verloren. Die "
               "Moduleinstellungen und angelegte Benutzer bleiben erhalten.<br/><br/>Alle Werte "
               "auf die Standardeinstellungen zurücksetzen?<qt/>") != 10)
    return;
  ke_xml_config *def = kesa ? kesa->defaultConfig() : nullptr;
  // The pages must take what they need during the signal, as def is freed right after it; the
  // working configuration stays unchanged until save().
  emit doSync(def, true);
  ke_xml_config_free(def);
  tevq_stdInfo("Die Programmeinstellungen wurden zurückgesetzt.");
}

void tevqKesaConfig::hdlAccel(int id) {
  TEVQ_ASSERT(id == kConfigAccelF12 || id == kConfigAccelF4);
  save();
}

void tevqKesaConfig::on_pb_help() {
  auto *page = qobject_cast<tevqKesaDialog *>(currentPage());
  if (page && page->helpKey() && kesa) kesa->onlineHelp(page->helpKey(), true);
}

void tevqKesaConfig::closeEvent(QCloseEvent *event) {
  // If save() has already run, it returns at once and the window just closes.
  save();
  event->accept();
}
