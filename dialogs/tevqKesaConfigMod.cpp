/*
 * Lists the program's modules by name and lets the user decide for which companies each one is
 * active. Every list item carries a slot that joins a row of the static catalogue with the page's
 * own copy of the configuration entry. sync fills these copies from a record, the scope editor
 * replaces single ones, and save copies them back, so edits stay on the page until save runs.
 * Selecting a module redraws its description and scope from the slot. The scope editor is
 * installed from outside and shared by all pages; without it the edit button has no effect.
 */
#include "tevqKesaConfigMod.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "tev_coll.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevQListViewItem.h"
#include "tevqKesaConfigFlag.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

// The row with the null key ends the table, and fillModules relies on it. Keys are compared with
// the module names in the configuration, so changing one cuts the link to entries already stored.
// The order here does not matter for the display, which is sorted by name. A null description
// produces a generated sentence, while an empty string shows no text.
const tevqKesaModRow modCatalogue[] = {
    {"atz", "Altersteilzeit", nullptr, false},
    {"bula", "abweichende Bundesländer", nullptr, false},
    {"diff_btrnr", "abweichende Betriebsstätten-Betriebsnummer", nullptr, false},
    {"vk", "Berufsständische Versorgungseinrichtung", nullptr, false},
    {"exp", "Datenexport", nullptr, false},
    {"schnitt", "Durchschnittslohnberechnung", nullptr, false},
    {"abschlag", "Abschlagserstellung", nullptr, false},
    {"defla", "Individuelle Lohnarten-Definition", nullptr, false},
    {"la_kost", "Lohnarten Kostenstellenaufteilung", nullptr, false},
    {"imp", "Datenimport", nullptr, false},
    {"url", "Urlaubsverwaltung", nullptr, false},
    {"ret_dta", "Rücksenden aller Überweisungen (DTA)", nullptr, false},
    {"ret_dta_pers", "Rücksenden Personal-Überweisungen (DTA)", nullptr, false},
    {"ret_dta_fakk", "Rücksenden Krankenkassen/Finanzamt-Überw. (DTA)", nullptr, false},
    {"psgrp", "Personalgruppen", nullptr, false},
    {"fkn_lock", "Datenspeicherung auf Netzwerklaufwerk",
     "Bei Datenspeicherung auf einem Netzwerklaufwerk wird die gesamte Firma beim Öffnen gesperrt "
     "um Konflikte bei gleichzeitiger Benutzung mit mehreren Benutzern zu verhindern.",
     true},
    {"dis_elster", "ELSTER ausschalten (ELektronischeLSTeuER)", nullptr, false},
    {"itsg", "ITSG Systemprüfung", nullptr, false},
    {"fwkvpventg", "Zuschuss freiw. KV/PV nach Entgelt", nullptr, false},
    {"vw", "Erfassung Vortragswerte", nullptr, false},
    {"uml_kasse", "Umlage-/Ausgleichskasse", nullptr, false},
    {"kunde_quellmark", "Kundensondermodul", "", false},
    {"disable_plenk", "Kundensondermodul 2", "", true},
    {"kost", "Kostenstellen", nullptr, false},
    {"pf", "Gehaltspfändung", nullptr, false},
    {"st_b", "Steuer-Übernahmewerte vom alten Arbeitgeber", nullptr, false},
    {"vbez", "Versorgungsbezüge", nullptr, false},
    {"st_options", "Steuerberechnung - erweiterte Optionen", nullptr, false},
    {"rdat", "SV Meldung für Rentenantrag / Versorgungsausgleich", nullptr, false},
    {"bnv", "Versicherungspflichtige nach § 5 Abs.1 Nr. 13 SGB V", nullptr, false},
    {"foesj",
     "Teilnehmer im Bundesfreiwilligendienst / freiwillig ökologisch/sozialem Jahr", nullptr,
     false},
    {"lkk", "Landwirtschaftliche Krankenversicherung", nullptr, false},
    {"develop", "Entwicklermodus",
     "Durch dieses Modul kann KesaOnline in einen speziellen Modus für die Entwicklung und Wartung "
     "durch t.e.v. gesetzt werden.Nach der Aktivierung/Deaktivierung des Modules muss KesaOnline "
     "neu gestartet werden.",
     false},
    {"lconst_ext", "Konstantendefinition aus externer Datei laden",
     "Nach der Aktivierung dieses Modules ist es möglich, KesaOnline interne Konstanten durch eine "
     "Datei zu überschreiben.",
     false},
    {"dis_insolvenz", "Insolvenzgeldumlage deaktivierbar", nullptr, false},
    {"bg_multi", "mehrere Berufsgenossenschaften", nullptr, false},
    {"bg_std", "Berufsgenossenschaft - individuelle Stundenvorgabe", nullptr, false},
    {"vab_al", "Vorläufige Abrechnung - alle Auswertungen erstellen", nullptr, false},
    {"vab_svan", "Vorläufige Abrechnung - SV Anmeldungen erstellen", nullptr, false},
    {"svan20", "Sofort-Anmeldungen zur Sozialversicherung", nullptr, false},
    {"lstavw", "Lohnsteuervortragswerte bei vierteljährlicher Anmeldung", nullptr, false},
    {"kug", "Kurzarbeitergeld (KUG)", nullptr, false},
    {"kug_krank", "Kurzarbeitergeld (KUG) - Erweiterung Krankengeld in Höhe KUG", nullptr, false},
    {"ass_ms", "Assistent Mutterschaft", "Assistent ", false},
    {"ass_23c", "Assistent SV-pflichtiges Einkommen nach Par.23C", "Assistent ", false},
    {"dis_mac", "Datei-Integritätskontrolle deaktivieren",
     "Durch die Aktivierung dieses Modules wird die Integritätsprüfung der Datendateien "
     "deaktiviert. Dies ist nur in besonderen Ausnahmefällen notwendig und bedingt eine Rücksprache "
     "mit t.e.v.",
     true},
    {"profile", "erweiterte Protokollierung", nullptr, true},
    {"imp_w_mac", "Import von Daten ohne MAC",
     "Durch die Aktivierung dieses Modules wird ein Import ohne MAC (Message Authentication Code) "
     "ermöglicht. Dies ist nur für Ausnahmefälle vorgesehen und nur mit Rücksprache mit t.e.v.",
     true},
    {"dat_fix_la", "Zeitraumbezogene Lohnarten", nullptr, false},
    {"azm", "Arbeitszeitmodelle", nullptr, false},
    {"ass_import", "Importassistent", nullptr, true},
    {"redat", "rechnerisches Eintrittsdatum", nullptr, false},
    {"https", "verschlüsselte Kommunikation (HTTP mit SSL / HTTPS)",
     "Dieses Modul aktiviert den Secure Socket Layer (SSL) von KesaOnline für die Kommunikation via "
     "HTTP mit dem Kontorix.",
     true},
    {"angtt_text", "Tätigkeitsbeschreibung als Text", nullptr, false},
    {"stunden", "Arbeitsstunden/-tage", nullptr, false},
    {"texte", "Textandruck auf der Lohnabrechnung", nullptr, false},
    {"muster", "vollständige Bearbeitung der Musterdaten", nullptr, true},
    {"lv", "Abrechnungsliste", nullptr, true},
    {"dat_home_tmp", "Datenverzeichnis benutzen für TMP-Dateien",
     "Dieses Modul wechselt zurück zu einem veralteten Verfahren von KesaOnline, bei dem Temporäre "
     "Dateien innerhalb des KesaOnline-Datenverzeichnisses angelegt und verwaltet werden. Falls das "
     "Datenverzeichnis im Netzwerk geteilt wird, sollte dieses Modul unbedingt deaktiviert "
     "werden/bleiben.",
     true},
    {"saison", "Abrechnung von Saison Arbeitnehmern", nullptr, false},
    {"bbnrlb", "Betriebsnummer des lohnverantw. Beschäftigungsbetriebes", nullptr, false},
    {"lsttab_a", "Besteuerung nach allgemeiner Lohnsteuertabelle erzwingen", nullptr, false},
    {"a1", "A1 Antrag Entsendung / Ausnahmevereinbarung", nullptr, false},
    {"sonder", "Erfassungs von kundenspezifischen Sonderfeldern", nullptr, false},
    {"ak", "Arbeitskammerbeitrag", nullptr, false},
    {"ifsg", "Entschädigungen nach Infektionsschutzgesetz", nullptr, false},
    {"dls_imp", "Importieren von DLS Daten", nullptr, true},
    {"portal", "TevPortal",
     "Dieses Modul erlaubt die Steuerung der Aktivierung für das TevPortal der einzelnen "
     "Mitarbeiter.",
     false},
    {"kuerzung_nach_kalendertagen", "Kürzung nach Kalendertagen", nullptr, false},
    {"bs", "Betriebsstätten", nullptr, false},
    {"bav", "Betriebliche Altersvorsorge (BAV)", nullptr, false},
    {"umlage_besonderheiten", "individuelle Umlageeinstellung", nullptr, false},
    {"insolvenz", "Insolvenzmeldungen zur SV", nullptr, false},
    {"mx2", "MX/2", nullptr, false},
    {"reuse_pnr", "Wiederverwendung einer ausgeschiedenen PNR", nullptr, false},
    {nullptr, nullptr, nullptr, false},
};

