/*
 * Shows the display keys of a configuration in radio buttons, check boxes and three font boxes,
 * and writes them back. sync() fills the widgets and save() reads them. In the font boxes index 0
 * stands for an unset key: showStored() and onPbFontReset() select it, and chosen() and
 * chosenStretch() turn it back into nothing, so it must stay the first entry. Stretch is stored as
 * a factor but shown as a label, and one table translates both ways. The preview builds its font
 * from the boxes, not from the stored keys.
 */
#include "tevqKesaConfigDisp.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QFontInfo>

#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tev_str.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaConfigDispPreview.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaRadioButton.h"
#include "tevqKesaTitleLine.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_widgets.h"

namespace {

// Labels must differ from one another, as the way back from label to factor takes the first equal
// one; factor 0 is kept for the end of the table and for "not found".
struct Stretch {
  int factor;
  const char *label;
};

// The stretch table: factor and label, ended by a zero factor.
const Stretch tevqKesaFontStretch[] = {
    {100, ""},
    {50, "Sehr Stark Komprimiert"},
    {62, "Stark Komprimiert"},
    {75, "Komprimiert"},
    {87, "Etwas Komprimiert"},
    {112, "Etwas Ausgedehnt"},
    {125, "Ausgedehnt"},
    {150, "Stark Ausgedehnt"},
    {200, "Sehr Stark Ausgedehnt"},
    {0, nullptr},
};

const char *const kFamilies[] = {
    "",        "Georgia",      "Palatino Linotype", "Times New Roman", "Arial",
    "Arial Black", "Comic Sans MS", "Impact",        "Lucida Sans Unicode", "Tahoma",
    "Trebuchet MS", "Verdana",     "Helvetica",      "Courier",        "Courier New",
    "Lucida Console",
};

// Returns w in its own type, so a widget can be created, placed and assigned in a single
// expression; a null help sets none.
template <class W>
W *place(W *w, int x, int y, int width, int height, const char *help) {
  w->setGeometry(x, y, width, height);
  if (help) w->setHelp(help);
  return w;
}

std::string comboText(const tevqKesaComboBox *c) { return c->currentText().toLatin1().toStdString(); }

// The font an unset key stands for: the program's own, which applies at the
// next start where the key stays unset.
QFont standardFont() {
  if (const tevQApplication *app = tevQApplication::instance()) return app->standardFont();
  return QApplication::font();
}

// The first entry of a font box: it stands for an unset key and names what
// then applies, "Standard (11)".
std::string standardEntry(const QString &inForce) {
  return QStringLiteral("Standard (%1)").arg(inForce).toLatin1().toStdString();
}

// The width of a font: "Normal" for the normal one (also where the font asks
// for none), else its label in the table or its factor.
std::string stretchName(int factor) {
  const char *label = tevqKesaFontStretchLabel(factor);
  // Factors 0 and 100 give "Normal", 75 gives "Komprimiert", and 80, which the table lacks, gives
  // "80 %".
  if (factor == 0 || (label && !*label)) return "Normal";
  return label ? label : std::to_string(factor) + " %";
}

// Shows a stored size or family: the first entry where the key is unset or
// empty, else the entry of that text; a value written by hand into the file
// that the list lacks is added at the end and stays as it is.
void showStored(tevqKesaComboBox *c, const char *value) {
  int at = 0;
  if (value && *value) {
    const QString text = QString::fromLatin1(value);
    // Starts at 1, so the standard entry is never compared. In the freshly filled size box "12" is
    // found at index 7, behind 6 to 11; "20" runs to count(), here 11, where it is inserted and
    // then selected.
    at = 1;
    while (at < c->count() && c->itemText(at) != text) ++at;
    if (at == c->count()) c->insertItem(value);
  }
  c->setCurrentItem(at);
}

// The chosen size or family, empty when the first entry (the standard) is
// current.
std::string chosen(const tevqKesaComboBox *c) {
  // An index of -1, no selection, counts as the standard too.
  return c->currentIndex() > 0 ? comboText(c) : std::string();
}

// The stretch factor chosen, 0 for the first entry (the standard).
int chosenStretch(const tevqKesaComboBox *c) {
  return c->currentIndex() > 0 ? tevqKesaFontStretchOf(comboText(c).c_str()) : 0;
}

}  // namespace

