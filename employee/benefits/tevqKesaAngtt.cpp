/*
 * Lets the user put together an activity code from a number of up to five digits (tt1) and four
 * single-digit choices (tt2). set() splits the two texts into a values record, which the binder
 * copies into the widgets; getSelected() goes the opposite way. Edits lead to syncControls(),
 * which enables the accept button once all five values are present, and complete() checks the
 * input again because F4 reaches it without the button. In a read-only dialog the same button and
 * both keys just close it. mode_ holds the personnel number that set() received and the copy
 * button hands to the employee chooser.
 */
#include "tevqKesaAngtt.h"

#include <QLabel>
#include <QShowEvent>

#include <memory>
#include <utility>

#include "ke_pers_dialog_steps.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevQFrame.h"
#include "tevQLineEdit.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"
#include "tevqKesaAccel.h"
#include "tevqKesaAngttSearchWizard.h"
#include "ke_xml_personal.h"
#include "tevqKesaPersSelect.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaXml.h"

// Ties each tag to a member of the values record. The constructor binds its widgets by the same
// tags, so a tag has to be changed in both places. The values are strings, which keeps leading
// zeros in tt1.
const tev_xml2_el_desc tevqKesaAngttValues_desc[] = {
    TEV_XML2_ROW("tt1", TEV_XML2_EL_STRING, tevqKesaAngttValues, tt1, nullptr, nullptr, nullptr,
                 0, "Tätigkeit", nullptr),
    TEV_XML2_ROW("tt2_abschluss", TEV_XML2_EL_STRING, tevqKesaAngttValues, tt2_abschluss, nullptr,
                 nullptr, nullptr, 0, "höchster Schulabschluss", nullptr),
    TEV_XML2_ROW("tt2_ausbildung", TEV_XML2_EL_STRING, tevqKesaAngttValues, tt2_ausbildung,
                 nullptr, nullptr, nullptr, 0, "höchster Ausbildungsabschluss", nullptr),
    TEV_XML2_ROW("tt2_anueb", TEV_XML2_EL_STRING, tevqKesaAngttValues, tt2_anueb, nullptr,
                 nullptr, nullptr, 0, "Arbeitnehmerüberlassung", nullptr),
    TEV_XML2_ROW("tt2_vertrag", TEV_XML2_EL_STRING, tevqKesaAngttValues, tt2_vertrag, nullptr,
                 nullptr, nullptr, 0, "Vertragsform", nullptr),
    TEV_XML2_END_ROW("tevqKesaAngttValues", "Tätigkeitsschlüssel"),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(tevqKesaAngttValues, tevqKesaAngttValues_desc)

namespace {

// Ids under which the constructor registers the two keys and which hdlAngttAccel() gets back.
enum { kAngttKeyF4 = 4, kAngttKeyF12 = 12 };

// A fresh values record that frees itself.
struct AngttValuesHolder {
  tevqKesaAngttValues *v =
      static_cast<tevqKesaAngttValues *>(tevqKesaAngttValues_new(nullptr, nullptr));
  ~AngttValuesHolder() { tevqKesaAngttValues_free(v); }
  AngttValuesHolder() = default;
  // A copied holder would free the same record a second time.
  AngttValuesHolder(const AngttValuesHolder &) = delete;
  AngttValuesHolder &operator=(const AngttValuesHolder &) = delete;
};

// The key is the digit that ends up in tt2. Each list closes with a null text, which is where
// initCbx() stops.
struct AngttComboItem {
  int key;
  const char *text;
};

// The keys are part of the stored code and not list positions, hence the jump from 4 to 9.
// Reordering the rows is harmless, renumbering them changes what existing codes mean.
const AngttComboItem kAngttSchool[] = {{1, "ohne Schulabschluss"},
                                       {2, "Haupt-/Volksschulabschluss"},
                                       {3, "Mittlere Reife oder gleichwertiger Abschluss"},
                                       {4, "Abitur / Fachabitur"},
                                       {9, "Abschluss unbekannt"},
                                       {0, nullptr}};
const AngttComboItem kAngttTraining[] = {
    {1, "ohne Berufsausbildung"},
    {2, "Abschluss einer anerkannten Berufsausbildung"},
    {3, "Meister-/Techniker- oder gleichw. Fachschulabschluss"},
    {4, "Bachelor"},
    {5, "Diplom/Magister/Master/Staatsexamen"},
    {6, "Promotion"},
    {9, "Ausbildung unbekannt"},
    {0, nullptr}};
const AngttComboItem kAngttAgency[] = {
    {1, "keine Arbeitnehmerüberlassung"}, {2, "Arbeitnehmerüberlassung"}, {0, nullptr}};
const AngttComboItem kAngttContract[] = {{1, "Vollzeit - unbefristet"},
                                         {2, "Teilzeit - unbefristet"},
                                         {3, "Vollzeit - befristet"},
                                         {4, "Teilzeit - befristet"},
                                         {0, nullptr}};

// The employee chooser in its activity-key mode: active employees of the
// current company with a code, the employee being edited left out (the
// personnel number the page handed to set(), which in the new-employee
// wizard is not the employee the employee window shows).
bool angttChooseByPersSelect(QWidget *, tevqKesaIf *kesa, int pnr, std::string *angtt1) {
  // Returns false on cancel or without a selected record and then leaves *angtt1 as it was. The
  // code is copied into the caller's string while the chooser dialog still exists. An employee
  // without a code yields true with an empty text, which on_angtt1_copy() ignores.
  auto sel = std::make_unique<tevqKesaPersSelect>(kesa, 0, pnr);
  if (tevq_execDialog(sel.get()) != QDialog::Accepted) return false;
  const l_xml2_el_personal *rec = sel->getSelected();
  if (!rec) return false;
  if (angtt1) *angtt1 = rec->ang_tt1_2010 ? rec->ang_tt1_2010 : "";
  return true;
}

// One chooser shared by all dialogs of this class and created on first use. A replacement
// therefore stays in force for later dialogs until setPersChooser() is called again.
tevqKesaAngtt::PersChooser &angttPersChooser() {
  static tevqKesaAngtt::PersChooser chooser = angttChooseByPersSelect;
  return chooser;
}

}  // namespace

void tevqKesaAngtt::setPersChooser(PersChooser chooser) {
  // An empty chooser brings back the standard one, so the stored function can always be called.
  angttPersChooser() = chooser ? std::move(chooser) : PersChooser(angttChooseByPersSelect);
}

tevqKesaAngtt::tevqKesaAngtt(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "angtt2010", true),
      binder_(new tevqKesaXml(tevqKesaAngttValues_desc)) {
  setWindowTitle(QStringLiteral("Tätigkeitsschlüssel"));
  setFixedSize(320, 270);
  auto *nav = new tevqKesaDialogNav(-1, this);

  auto label = [this](const char *text, int x, int y, int w) {
    auto *l = new QLabel(tevq_l1(text), this);
    l->setGeometry(x, y, w, 18);
    return l;
  };

  label("Tätigkeit:", 10, 2, 200);
  leTt1_ = new tevqKesaLineEdit(this, ":le_angtt1", tevQLineEdit::UInt);
  leTt1_->setGeometry(10, 20, 50, 20);
  leTt1_->setMaxLength(5);
  leTt1_->setValidChars("0123456789");
  leTt1_->setPadChar('0');
  leTt1_->setPadLeft();
  leTt1_->setHelp(":le_angtt1");
  leTt1_->setNav(nav, 0);
  leTt1_->bindXml(binder_, "tt1");
  // QLineEdit sends textChanged for texts set by the program too, which is why the slot has to
  // check whether the binder is just filling the fields.
  connect(leTt1_, &QLineEdit::textChanged, this, &tevqKesaAngtt::on_le_angtt1);

  pbSearch_ = new tevqKesaPushButtonSearch(this);
  pbSearch_->setGeometry(65, 20, 20, 20);
  connect(pbSearch_, &QPushButton::clicked, this, &tevqKesaAngtt::on_angtt1_search);

  pbCopy_ = new tevqKesaPushButton("wie Mitarbeiter ...", this);
  pbCopy_->setGeometry(100, 20, 110, 20);
  pbCopy_->setHelp(":pb_angtt1_copy");
  connect(pbCopy_, &QPushButton::clicked, this, &tevqKesaAngtt::on_angtt1_copy);

  // The order of the rows is the order of the digits in tt2 and has to agree with the lists in
  // initCbx(), which fills cbx_ by the same index.
  struct {
    const char *caption, *tag, *help;
    int y;
  } boxes[4] = {
      {"höchster Schulabschluss:", "tt2_abschluss", ":cbx_angtt2_abschluss", 65},
      {"höchster Ausbildungsabschluss:", "tt2_ausbildung", ":cbx_angtt2_ausbildung", 105},
      {"Arbeitnehmerüberlassung:", "tt2_anueb", ":cbx_angtt2_anueb", 145},
      {"Vertragsform:", "tt2_vertrag", ":cbx_angtt2_vertrag", 185},
  };
  for (int i = 0; i < 4; ++i) {
    // The caption is 18 high and starts 18 above its box, so it ends exactly where the box begins.
    label(boxes[i].caption, 10, boxes[i].y - 18, 300);
    auto *c = new tevqKesaComboBox(false, this, boxes[i].help);
    c->setObjectName(tevq_l1(boxes[i].help));
    c->setGeometry(10, boxes[i].y, 300, 20);
    // Each box stands for one digit; getSelected() takes just the first character of its value.
    c->setKeyLen(1);
    c->setKeyMode(1);
    c->setTypeAhead(true, true);
    c->setInsertUnknown(true);
    c->setHelp(boxes[i].help);
    c->setNav(nav, 0);
    c->bindXml(binder_, boxes[i].tag);
    connect(c, &tevqKesaComboBox::item_activated, this, &tevqKesaAngtt::on_cbx_angtt2);
    cbx_[i] = c;
  }

  auto *line = new tevQFrame(this);
  line->setGeometry(2, 220, 316, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  pbCancel_ = new tevqKesaPushButton("Abbrechen", this);
  pbCancel_->setGeometry(140, 235, 80, 25);
  pbCancel_->setHelp(":pb_cancel");
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaAngtt::reject);

  pbOk_ = new tevqKesaPushButton("Übernehmen", this);
  pbOk_->setGeometry(230, 235, 80, 25);
  pbOk_->setHelp(":pb_ok");
  pbOk_->setNav(nav, 0);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaAngtt::complete);

  // F4 and F12 belong to the dialog, so that F4 reaches the input check even
  // while "Übernehmen" is disabled.
  keys_ = new tevqKesaAccel(this, [this](int id) { hdlAngttAccel(id); });
  keys_->insert(Qt::Key_F4, kAngttKeyF4);
  keys_->insert(Qt::Key_F12, kAngttKeyF12);

  // Both calls use the boxes and buttons, so they have to come after these were created.
  // constructed_ is set last and thus stands for a dialog that is set up completely.
  initCbx();
  applyReadOnly();
  constructed_ = true;
}