// A module list row: its catalogue row and the page's copy of its entry.
struct modSlot {
  // Points into the static catalogue and is not freed with the slot.
  const tevqKesaModRow *row;
  // Owned by the slot; null from fillModules until the first sync with a record.
  ke_xml_config_module *entry;
  // Lets save add an entry to a record that has none for this module.
  bool changed;  // the scope dialog gave it a new entry
};

// Passed to the list item together with the slot, as the function that releases it. The entry goes
// first because the slot holds the page's pointer to it.
void modSlotFree(void *p) {
  auto *s = static_cast<modSlot *>(p);
  if (!s) return;
  ke_xml_config_module_free(s->entry);
  delete s;
}

// Gives null for a null item and for one that is not a tevQListViewItem, since dynamic_cast yields
// null in both cases.
modSlot *modSlotOf(QTreeWidgetItem *it) {
  auto *li = dynamic_cast<tevQListViewItem *>(it);
  return li ? static_cast<modSlot *>(li->userData()) : nullptr;
}

// The caller owns the result. Page and record each free their own entry, so an entry must pass
// between them as a copy and not as a shared pointer.
ke_xml_config_module *modEntryCopy(const ke_xml_config_module *src) {
  auto *m = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(m, src, ke_xml_config_module_desc, 0);
  return m;
}