int tevqKesaFontStretchOf(const char *label) {
  // A null label or one not in the table gives 0, which chosenStretch() passes on like the
  // standard.
  for (const Stretch *s = tevqKesaFontStretch; s->factor; ++s)
    if (label && std::strcmp(s->label, label) == 0) return s->factor;
  return 0;
}

const char *tevqKesaFontStretchLabel(int factor) {
  // Null means unknown, while 100 gives an empty label; stretchName() needs the two apart.
  for (const Stretch *s = tevqKesaFontStretch; s->factor; ++s)
    if (s->factor == factor) return s->label;
  return nullptr;
}

tevqKesaConfigDisp::tevqKesaConfigDisp(QObject *settings, QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa), settings_(settings) {
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einstdis", nullptr, false);

  (new tevQLabel("Sortierung Mitarbeiter:", this))->setGeometry(10, 10, 180, 15);
  rbMaName_ = place(new tevqKesaRadioButton("Name", this), 40, 25, 170, 20, ":rb_ma_sort_name");
  rbMaPnr_ = place(new tevqKesaRadioButton("Personalnummer", this), 40, 45, 170, 20,
                   ":rb_ma_sort_pnr");
  (new tevQLabel("Sortierung Lohnarten:", this))->setGeometry(300, 10, 180, 15);
  rbLaText_ = place(new tevqKesaRadioButton("alphabetisch nach Bezeichnung", this), 330, 25, 250,
                    20, ":rb_la_sort_text");
  rbLaLa_ = place(new tevqKesaRadioButton("numerisch nach Lohnartennummer", this), 330, 45, 250,
                  20, ":rb_la_sort_la");
  // Only to make each pair exclusive.
  bgMa_ = new QButtonGroup(this);
  bgMa_->addButton(rbMaName_);
  bgMa_->addButton(rbMaPnr_);
  bgLa_ = new QButtonGroup(this);
  bgLa_->addButton(rbLaText_);
  bgLa_->addButton(rbLaLa_);

  cbNotes_ = place(new tevqKesaCheckBox("Notizen in Firmen-/Personalfenster", this), 10, 70, 300,
                   20, ":cb_enb_notes");
  cbNotesComplete_ = place(new tevqKesaCheckBox("als 'erledigt' markierte Notizen anzeigen", this),
                           40, 95, 540, 20, ":cb_notes_complete");
  cbNotesCurrent_ =
      place(new tevqKesaCheckBox("nur Notizen für die laufende Abrechnung anzeigen", this), 40,
            120, 540, 20, ":cb_notes_current");
  cbNotesStart_ = place(
      new tevqKesaCheckBox("beim Programmstart/Datenübertragung Notizen automatisch anzeigen", this),
      40, 145, 540, 20, ":cb_notes_start");
  cbAbstBr_ = place(
      new tevqKesaCheckBox("Summenabstimmung zeigt standardmäßig Bruttoermittlung", this), 10, 170,
      570, 20, ":cb_abst_br");
  cbListAllFkn_ = place(
      new tevqKesaCheckBox("Listen und Dokumente standardmäßig für alle Firmen anzeigen", this), 10,
      195, 570, 20, ":cb_list_all_fkn");

  auto *font = new tevQLabel("Schrift", this);
  font->setGeometry(20, 230, 55, 15);
  font->setAlignment(Qt::AlignCenter);
  tevqKesaTitleLine(font, 10, 580);

  // The first entry of each font box stands for the unset key and names the
  // program's own font, which then applies.
  const QFont standard = standardFont();
  // QFontInfo tells the size and family really used, where a QFont holds only the request, with a
  // point size of -1 if it was set in pixels.
  const QFontInfo standardInfo(standard);
  cbxSize_ = place(new tevqKesaComboBox(false, this), 10, 265, 80, 20, ":cbx_font_size");
  cbxSize_->setLabel("Größe:");
  cbxSize_->insertItem(standardEntry(QString::number(standardInfo.pointSize())).c_str());
  // The entries are the bare digits, as showStored() compares them with the stored text and
  // previewFont() turns them back with atoi().
  for (int s = 6; s <= 15; ++s) cbxSize_->insertItem(std::to_string(s).c_str());
  cbxFamily_ = place(new tevqKesaComboBox(false, this), 100, 265, 150, 20, ":cbx_font_family");
  cbxFamily_->setLabel("Art:");
  cbxFamily_->insertItem(standardEntry(standardInfo.family()).c_str());
  for (const char *f : kFamilies)
    if (*f) cbxFamily_->insertItem(f);
  cbxStretch_ = place(new tevqKesaComboBox(false, this), 260, 265, 150, 20, ":cbx_font_stretch");
  cbxStretch_->setLabel("Ausdehnung:");
  cbxStretch_->insertItem(
      standardEntry(QString::fromLatin1(stretchName(standard.stretch()).c_str())).c_str());
  // The normal width has an empty label and so gets no entry; sync() and save() treat factor 100
  // like an unset key.
  for (const Stretch *s = tevqKesaFontStretch; s->factor; ++s)
    if (*s->label) cbxStretch_->insertItem(s->label);
  for (tevqKesaComboBox *c : {cbxSize_, cbxFamily_, cbxStretch_}) c->setShowsValueInForce(true);

  pbReset_ = place(new tevqKesaPushButton("Standard", this), 415, 265, 80, 20, ":pb_font_reset");
  pbPreview_ =
      place(new tevqKesaPushButton("Vorschau", this), 510, 265, 80, 20, ":pb_font_preview");

  // Pairs each box with the configuration member it edits. The order matters: save() writes the
  // first four before the sort keys and the last two after them.
  flags_[0] = {cbNotes_, &ke_xml_config::fl_enb_notes};
  flags_[1] = {cbNotesComplete_, &ke_xml_config::fl_disp_notes_complete};
  flags_[2] = {cbNotesCurrent_, &ke_xml_config::fl_disp_notes_current};
  flags_[3] = {cbNotesStart_, &ke_xml_config::fl_disp_notes_start};
  flags_[4] = {cbAbstBr_, &ke_xml_config::fl_disp_abst_br};
  flags_[5] = {cbListAllFkn_, &ke_xml_config::fl_disp_list_all_fkn};

  // toggled also fires when setChecked() changes the state, so the dependent boxes follow a sync()
  // as well as a click.
  connect(cbNotes_, &QAbstractButton::toggled, this, &tevqKesaConfigDisp::cbEnbNotesToggled);
  tevqKesaConfigConnectPage(settings_, this);
  connect(pbReset_, &QPushButton::clicked, this, &tevqKesaConfigDisp::onPbFontReset);
  connect(pbPreview_, &QPushButton::clicked, this, &tevqKesaConfigDisp::onPbFontPreview);
}