// The binder is created without a parent and has to be deleted here, whereas Qt deletes the child
// widgets together with the dialog.
tevqKesaAngtt::~tevqKesaAngtt() { delete binder_; }

// Runs in the constructor and again on each set(). The accept button becomes the close button in
// read-only mode, so it is enabled last, whatever setInputsEnabled() did to it.
void tevqKesaAngtt::applyReadOnly() {
  const bool ro = readOnly();
  setInputsEnabled(!ro);
  pbCancel_->setVisible(!ro);
  pbOk_->setText(ro ? "Schließen" : "Übernehmen");
  if (ro) pbOk_->setEnabled(true);
}

// In read-only mode both keys close the dialog without a result; otherwise F4 accepts and F12
// cancels.
void tevqKesaAngtt::hdlAngttAccel(int id) {
  if (readOnly()) {
    reject();
    return;
  }
  if (id == kAngttKeyF4)
    complete();
  else
    reject();
}

// Starts each box with an empty entry for "nothing chosen". set() calls this again, so the boxes
// begin with the plain lists and keep no entries from an earlier code.
void tevqKesaAngtt::initCbx() {
  const AngttComboItem *lists[4] = {kAngttSchool, kAngttTraining, kAngttAgency, kAngttContract};
  for (int i = 0; i < 4; ++i) {
    tevqKesaComboBox *c = cbx_[i];
    c->clear();
    c->addItem(QString());
    for (const AngttComboItem *it = lists[i]; it->text; ++it)
      c->insertKeyItem(it->key, tevq_l1(it->text));
  }
}