// The magnifier left of the search field.
QPixmap modSearchPixmap() {
  QPixmap pm(20, 20);
  // A new QPixmap has undefined contents, so it is cleared before drawing. The circle has its
  // centre at (8, 8) and radius 5, and the handle starts at (12, 12), just outside its lower right
  // edge.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkGray, 2));
  p.drawEllipse(3, 3, 10, 10);
  p.drawLine(12, 12, 17, 17);
  return pm;
}

tevqKesaConfigMod::ScopeEditor &modScopeEditor() {
  // Constructed on first use, so setScopeEditor may be called during static initialisation of
  // another unit.
  static tevqKesaConfigMod::ScopeEditor editor;
  return editor;
}

}  // namespace

void tevqKesaConfigMod::setScopeEditor(ScopeEditor editor) { modScopeEditor() = std::move(editor); }

const tevqKesaModRow *tevqKesaConfigMod::catalogue() { return modCatalogue; }

// Names the modules whose scope only the root user may change. Both the state of the edit button
// and on_pb_edit ask here, so a key added to this list is covered in both places. A null key is
// not a protection switch.
bool tevqKesaConfigMod::isProtectionSwitch(const char *key) {
  return key && (strcmp(key, "dis_mac") == 0 || strcmp(key, "imp_w_mac") == 0 ||
                 strcmp(key, "https") == 0);
}