void tevqKesaConfigDisp::sync(ke_xml_config *config, bool) {
  tevqKesaConfigFlagsSync(flags_, 6, config);
  // A missing configuration or a value other than "name" shows sorting by number; the wage types
  // below work likewise, with "la" as the tested value and sorting by text as the fallback.
  const bool byName = config && config->disp_ma_sort && tev_str_coll(config->disp_ma_sort, "name") == 0;
  (byName ? rbMaName_ : rbMaPnr_)->setChecked(true);
  const bool byLa = config && config->disp_la_sort && tev_str_coll(config->disp_la_sort, "la") == 0;
  (byLa ? rbLaLa_ : rbLaText_)->setChecked(true);
  if (config) {
    showStored(cbxSize_, config->disp_font_size);
    showStored(cbxFamily_, config->disp_font_family);
  } else {
    onPbFontReset();
  }
  // The normal width and an unknown factor show the standard.
  const char *label = config && config->disp_font_stretch
                          ? tevqKesaFontStretchLabel(std::atoi(config->disp_font_stretch))
                          : nullptr;
  // "75" leads to "Komprimiert" and its index 3; "80" has no label and "100" an empty one, so both
  // end at 0. A negative index, for a label the box does not hold, is caught below.
  const int at = label && *label ? cbxStretch_->indexOf(label) : 0;
  cbxStretch_->setCurrentItem(at < 0 ? 0 : at);
  // Called directly, as toggled stays silent when the box already had the stored state.
  cbEnbNotesToggled(cbNotes_->isChecked());
}