int tevqKesaAngtt::set(int mode, const QString &tt1, const QString &tt2) {
  mode_ = mode;
  initCbx();
  AngttValuesHolder r;
  if (!tt1.isEmpty()) r.v->tt1 = tev_strdup(tevq_std(tt1).c_str());
  // Only a tt2 of exactly four characters is split; with another length the four values stay
  // unset. "3211", for example, selects "Mittlere Reife", a recognised vocational qualification,
  // no agency work and a permanent full-time contract.
  if (tt2.length() == 4) {
    const std::string d = tevq_std(tt2);
    char **digits[4] = {&r.v->tt2_abschluss, &r.v->tt2_ausbildung, &r.v->tt2_anueb,
                        &r.v->tt2_vertrag};
    for (int i = 0; i < 4; ++i) *digits[i] = tev_strdup(std::string(1, d[i]).c_str());
  }
  if (binder_->syncXML2Widgets(r.v) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    return 1;
  }
  applyReadOnly();
  // The slots do nothing while the binder fills the widgets, so the state of the accept button has
  // to be worked out here once it is done.
  syncControls();
  leTt1_->setFocus();
  return 0;
}

// Returns 1 and leaves both texts alone when the widgets cannot be read. Either pointer may be
// null if the caller does not need that part.
int tevqKesaAngtt::getSelected(QString *tt1, QString *tt2) {
  AngttValuesHolder r;
  if (binder_->syncWidgets2XML(r.v) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    return 1;
  }
  if (tt1) *tt1 = r.v->tt1 ? tevq_l1(r.v->tt1) : QString();
  if (tt2) {
    std::string d;
    for (const char *v : {r.v->tt2_abschluss, r.v->tt2_ausbildung, r.v->tt2_anueb,
                          r.v->tt2_vertrag})
      d += v && *v ? v[0] : '?';
    *tt2 = tevq_l1(d);
  }
  return 0;
}