tevqKesaConfigMod::tevqKesaConfigMod(QObject *settings, QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa), settings_(settings) {
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einstmod", nullptr, false);
  lvMod_ = new tevqKesaListView(this);
  lvMod_->setGeometry(10, 10, 350, 160);
  lvMod_->setColumnCount(1);
  lvMod_->setHeaderLabels({QStringLiteral("Modul")});
  lvMod_->setAllColumnsShowFocus(true);
  lvMod_->setRootIsDecorated(false);
  lvMod_->setAutoResizeColumn(0);
  lvMod_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lvMod_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvMod_->setToolTip(QStringLiteral("Aktivieren/Deaktivieren durch Doppelklick/Enter"));
  lvMod_->setSortingEnabled(true);
  // Item positions follow the sorted names and not the catalogue, which is why the methods below
  // reach a module through its slot and not through a catalogue index.
  lvMod_->sortByColumn(0, Qt::AscendingOrder);
  lvScope_ = new tevqKesaListView(this);
  lvScope_->setGeometry(370, 10, 220, 160);
  lvScope_->setColumnCount(1);
  lvScope_->setHeaderLabels({QStringLiteral("Aktiviert für")});
  lvScope_->setAllColumnsShowFocus(true);
  lvScope_->setRootIsDecorated(false);
  lvScope_->setAutoResizeColumn(0);
  lvScope_->setSortingEnabled(true);
  lvScope_->sortByColumn(0, Qt::AscendingOrder);
  // The scope list is for display; changes go through the scope editor.
  lvScope_->setSelectionMode(QAbstractItemView::NoSelection);
  pbEdit_ = new tevqKesaPushButton("Ändern", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbEdit_->setGeometry(370, 180, 70, 20);
  auto *pic = new QLabel(this);
  pic->setPixmap(modSearchPixmap());
  pic->setGeometry(10, 178, 20, 20);
  leModName_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
  leModName_->setObjectName(QStringLiteral(":le_mod_name"));
  leModName_->setGeometry(35, 178, 325, 20);
  leModName_->setMaxLength(30);
  leModName_->setHelp(":le_mod_name");
  tbDesc_ = new QTextBrowser(this);
  tbDesc_->setGeometry(10, 205, 580, 155);

  connect(lvMod_, &tevqKesaListView::returnPressed, this, &tevqKesaConfigMod::lvSelected);
  connect(lvMod_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it, int) { lvSelected(it); });
  connect(lvMod_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it, QTreeWidgetItem *) { lvCurrentChanged(it); });
  connect(lvMod_, &tevqKesaListView::currentChanged, this, &tevqKesaConfigMod::lvCurrentChanged);
  connect(pbEdit_, &QAbstractButton::clicked, this, &tevqKesaConfigMod::on_pb_edit);
  // Return in the search field goes through the button, because click() does nothing while the
  // button is disabled. A module that may not be edited is therefore not opened this way.
  connect(leModName_, &tevqKesaLineEdit::keyReturn, pbEdit_, &QAbstractButton::click);
  // The search field drives the list: typing looks up a name and the arrow keys move through the
  // list, so the focus can remain in the field.
  connect(leModName_, &QLineEdit::textChanged, lvMod_, &tevqKesaListView::lookup);
  connect(leModName_, &tevqKesaLineEdit::keyDown, lvMod_, &tevqKesaListView::down);
  connect(leModName_, &tevqKesaLineEdit::keyUp, lvMod_, &tevqKesaListView::up);
  tevqKesaConfigConnectPage(settings_, this);
  fillModules();
  // Must follow fillModules, since it measures the names in the list, and the creation of all
  // widgets that it resizes or moves.
  fitModuleNames();
  // Runs once the event loop takes over, after construction is complete. With this page as the
  // context object, the call is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, &tevqKesaConfigMod::init);
}

void tevqKesaConfigMod::fitModuleNames() {
  // The list has no scroll bar across: the page widens by what the longest
  // name needs beyond the list's width, the parts right of it move along.
  const int room = lvMod_->width() - 2 * lvMod_->frameWidth() -
                   lvMod_->verticalScrollBar()->sizeHint().width();
  // The cast is needed for access: sizeHintForColumn is public in QAbstractItemView but protected
  // in QTreeView. The call is virtual, so the tree's own measurement is still used.
  const int extra = static_cast<QAbstractItemView *>(lvMod_)->sizeHintForColumn(0) - room;
  if (extra <= 0) return;
  resize(width() + extra, height());
  for (QWidget *w : std::initializer_list<QWidget *>{lvMod_, leModName_, tbDesc_})
    w->resize(w->width() + extra, w->height());
  for (QWidget *w : std::initializer_list<QWidget *>{lvScope_, pbEdit_})
    w->move(w->x() + extra, w->y());
}