void tevqKesaConfigDisp::save(ke_xml_config *config) {
  TEVQ_ASSERT(config);
  tevqKesaConfigFlagsSave(flags_, 4, config);
  ke_xml_set_text(&config->disp_ma_sort,
                  rbMaPnr_->isChecked() ? "pnr" : rbMaName_->isChecked() ? "name" : nullptr);
  ke_xml_set_text(&config->disp_la_sort,
                  rbLaLa_->isChecked() ? "la" : rbLaText_->isChecked() ? "text" : nullptr);
  tevqKesaConfigFlagsSave(flags_ + 4, 2, config);
  const std::string size = chosen(cbxSize_), family = chosen(cbxFamily_);
  ke_xml_set_text(&config->disp_font_size, size.empty() ? nullptr : size.c_str());
  ke_xml_set_text(&config->disp_font_family, family.empty() ? nullptr : family.c_str());
  const int factor = chosenStretch(cbxStretch_);
  // 0 and 100 leave the key unset, 75 is stored as "75"; tevqKesaConfig::save() counts on this
  // when it compares fonts. The temporary string lives until the call returns.
  ke_xml_set_text(&config->disp_font_stretch,
                  factor && factor != 100 ? std::to_string(factor).c_str() : nullptr);
}

void tevqKesaConfigDisp::cbEnbNotesToggled(bool on) {
  // The nullptr ends the variable argument list, so further widgets go before it.
  tevq_v_setWidgetState(on ? 2 : 3, cbNotesComplete_, cbNotesCurrent_, cbNotesStart_, nullptr);
}

void tevqKesaConfigDisp::onPbFontReset() {
  // Only the boxes change; the configuration gets the unset keys when save() runs.
  cbxSize_->setCurrentItem(0);
  cbxFamily_->setCurrentItem(0);
  cbxStretch_->setCurrentItem(0);
}

QFont tevqKesaConfigDisp::previewFont() const {
  // What the boxes leave at the standard comes from the application's current font, with stretch
  // 100. Size "12" with "Komprimiert" and no family gives that font's family in 12 points at
  // stretch 75.
  const QFont base = QApplication::font();
  const std::string size = chosen(cbxSize_);
  const std::string family = chosen(cbxFamily_);
  QFont f(family.empty() ? base.family() : QString::fromLatin1(family.c_str()),
          size.empty() ? base.pointSize() : std::atoi(size.c_str()));
  f.setItalic(false);
  const int factor = chosenStretch(cbxStretch_);
  f.setStretch(factor ? factor : 100);
  return f;
}

void tevqKesaConfigDisp::onPbFontPreview() {
  const QFont font = previewFont();
  // font stays in scope until preview is deleted, so the pointer passed in holds for the dialog's
  // whole life.
  auto *preview = new tevqKesaConfigDispPreview(this, kesa, &font);
  tevq_execDialog(preview);
  preview->close();
  delete preview;
  // Brings the settings window back to the front after the preview has gone.
  raise();
  activateWindow();
}