// Reads the widgets into a fresh record, so the answer reflects what is on the screen now. A
// failing binder is reported and counts as incomplete, which keeps the dialog from being accepted.
bool tevqKesaAngtt::isComplete() {
  AngttValuesHolder r;
  if (binder_->syncWidgets2XML(r.v) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  for (const char *v : {r.v->tt1, r.v->tt2_abschluss, r.v->tt2_ausbildung, r.v->tt2_anueb,
                        r.v->tt2_vertrag})
    if (!v || !*v) return false;
  return true;
}

void tevqKesaAngtt::syncControls() {
  if (readOnly()) {
    pbOk_->setEnabled(true);
    return;
  }
  pbOk_->setEnabled(isComplete());
}

void tevqKesaAngtt::saveWinPos() { tevqKesaDialog::saveWinPos(); }

// Returns true when something is wrong, the reverse of isComplete(). The fields' own checks come
// first, so their message appears before the general one about missing entries.
bool tevqKesaAngtt::checkInput() {
  if (validateFails()) return true;
  if (!isComplete()) {
    tevq_validate_err(leTt1_, "Bitte tragen Sie alle Angaben ein.");
    return true;
  }
  return false;
}

void tevqKesaAngtt::complete() {
  // A read-only dialog only closes: nothing goes back to the page.
  if (readOnly()) {
    reject();
    return;
  }
  if (checkInput()) return;
  accept();
}

void tevqKesaAngtt::on_angtt1_search() {
  // The wizard is built on the first click and kept for later ones. If it cannot be set up, the
  // pointer goes back to null, so that the next click tries again.
  if (!wizard_) {
    wizard_ = new tevqKesaAngttSearchWizard(kesa, this);
    if (!kePersDialogReady(wizard_->isConstructed(), "tevqKesaAngttSearchWizard", TEV_LOC)) {
      delete wizard_;
      wizard_ = nullptr;
      return;
    }
  }
  // The wizard is reused, so it has to be restarted before each run or it would open where the
  // last search ended.
  wizard_->restart();
  if (tevq_execDialog(wizard_) == QDialog::Accepted) {
    QString code;
    wizard_->getSelected(&code);
    leTt1_->setVal(tevq_std(code).c_str());
    syncControls();
  }
}

void tevqKesaAngtt::on_angtt1_copy() {
  std::string angtt1;
  // A cancelled choice or an employee without a code leaves the number as it is. Only tt1 is taken
  // over; the four boxes keep their values.
  if (angttPersChooser()(this, kesa, mode_, &angtt1) && !angtt1.empty()) {
    leTt1_->setVal(angtt1.c_str());
    syncControls();
  }
  // The dialog comes back to the front with the focus in the number field, whether or not a code
  // was copied.
  activateWindow();
  raise();
  leTt1_->setFocus();
}

void tevqKesaAngtt::on_le_angtt1(const QString &) {
  // While the binder fills the widgets they hold a mixture of old and new values, and isComplete()
  // would call the binder again in the middle of its work. set() updates the button afterwards.
  if (binder_->isSyncing()) return;
  syncControls();
}

void tevqKesaAngtt::on_cbx_angtt2(const QString &) {
  if (binder_->isSyncing()) return;
  syncControls();
}

void tevqKesaAngtt::showEvent(QShowEvent *event) {
  tevqKesaDialog::showEvent(event);
  // Set after the base class has handled the event, so that input starts in the number field each
  // time the dialog is shown.
  leTt1_->setFocus();
}