tevqKesaConfigMod::~tevqKesaConfigMod() = default;

void tevqKesaConfigMod::fillModules() {
  lvMod_->clear();
  lvScope_->clear();
  for (const tevqKesaModRow *r = modCatalogue; r->key; ++r) {
    auto *it = new tevQListViewItem(lvMod_, {QString::fromLatin1(r->name)});
    // The slot starts without an entry. Until sync supplies one, save skips the module and
    // on_pb_edit does nothing.
    it->setUserData(new modSlot{r, nullptr, false}, modSlotFree);
  }
}

// Finds a module by its exact key, which must not be null. The result is null for an unknown key
// or before the first sync. The page keeps ownership, and the pointer becomes invalid with the
// next sync or scope change of that module.
const ke_xml_config_module *tevqKesaConfigMod::entry(const char *key) const {
  for (int i = 0; i < lvMod_->topLevelItemCount(); ++i) {
    modSlot *s = modSlotOf(lvMod_->topLevelItem(i));
    if (s && strcmp(s->row->key, key) == 0) return s->entry;
  }
  return nullptr;
}

// Replaces the entry of each slot by a copy of the record's first entry for that module, or by one
// built from the module's default. Scope changes not yet saved are discarded in the process.
void tevqKesaConfigMod::sync(ke_xml_config *config, bool defaults) {
  // The defaults keep the modules as they are.
  if (!config || defaults) return;
  for (int i = 0; i < lvMod_->topLevelItemCount(); ++i) {
    modSlot *s = modSlotOf(lvMod_->topLevelItem(i));
    TEVQ_ASSERT(s);
    ke_xml_config_module_free(s->entry);
    s->entry = nullptr;
    for (xml2_list *l = config->module_list; l; l = l->next) {
      auto *pcm = static_cast<ke_xml_config_module *>(l->v);
      TEVQ_ASSERT(pcm);
      if (tev_str_coll(pcm->module, s->row->key) == 0) {
        s->entry = modEntryCopy(pcm);
        break;
      }
    }
    if (!s->entry) {
      // Never switched: the page shows what is in force (the company lock
      // of a shared data directory is on); nothing is stored unless changed.
      s->entry = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
      // Both texts are duplicated because this entry is later released by
      // ke_xml_config_module_free, just like one copied from a record.
      s->entry->module = tev_strdup(s->row->key);
      s->entry->val = tev_strdup(ke_xml_config_module_default(s->row->key) ? "enb" : "dis");
    }
  }
  if (QTreeWidgetItem *first = lvMod_->topLevelItem(0)) {
    lvMod_->setCurrentItem(first);
    first->setSelected(true);
    // Called directly because setCurrentItem sends no signal when the first item is already
    // current, as on a repeated sync; the panes would then still show the replaced entry.
    lvCurrentChanged(first);
  }
}

void tevqKesaConfigMod::save(ke_xml_config *config) {
  TEVQ_ASSERT(config);
  // A stored entry takes the page's scope in its place; a module without one
  // (off everywhere) gets one only when its scope was changed here. So an
  // unchanged configuration is written as it was, and entries of modules
  // outside the catalogue stay.
  for (int i = 0; i < lvMod_->topLevelItemCount(); ++i) {
    modSlot *s = modSlotOf(lvMod_->topLevelItem(i));
    // A slot without an entry has not been synced yet, so saving at that point leaves the record's
    // modules untouched.
    if (!s || !s->entry) continue;
    xml2_list *found = nullptr;
    // Stops at the first match, as sync does, so the entry that was shown is also the one
    // replaced. A later duplicate for the same module stays as it is.
    for (xml2_list *l = config->module_list; l && !found; l = l->next) {
      auto *m = static_cast<ke_xml_config_module *>(l->v);
      if (m && tev_str_coll(m->module, s->row->key) == 0) found = l;
    }
    if (found) {
      ke_xml_config_module_free(static_cast<ke_xml_config_module *>(found->v));
      // The list node itself is kept, so the module retains its position in the record.
      found->v = modEntryCopy(s->entry);
    } else if (s->changed) {
      tev_xml2_el_list_append(&config->module_list, modEntryCopy(s->entry));
    }
  }
}

void tevqKesaConfigMod::init() { leModName_->setFocus(); }

// Redraws description and scope from nothing on each call, so it does no harm that several signals
// lead here for one change. Clearing and disabling come first: an early return then leaves empty
// panes and a disabled button instead of those of the previous module.
void tevqKesaConfigMod::lvCurrentChanged(QTreeWidgetItem *item) {
  tbDesc_->clear();
  lvScope_->clear();
  pbEdit_->setEnabled(false);
  // The current item may not match the search text, and then it is not described. An empty search
  // text is contained in every name and filters nothing.
  if (!item || !item->text(0).contains(leModName_->text(), Qt::CaseInsensitive)) return;
  modSlot *s = modSlotOf(item);
  TEVQ_ASSERT(s);
  std::string desc;
  // For "kost", which has no description, the sentence names the function "Kostenstellen";
  // "kunde_quellmark" has an empty one and keeps the pane blank.
  if (s->row->description) {
    desc = s->row->description;
  } else {
    desc = std::string("Dieses Modul schaltet die Funktion \"") + s->row->name + "\" frei.";
  }
  tbDesc_->setHtml(QString::fromLatin1(("<qt>" + desc + " </qt>").c_str()));
  // Still null if an item becomes current before the first sync; the description is shown then,
  // but no scope.
  if (s->entry) {
    const tevqKesaSpool *spool = kesaIf() ? kesaIf()->spool() : nullptr;
    // "enb" gives one row for all companies and "fkn" one row per listed company number. Other
    // values, such as "dis", count as active for no company.
    if (tev_str_coll(s->entry->val, "enb") == 0) {
      new QTreeWidgetItem(lvScope_, {QStringLiteral("alle Firmen")});
    } else if (tev_str_coll(s->entry->val, "fkn") == 0) {
      for (xml2_list *l = s->entry->fkn_list; l; l = l->next) {
        // An element without a text (a hand-edited file) names no company.
        const char *nr = static_cast<const char *>(l->v);
        if (!nr || !*nr) continue;
        // Without a spool or a known name the row holds just the number and a blank: "12" becomes
        // "12 ".
        const char *name = spool ? spool->firmaName(atoi(nr)) : nullptr;
        const std::string row = std::string(nr) + " " + (name ? name : "");
        new QTreeWidgetItem(lvScope_, {QString::fromLatin1(row.c_str())});
      }
    } else {
      new QTreeWidgetItem(lvScope_, {QStringLiteral("keine Firma")});
    }
  }
  // Switching a protection off is for the built-in administrator only.
  pbEdit_->setEnabled(!isProtectionSwitch(s->row->key) || (kesaIf() && kesaIf()->userIsRoot()));
}

void tevqKesaConfigMod::lvSelected(QTreeWidgetItem *) { on_pb_edit(); }

void tevqKesaConfigMod::on_pb_edit() {
  QTreeWidgetItem *item = lvMod_->currentItem();
  if (!item) return;
  modSlot *s = modSlotOf(item);
  TEVQ_ASSERT(s);
  // Repeated here because double click and Enter in the list come through lvSelected and bypass
  // the disabled button.
  if (isProtectionSwitch(s->row->key) && !(kesaIf() && kesaIf()->userIsRoot())) return;
  const ScopeEditor &editor = modScopeEditor();
  if (!editor || !s->entry) return;
  // The editor gets the current entry to read and returns a new one that the page takes over, or
  // null to keep things as they are. It must not return the entry it was given, since that one is
  // freed below.
  ke_xml_config_module *next =
      editor(this, kesaIf(), s->row->name, s->entry,
             s->row->allOrNothing);
  if (!next) return;
  ke_xml_config_module_free(s->entry);
  s->entry = next;
  s->changed = true;
  // The item has not changed, so the list sends no signal; the scope pane is refreshed here.
  lvCurrentChanged(item);
}
