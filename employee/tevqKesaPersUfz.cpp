/*
 * Shows an employee's absences as a month calendar with one code per day, changed by cell menu or
 * date range. list_ is a working copy of the record's months: syncXML2Widgets fills it, the cells
 * show one month, and syncCalWidget2List puts that month back before the calendar moves on or the
 * record is written. In a record of type 0, months before the current period come from stored
 * files and are closed to changes. shownDays_, shownKey_ and editedMonths_ tell changed months
 * from those merely looked at. Changes are followed by a new day count, which other pages receive
 * through modInfo.
 */
#include "tevqKesaPersUfz.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPalette>

#include "tevqKesaPersBinderPage.h"
#include "ke_k_nav.h"
#include "ke_pers_section_title.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_access.h"
#include "mx_const_ufz_xgen.h"
#include "mx_ufz.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaModuleFieldGroup.h"
#include "tevqKesaPersPageConnect.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPersUfzCalDay.h"
#include "tevqKesaPersUfzMonth.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_validate_err.h"

namespace {

const char *const kUfzMonthNames[12] = {"Januar", "Februar", "März",     "April",
                                        "Mai",    "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};
const char *const kUfzDelete = "--- Eintrag löschen ---";
// Where the short-time work fields start, below the calendar and its day counts.
constexpr int kUfzKugY = 345;

// Lets a unique_ptr free a local error stack on every way out of a method.
struct UfzEstackFree {
  void operator()(tev_el_estack *s) const { tev_err_free(s); }
};
using UfzEstack = std::unique_ptr<tev_el_estack, UfzEstackFree>;

// Moves the lines of a local stack onto the application's error stack.
void ufzPassOn(tev_el_estack *s) {
  // The joined text belongs to this function and is freed below; an empty stack adds no line.
  char *text = s ? tev_err_join(s, "\n") : nullptr;
  if (text && *text) tevq_err("%s", text);
  tev_free(text);
}

// Makes one hours field: at most six characters, two decimals, nothing below 0, and a zero shown
// as blank. The binding to its tag lets the binder move the value both ways, so the page's sync
// methods need no line per field.
tevqKesaLineEdit *ufzKugField(QWidget *parent, const char *name, tevqKesaXml *binder,
                              const char *tag) {
  auto *le = new tevqKesaLineEdit(parent, name, tevQLineEdit::Amount);
  le->setMaxLength(6);
  le->setMaxDecimals(2);
  le->setMinValF(0.0);
  le->setBlankIfZero(true);
  le->setAlignment(Qt::AlignRight);
  le->bindXml(binder, tag);
  return le;
}

}  // namespace

tevqKesaPersUfz::tevqKesaPersUfz(tevqKesaPersTab2Sub *sub, tevqKesaIf *kesa)
    : tevqKesaDialog(sub, kesa, "pers_ufz", false) {
  // Made before the fields, because ufzKugField binds them to it while the page is being built.
  binder_ = new tevqKesaXml(l_xml2_el_personal_desc);
  if (kesa) {
    // mo_ is the month on display and moves with the arrows; recordMo_ stays at the month of the
    // loaded record, and syncTageInfo compares the two before it publishes a count.
    mo_ = recordMo_ = kesa->currentMo();
    year_ = kesa->currentYear();
  }
  resize(620, 460);
  auto *nav = new tevqKesaDialogNav(88, this);
  auto *lVon = new QLabel(QStringLiteral("von:"), this);
  lVon->setGeometry(10, 10, 35, 22);
  leVon_ = new tevqKesaLineEdit(this, ":le_von", tevQLineEdit::Date);
  leVon_->setDateFormat("%d.%m.%Y");
  leVon_->setMaxLength(10);
  leVon_->setDefaultYear(year_);
  leVon_->setGeometry(50, 10, 85, 22);
  leVon_->setNav(nav, 0);
  auto *lBis = new QLabel(QStringLiteral("bis:"), this);
  lBis->setGeometry(140, 10, 30, 22);
  leBis_ = new tevqKesaLineEdit(this, ":le_bis", tevQLineEdit::Date);
  leBis_->setDateFormat("%d.%m.%Y");
  leBis_->setMaxLength(10);
  leBis_->setDefaultYear(year_);
  leBis_->setWhatsThis(QStringLiteral("pers_ufz:le_bis"));
  leBis_->setGeometry(170, 10, 85, 22);
  leBis_->setNav(nav, 0);
  auto *lStatus = new QLabel(QStringLiteral("Status:"), this);
  lStatus->setGeometry(262, 10, 58, 22);
  cbxStatus_ = new tevqKesaComboBox(false, this, ":cbx_status");
  cbxStatus_->setWhatsThis(QStringLiteral("pers_ufz:status"));
  cbxStatus_->setKeyLen(2);
  cbxStatus_->setKeyMode(1);
  cbxStatus_->setTypeAhead(true, false);
  cbxStatus_->setGeometry(322, 10, 200, 22);
  cbxStatus_->setNav(nav, 0);
  pbSetZr_ = new tevqKesaPushButton("Eintragen", this);
  pbSetZr_->setObjectName(QStringLiteral(":pb_set_zr"));
  pbSetZr_->setWhatsThis(QStringLiteral("pers:von/bis"));
  pbSetZr_->setGeometry(532, 10, 90, 24);
  pbSetZr_->setNav(nav, 0);

  pbPrev_ = new tevqKesaPushButton("<", this);
  pbPrev_->setObjectName(QStringLiteral(":pb_prev"));
  pbPrev_->setWhatsThis(QStringLiteral("pers:monat vor"));
  pbPrev_->setGeometry(40, 42, 30, 24);
  lblMonth_ = new QLabel(this);
  lblMonth_->setAlignment(Qt::AlignCenter);
  lblMonth_->setGeometry(80, 42, 400, 24);
  pbNext_ = new tevqKesaPushButton(">", this);
  pbNext_->setObjectName(QStringLiteral(":pb_next"));
  pbNext_->setWhatsThis(QStringLiteral("pers:monat nach"));
  pbNext_->setGeometry(490, 42, 30, 24);

  auto *cal = new QFrame(this);
  cal->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The weekday heads take a line of the page's font; the weeks follow.
  constexpr int kHeadH = 19;
  constexpr int kWeeksY = 2 + kHeadH;
  // The width is 40 for the week numbers, seven columns of 75 and a margin of 5. The height is 21
  // + 6 * 36 + 4 = 241, so from y 70 the frame ends at 311.
  cal->setGeometry(5, 70, 40 + 7 * 75 + 5, kWeeksY + 6 * 36 + 4);
  const char *const heads[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  for (int c = 0; c < 7; ++c) {
    auto *h = new QLabel(QString::fromLatin1(heads[c]), cal);
    h->setAlignment(Qt::AlignCenter);
    h->setGeometry(40 + c * 75, 2, 73, kHeadH);
  }
  menu_ = new QMenu(this);
  QPalette mp = menu_->palette();
  mp.setColor(QPalette::Window, Qt::white);
  menu_->setPalette(mp);
  // Six weeks hold any month: 31 days starting on a Sunday take up 6 + 31 = 37 of the 42 cells.
  for (int r = 0; r < 6; ++r) {
    weeks_[r] = new QLabel(cal);
    weeks_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    weeks_[r]->setGeometry(2, kWeeksY + r * 36, 32, 34);
    for (int c = 0; c < 7; ++c) {
      auto *cell = new tevqKesaPersUfzCalDay(cal);
      cell->move(40 + c * 75, kWeeksY + r * 36);
      // All cells share one menu, so the menu entry alone does not tell which day is meant;
      // on_day_clicked has to record the cell before on_menu_status runs.
      cell->setMenu(menu_);
      cells_[r * 7 + c] = cell;
      connect(cell, &tevqKesaPersUfzCalDay::clicked, this, &tevqKesaPersUfz::on_day_clicked);
    }
  }
  connect(menu_, &QMenu::triggered, this,
          [this](QAction *a) { on_menu_status(a->data().toInt()); });

  auto *lUrl = new QLabel(QStringLiteral("Urlaubs-Tage:"), this);
  // The day counts below the calendar (which ends at 311).
  lUrl->setGeometry(10, 316, 110, 22);
  lblUrl_ = new QLabel(this);
  lblUrl_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblUrl_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblUrl_->setGeometry(120, 316, 50, 22);
  auto *lStSv = new QLabel(QStringLiteral("Steuer/SV-Tage:"), this);
  lStSv->setGeometry(190, 316, 125, 22);
  lblSt_ = new QLabel(this);
  lblSt_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblSt_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblSt_->setGeometry(320, 316, 40, 22);
  lblSv_ = new QLabel(this);
  lblSv_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblSv_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblSv_->setGeometry(365, 316, 40, 22);

  auto *kug = new tevqKesaModuleFieldGroup("kug", this);
  auto *kugFrame = new kePersSectionTitle(QStringLiteral("Kurzarbeitergeld (KUG)"), this);
  kugFrame->setGeometry(10, kUfzKugY, 600, 22);
  auto *l1 = new QLabel(QStringLiteral("Ausfallstunden:"), this);
  l1->setGeometry(10, 370, 355, 22);
  leKugStd_ = ufzKugField(this, ":le_kug_std", binder_, "KUG_STD");
  leKugStd_->setGeometry(370, 370, 70, 22);
  auto *l2 = new QLabel(QStringLiteral("davon Stunden an Feiertagen:"), this);
  l2->setGeometry(10, 395, 355, 22);
  leKugFt_ = ufzKugField(this, ":le_kug_std_ft", binder_, "KUG_STD_FT");
  leKugFt_->setGeometry(370, 395, 70, 22);
  lblKugKrank_ = new QLabel(QStringLiteral("zuzüglich Stunden Krankengeld in Höhe KUG:"), this);
  lblKugKrank_->setGeometry(10, 420, 355, 22);
  leKugKrank_ = ufzKugField(this, ":le_kug_std_krank", binder_, "KUG_STD_KRANK");
  leKugKrank_->setGeometry(370, 420, 70, 22);
  for (QWidget *w : std::initializer_list<QWidget *>{kugFrame, l1, leKugStd_, l2, leKugFt_,
                                                     lblKugKrank_, leKugKrank_})
    kug->add(w);
  for (tevqKesaLineEdit *le : {leKugStd_, leKugFt_, leKugKrank_}) le->setNav(nav, 0);

  connect(pbPrev_, &QPushButton::clicked, this, &tevqKesaPersUfz::on_prev);
  connect(pbNext_, &QPushButton::clicked, this, &tevqKesaPersUfz::on_next);
  connect(pbSetZr_, &QPushButton::clicked, this, &tevqKesaPersUfz::on_set_zr);
  connect(leVon_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersUfz::on_le_von);
  connect(leBis_, qOverload<>(&tevQLineEdit::leaveChanged), this, &tevqKesaPersUfz::on_le_bis);
  tevqKesaPersConnectSub(sub, this);
  if (kesa) {
    connect(kesa, &tevqKesaIf::firmaChanged, this, &tevqKesaPersUfz::hdlFirmaChanged);
    connect(kesa, &tevqKesaIf::configChanged, this, &tevqKesaPersUfz::hdlConfigChanged);
    connect(kesa, &tevqKesaIf::modInfo, this, &tevqKesaPersUfz::hdlModInfo);
  }
  initOnlineHelp("pers:mo:ufz", nullptr, false);
  // Comes last, as it fills the combo box, the menu and the cells and sets up the hours fields,
  // which must all exist by then.
  setModuleFields();
}

// Frees what has no Qt parent: the binder, the working list and the constants loaded for other
// years. The application's current constants are never put into consts_, so they are not freed
// here.
tevqKesaPersUfz::~tevqKesaPersUfz() {
  delete binder_;
  tev_xml2_el_list_free(list_, l_xml2_el_personal_ufz_free);
  for (auto &c : consts_) mx_const_free(c.second);
}

// --- choices -----------------------------------------------------------------------

xml2_list *tevqKesaPersUfz::ufzTypes() const {
  // Null without an application or without constants; the loops over the types then end at once.
  mx_const *c = kesa ? kesa->currentConst() : nullptr;
  return c ? c->ufz_list : nullptr;
}

// A type with fl_itsg set needs the module "itsg". An id from MX_CONST_UFZ_ID_IFSG_KBT to
// MX_CONST_UFZ_ID_IFSG_Q_AMT, both ends included, needs "ifsg", so a new id placed between the two
// falls under that module as well. kesa is used without a test because the types themselves come
// from it.
bool tevqKesaPersUfz::typeOffered(const mx_const_ufz *t) const {
  if (t->fl_itsg != 0 && !kesa->isModuleActivate("itsg")) return false;
  const bool ifsg = t->id >= MX_CONST_UFZ_ID_IFSG_KBT && t->id <= MX_CONST_UFZ_ID_IFSG_Q_AMT;
  return !ifsg || kesa->isModuleActivate("ifsg");
}

void tevqKesaPersUfz::initCbxStatus() {
  cbxStatus_->clear();
  // Types not offered get no row, so the row of the no-absence type is noted while filling and not
  // taken from its place in the list. It stays -1 if that type is missing, and then no row is
  // selected here.
  int nop = -1;
  for (xml2_list *lp = ufzTypes(); lp; lp = lp->next) {
    auto *t = static_cast<const mx_const_ufz *>(lp->v);
    TEVQ_ASSERT(t);
    if (!typeOffered(t)) continue;
    if (t->id == MX_CONST_UFZ_ID_NOP) nop = cbxStatus_->count();
    // The type of the days without absence reads "00 keine Fehlzeit".
    cbxStatus_->insertKeyItem(t->nav_select, tevq_l1(mx_ufz_shown_name(t)));
  }
  if (nop >= 0) cbxStatus_->QComboBox::setCurrentIndex(nop);
}

void tevqKesaPersUfz::initMenuStatus() {
  // Remembers whose types the menu shows; syncXML2Widgets compares this with the current constants
  // to notice a change of year.
  typesFrom_ = kesa ? kesa->currentConst() : nullptr;
  menu_->clear();
  // The number counts skipped types too and is thus the place in the full list: if the second of
  // three types is not offered, the entries carry 1 and 3. on_menu_status must count in the same
  // way. 0 is given to no entry, so it can mean "nothing chosen".
  int id = 0;
  for (xml2_list *lp = ufzTypes(); lp; lp = lp->next) {
    auto *t = static_cast<const mx_const_ufz *>(lp->v);
    ++id;
    if (!typeOffered(t)) continue;
    const char *text = t->id == MX_CONST_UFZ_ID_NOP ? kUfzDelete
                                                    : (t->short_name ? t->short_name : "");
    QAction *a = menu_->addAction(tevq_l1(text));
    a->setData(id);
  }
  for (tevqKesaPersUfzCalDay *c : cells_) c->setUfzList(ufzTypes());
}

void tevqKesaPersUfz::setModuleFields() {
  if (!kesa) return;
  initCbxStatus();
  initMenuStatus();
  placeModuleFieldGroups(kUfzKugY);
  // The sick-hours field needs both modules. This is set after the field groups are placed, so it
  // has the last word on whether the label and the field show.
  const bool krank = kesa->isModuleActivate("kug_krank") && kesa->isModuleActivate("kug");
  lblKugKrank_->setVisible(krank);
  leKugKrank_->setVisible(krank);
  const bool autoDec = kesa->config() && ke_xml_same_text(kesa->config()->fl_in_auto_dec, "1");
  for (tevqKesaLineEdit *le : {leKugStd_, leKugFt_, leKugKrank_}) le->setAutoDec(autoDec);
}

// --- page protocol --------------------------------------------------------------------

bool tevqKesaPersUfz::pastMonth() const {
  // With a current period of 2024/03, 2024/02 is past and 2024/03 is not. A correction record has
  // a type other than 0 and is made for a past month, so its month has to stay open.
  return type_ == 0 && kesa && tevqKesaPersUfzMonth::before(year_, mo_, kesa->currentYear(), kesa->currentMo());
}

// Loads a record in a fixed order: choices, permissions, bound fields, period, working list, and
// the calendar last, because syncCal reads all that was set before.
void tevqKesaPersUfz::syncXML2Widgets(pers_userdata *pu, bool &err) {
  if (err) return;
  l_xml2_el_personal *p = pu ? pu->p : nullptr;
  // The constants change with the period's year: choices and cells take the
  // absence types of the constants now loaded.
  if (kesa && kesa->currentConst() != typesFrom_) {
    initCbxStatus();
    initMenuStatus();
  }
  bool ro = !p || p->is_del;
  // In this mode a restricted user who is not root can look at the absences but not change them.
  if (kesa && kesa->isPlenk() && !kesa->userIsRoot() &&
      kesa->isPermitted(TEVQ_KESA_PERM_RESTRICTED))
    ro = true;
  setReadOnly(ro);
  const int type = pu ? pu->type : 0;
  // A correction record is tied to its one month: the arrows are off and the inputs are opened one
  // by one. In a record of type 0 that may be edited, everything is open.
  if (readOnly() || type == 0) {
    setInputsEnabled(!readOnly());
    pbPrev_->setEnabled(!readOnly() && type == 0);
    pbNext_->setEnabled(!readOnly() && type == 0);
  } else {
    setInputsEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{leVon_, leBis_, cbxStatus_, pbSetZr_,
                                                       leKugStd_, leKugFt_, leKugKrank_})
      openInput(w);
    pbPrev_->setEnabled(false);
    pbNext_->setEnabled(false);
  }
  // A failure sets err, but the rest still runs, so the calendar does not go on showing the
  // employee loaded before.
  if (binder_->syncXML2Widgets(p) != 0) {
    tevq_err("%s: syncXML2Widgets() fails", TEV_LOC);
    err = true;
  }
  type_ = pu ? pu->type : 0;
  const int curMo = kesa ? kesa->currentMo() : 1;
  // A correction record brings its own month, any other opens at the month of the current period.
  // The year is the period's in both cases.
  recordMo_ = mo_ = (pu && type_ != 0) ? pu->month : curMo;
  year_ = kesa ? kesa->currentYear() : year_;
  pnr_ = pu ? pu->pnr : 0;
  // The months are copied, so edits stay out of the record until syncWidgets2XML.
  tev_xml2_el_list_free(list_, l_xml2_el_personal_ufz_free);
  list_ = nullptr;
  if (p)
    tev_xml2_el_list_dup(&list_, p->ufz_list, l_xml2_el_personal_ufz_desc,
                         l_xml2_el_personal_ufz_new, l_xml2_el_personal_ufz_free);
  edat_ = p && p->edat ? p->edat : "";
  adat_ = p && p->adat ? p->adat : "";
  // These belong to the record shown before. If editedMonths_ were kept, a month of the new
  // employee that was only looked at would be rewritten.
  current_ = nullptr;
  reportedMonths_.clear();
  editedMonths_.clear();
  syncCal();
}

void tevqKesaPersUfz::syncWidgets2XML(pers_userdata *pu, bool &err) {
  TEVQ_ASSERT(pu);
  TEVQ_ASSERT(pu->p);
  if (err) return;
  l_xml2_el_personal *p = pu->p;
  if (binder_->syncWidgets2XML(p) != 0) {
    tevq_err("%s: syncWidgets2XML() fails", TEV_LOC);
    err = true;
  }
  // A day changed by the cell menu exists in its cell alone until this call, so it must come
  // before the list is copied into the record.
  syncCalWidget2List();
  // The record may come seeded with the stored list: the working list
  // replaces it as a whole.
  tev_xml2_el_list_free(p->ufz_list, l_xml2_el_personal_ufz_free);
  p->ufz_list = nullptr;
  tev_xml2_el_list_dup(&p->ufz_list, list_, l_xml2_el_personal_ufz_desc,
                       l_xml2_el_personal_ufz_new, l_xml2_el_personal_ufz_free);
}

void tevqKesaPersUfz::onValidate(bool &err) {
  // When another page has already refused, the check is skipped and err stays set.
  if (!err) err = validateFails();
}

void tevqKesaPersUfz::onValidatePage(QWidget *page, bool &err) {
  // A null page asks for a check of all pages; a call for another page is ignored.
  if (!page || page == this) onValidate(err);
}

void tevqKesaPersUfz::hdlKNavigateTo(tevqKesaKNav *nav) {
  tevqKesaPersNavigateTo(nav, this, [this](const char *stepTag) -> QWidget * {
    const char *tag = stepTag ? stepTag : "";
    // An absence entry has no bound widget of its own, so a jump to one lands in the start date
    // field. Other tags are looked up among the bound fields.
    return std::strcmp(tag, "UFZ_LIST:UFZ") == 0 ? leVon_ : binder_->lookupWidget(tag);
  });
}

// --- drawing -------------------------------------------------------------------------

bool tevqKesaPersUfz::isWorkday(const QDate &d) const {
  // werktage has one character per weekday, Monday first, and anything but a blank marks a working
  // day. Qt numbers Monday 1, so Saturday reads position 5: a text of five characters is too short
  // for it, and Saturday is then a day off. An invalid date gives day 0, which wraps to a huge
  // position and also counts as no working day.
  const l_xml2_el_firma *f = kesa ? kesa->currentFirma() : nullptr;
  const char *w = f ? f->werktage : nullptr;
  const size_t pos = static_cast<size_t>(d.dayOfWeek() - 1);
  return w && std::strlen(w) > pos && w[pos] != ' ';
}

// Finds the constants of a year the calendar may show. Those of the current period are used
// directly; others are loaded once and kept in consts_ until the page is destroyed. A null result
// is kept as well, so the load is not repeated for each day drawn.
const mx_const *tevqKesaPersUfz::constOf(int year) {
  if (!kesa) return nullptr;
  mx_const *cur = kesa->currentConst();
  if (cur && cur->year == year) return cur;
  if (year == kesa->currentYear()) return nullptr;  // the period's year has none
  auto it = consts_.find(year);
  if (it != consts_.end()) return it->second;
  int missing = 0;
  mx_const *c = mx_const_init(year, &missing, 0);
  consts_[year] = c;
  return c;
}

const char *tevqKesaPersUfz::holidayName(const QDate &d) {
  // The holidays of the day's own year: Easter and the holidays that hang
  // on it move from year to year.
  const mx_const *c = constOf(d.year());
  // Null can mean an ordinary day or a year without constants; syncCal marks such a year in its
  // title.
  if (!c || !kesa) return nullptr;
  const l_xml2_el_firma *f = kesa->currentFirma();
  return mx_const_holiday_name(c, f ? f->bula : nullptr, d.day(), d.month());
}

// Draws the month in mo_ and year_ from list_ or a stored file. The cells are overwritten, so a
// caller that wants to keep clicked changes must run syncCalWidget2List first, as reSyncCal and
// the arrows do.
void tevqKesaPersUfz::syncCal() {
  // Any other month would index outside the twelve names.
  if (mo_ < 1 || mo_ > 12) {
    lblMonth_->clear();
    return;
  }
  QString title = QStringLiteral("%1 %2")
                      .arg(tevq_l1(kUfzMonthNames[mo_ - 1]))
                      .arg(year_, 4, 10, QLatin1Char('0'));
  // A year this version holds no holidays for shows none, and says so.
  if (!holidaysKnown(year_)) {
    title += QStringLiteral(u" \u2013 keine Feiertage hinterlegt");
    lblMonth_->setToolTip(
        QStringLiteral(u"Diese Programmversion enth\u00e4lt f\u00fcr %1 keine Feiertage; der "
                       u"Kalender markiert in diesem Jahr keinen Tag als Feiertag.")
            .arg(year_));
  } else {
    lblMonth_->setToolTip(QString());
  }
  lblMonth_->setText(title);
  const QDate entry = tevqKesaPersUfzMonth::parseDate(edat_.c_str());
  const QDate exit = tevqKesaPersUfzMonth::parseDate(adat_.c_str());
  const tevqKesaPersUfzMonth::Grid g = tevqKesaPersUfzMonth::grid(
      year_, mo_, entry, exit, [this](const QDate &d) { return isWorkday(d); },
      [this](const QDate &d) { return holidayName(d); }, readOnly() || pastMonth());
  for (int r = 0; r < 6; ++r)
    weeks_[r]->setText(g.weeks[r] ? QString::number(g.weeks[r]) : QString());
  // Day and flags go first, since syncCalList2Widget uses them to find the cells of the month. The
  // status is cleared so that a day without a code does not keep the one from the month shown
  // before.
  for (int i = 0; i < 42; ++i) {
    cells_[i]->setDay(g.cells[i].day, false);
    cells_[i]->setFlags(g.cells[i].flags, false);
    cells_[i]->setStatus(nullptr, false);
    cells_[i]->setToolTip(g.cells[i].tip.empty() ? QString() : tevq_l1(g.cells[i].tip));
  }
  if (syncCalList2Widget() != 0) {
    tevq_err("%s: syncCalList2Widget() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  for (tevqKesaPersUfzCalDay *c : cells_) c->redraw();
  // What the calendar shows now, to tell a month only looked at from one
  // changed on it.
  shownDays_ = calUfzDays(nullptr);
  // 2024 and March make 202403, the same key that editedMonths_ and reportedMonths_ use.
  shownKey_ = year_ * 100 + mo_;
  if (syncTageInfo() != 0) {
    tevq_err("%s: syncTageInfo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// Puts the codes of the month onto the cells. It returns 1 when the month cannot be read, and also
// at the first report of unknown codes. Later visits to that month return 0 until another record
// is loaded, so paging back and forth does not repeat the message.
int tevqKesaPersUfz::syncCalList2Widget() {
  monthUnreadable_ = false;
  l_xml2_el_personal_ufz *ufz = nullptr;
  if (getMoUfz(mo_, year_, &ufz, false) != 0) {
    // A stored month that cannot be read is shown empty and cannot be changed.
    tevq_err("%s: getMoUfz() fails", TEV_LOC);
    // Keeps syncCalWidget2List from taking the empty cells for the content of the month.
    monthUnreadable_ = true;
    for (tevqKesaPersUfzCalDay *c : cells_)
      c->setFlags(c->flags() | tevqKesaPersUfzMonth::kReadOnly, false);
    return 1;
  }
  std::string unknown;
  xml2_list *types = ufzTypes();
  for (tevqKesaPersUfzCalDay *c : cells_) {
    if ((c->flags() & tevqKesaPersUfzMonth::kOutside) || c->day() < 1) continue;
    const char code = l_xml2_el_personal_ufz_day(ufz, static_cast<unsigned>(c->day()));
    const char aid[2] = {code, '\0'};
    // There are three outcomes: a known code sets its type, an unknown one other than '.' is kept
    // on the cell, and a '.' without a type of its own leaves the cell without a status.
    const mx_const_ufz *t = types ? mx_const_ufz_lookup_aid(types, aid) : nullptr;
    if (t) {
      c->setStatus(t, false);
    } else if (code != '.') {
      // Kept as it is and drawn marked; written back unchanged.
      c->setUnknownCode(code, false);
      unknown += code;
    }
  }
  int rc = 0;
  const int key = year_ * 100 + mo_;
  // Without any types loaded, each code would look unknown, so nothing is reported then.
  if (!unknown.empty() && types && !reportedMonths_.count(key)) {
    reportedMonths_.insert(key);
    tevq_err("%s: sync failure '%s'", TEV_LOC, ufz && ufz->days ? ufz->days : "");
    rc = 1;
  }
  l_xml2_el_personal_ufz_free(ufz);
  return rc;
}

// Turns the 42 cells into a text with one code per day. An unknown code counts as a real absence,
// so a month holding nothing else is not taken for empty; a cell with the no-absence type does not
// count as one.
std::string tevqKesaPersUfz::calUfzDays(bool *anyAbsence, bool forCount) const {
  tevqKesaPersUfzMonth::CellCode codes[42];
  for (int i = 0; i < 42; ++i) {
    const tevqKesaPersUfzCalDay *c = cells_[i];
    codes[i].day = c->day();
    codes[i].flags = c->flags();
    if (c->unknownCode()) {
      // Kept for the record; the counts take only the codes they know.
      codes[i].code = forCount ? '.' : c->unknownCode();
      codes[i].real = true;
    } else if (c->status() && c->status()->aid && *c->status()->aid) {
      codes[i].code = c->status()->aid[0];
      codes[i].real = c->status()->id != MX_CONST_UFZ_ID_NOP;
    }
  }
  return tevqKesaPersUfzMonth::daysString(codes, anyAbsence);
}

int tevqKesaPersUfz::syncCalWidget2List() {
  // None of these months may be written: they are closed to changes, were not read, or have no
  // valid number.
  if (readOnly() || pastMonth() || monthUnreadable_ || mo_ < 1 || mo_ > 12) return 0;
  bool any = false;
  const std::string days = calUfzDays(&any);
  // A month shown and not changed keeps its stored text as it is (whatever
  // its length, also codes on days the calendar does not show): looking at
  // an employee changes no file. A changed one is written in its full form.
  const int key = year_ * 100 + mo_;
  // Days clicked and then set back compare equal and count as unchanged. editedMonths_ is needed
  // for changes made in list_ itself: after on_set_zr the redraw has already put the new text into
  // shownDays_, so comparing alone would find no difference.
  if (shownKey_ == key && days == shownDays_ && !editedMonths_.count(key)) return 0;
  tevqKesaPersUfzMonth::writeBack(&list_, year_, mo_, days, any);
  return 0;
}

int tevqKesaPersUfz::reSyncCal() {
  // syncCal on its own would drop the clicks that are still only in the cells.
  if (syncCalWidget2List() != 0) return 1;
  syncCal();
  return 0;
}

// --- day counts ---------------------------------------------------------------------

int tevqKesaPersUfz::syncTageInfo() {
  pers_ufz_tage t;
  if (mo_ < 1 || mo_ > 12) return 0;
  // Without an entry date nothing is counted, but t is still passed on with its initial values, so
  // old counts do not stay on display.
  if (!edat_.empty()) {
    const mx_const *c = kesa ? kesa->currentConst() : nullptr;
    if (!c) return 0;  // nothing to count with
    UfzEstack es(tev_err_new());
    mx_ufz_hdl *h = mx_ufz_hdl_new();
    // hold frees the handle on each of the early returns below, as es does for the error stack.
    std::unique_ptr<mx_ufz_hdl, void (*)(mx_ufz_hdl *)> hold(h, mx_ufz_hdl_free);
    // Each pair is a year and a month. The two earlier months go into the handle ahead of the
    // shown one, so that the functions taking the handle can see an absence that runs on from
    // there.
    int back[2][2];
    tevqKesaPersUfzMonth::lookBack(year_, mo_, back);
    for (auto &ym : back) {
      l_xml2_el_personal_ufz *u = nullptr;
      if (getMoUfz(ym[1], ym[0], &u, false) != 0) {
        tevq_err("%s: getMoUfz() fails", TEV_LOC);
        return 1;
      }
      // A month without an entry is left out of the handle. u is freed before rc is tested, so the
      // error return does not leak it.
      const int rc = u ? mx_ufz_hdl_add0(h, ym[0], ym[1], u->days) : 0;
      l_xml2_el_personal_ufz_free(u);
      if (rc != 0) {
        tevq_err("%s: mx_ufz_hdl_add() fails", TEV_LOC);
        return 1;
      }
    }
    // The text comes from the cells and not from list_, so a clicked day is counted at once,
    // before it is written back.
    const std::string days = calUfzDays(nullptr, true);
    if (mx_ufz_hdl_add0(h, year_, mo_, days.c_str()) != 0) {
      tevq_err("%s: mx_ufz_hdl_add() fails", TEV_LOC);
      return 1;
    }
    const char *e = edat_.c_str();
    const char *a = adat_.empty() ? nullptr : adat_.c_str();
    t.sv_tage = mx_ufz_sv_tage2(c, year_, mo_, e, a, h, 1, es.get());
    // A negative count means failure. The function's own messages are passed on first, then the
    // line that names the call.
    if (t.sv_tage < 0) {
      ufzPassOn(es.get());
      tevq_err("%s: mx_ufz_sv_tage2() fails", TEV_LOC);
      return 1;
    }
    t.sv_tage3 = mx_ufz_sv_tage3(c, year_, mo_, e, a, h, 1, year_ >= 2011, es.get());
    if (t.sv_tage3 < 0) {
      ufzPassOn(es.get());
      tevq_err("%s: mx_ufz_sv3_tage() fails", TEV_LOC);
      return 1;
    }
    // The remaining counts look at the shown month alone and take its text instead of the handle.
    t.st_tage = mx_ufz_st_tage(c, year_, mo_, e, a, days.c_str(), es.get());
    if (t.st_tage < 0) {
      ufzPassOn(es.get());
      tevq_err("%s: mx_ufz_st_tage() fails", TEV_LOC);
      return 1;
    }
    if (mx_ufz_url_tage(c, days.c_str(), &t.url_tage, es.get()) != 0) {
      ufzPassOn(es.get());
      tevq_err("%s: mx_ufz_url_tage() fails", TEV_LOC);
      return 1;
    }
    if (mx_lfz_url_tage(c, days.c_str(), &t.lfz_tage, es.get()) != 0) {
      ufzPassOn(es.get());
      tevq_err("%s: mx_lfz_url_tage() fails", TEV_LOC);
      return 1;
    }
    if (mx_ufz_fz_tage(c, 1, year_, mo_, e, a, days.c_str(), &t.besch_tage, &t.fz_tage,
                       es.get()) != 0) {
      ufzPassOn(es.get());
      tevq_err("%s: mx_ufz_fz_tage() fails", TEV_LOC);
      return 1;
    }
    t.kal_tage = mx_ufz_days_in_month(year_, mo_);
  }
  // Reached after all counts have worked; a failed one leaves the last good counts in tage_.
  tage_ = t;
  // Counts for the record's own month are sent to all pages and come back here through hdlModInfo,
  // which draws them. After paging to another month, just the labels of this page change, so other
  // pages keep the counts of the record's month.
  if (kesa && mo_ == recordMo_ && year_ == kesa->currentYear())
    kesa->emitModInfo(TEVQ_KESA_MOD_INFO_UFZ_TAGE, getContainer(), &tage_);
  else
    showTageInfo(tage_);
  return 0;
}

void tevqKesaPersUfz::showTageInfo(const pers_ufz_tage &t) {
  // A count not known reads as a dash, no holiday as 0.
  const QString none = QStringLiteral("\u2013");
  lblSt_->setText(t.st_tage < 0 ? none : QString::asprintf("%02d", t.st_tage));
  lblSv_->setText(t.sv_tage < 0 ? none : QString::asprintf("%02d", t.sv_tage));
  // A whole number is shown without decimals: 12.0 equals its value cut to long and reads "12",
  // while 2.5 is cut to 2 and goes to the last branch.
  if (tev_dbl_equal(t.url_tage, 0.0))
    lblUrl_->setText(QStringLiteral("0"));
  else if (t.url_tage == static_cast<double>(static_cast<long>(t.url_tage)))
    lblUrl_->setText(QString::asprintf("%.0f", t.url_tage));
  else
    lblUrl_->setText(  // half days read as German ("2,5")
        QString::asprintf("%.1f", t.url_tage).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// --- user actions ---------------------------------------------------------------------

void tevqKesaPersUfz::on_prev() {
  // A correction record covers a single month, so there is nothing to page to.
  if (type_ != 0) return;
  // Must come before mo_ changes: the cells are written under the month in mo_ and year_, and
  // afterwards they would land in the wrong one.
  syncCalWidget2List();
  // From January 2024, mo_ drops to 0 and becomes 12, and year_ becomes 2023.
  if (--mo_ < 1) {
    mo_ = 12;
    --year_;
  }
  syncCal();
}

void tevqKesaPersUfz::on_next() {
  if (type_ != 0) return;
  syncCalWidget2List();
  // From December 2024, mo_ rises to 13 and becomes 1, and year_ becomes 2025.
  if (++mo_ > 12) {
    mo_ = 1;
    ++year_;
  }
  syncCal();
}

void tevqKesaPersUfz::on_day_clicked(tevqKesaPersUfzCalDay *cell) { current_ = cell; }

// Changes the cell and the counts; list_ takes over the day when syncCalWidget2List next runs.
void tevqKesaPersUfz::on_menu_status(int id) {
  if (id == 0) return;
  TEVQ_ASSERT(current_);
  const mx_const_ufz *t = nullptr;
  // Counts the types not offered too, as initMenuStatus does, so that a number leads back to the
  // same type.
  int k = 0;
  for (xml2_list *lp = ufzTypes(); lp && !t; lp = lp->next)
    if (++k == id) t = static_cast<const mx_const_ufz *>(lp->v);
  TEVQ_ASSERT(t);
  current_->setStatus(t, true);
  if (syncTageInfo() != 0) {
    tevq_err("%s: syncTageInfo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// Enters one status for a range of days, which may span several months. All checks come before the
// first change, so a refused range leaves list_ as it was.
void tevqKesaPersUfz::on_set_zr() {
  if (readOnly() || validateFails()) return;
  const QDate von = tevqKesaPersUfzMonth::parseDate(leVon_->valLatin1().c_str());
  const QDate bis = tevqKesaPersUfzMonth::parseDate(leBis_->valLatin1().c_str());
  // A date that cannot be read ends the action here without a message.
  if (!von.isValid() || !bis.isValid()) return;
  if (bis < von) {
    tevq_validate_err(leVon_, "Datum von ist grösser als Datum bis");
    return;
  }
  const int curY = kesa->currentYear(), curM = kesa->currentMo();
  // Such a range is dropped without a message: getMoUfz reads those months from stored files, so a
  // change to list_ would not show. A correction record is exempt, as its month lies in the past.
  if (type_ == 0 && tevqKesaPersUfzMonth::before(von.year(), von.month(), curY, curM)) return;
  const mx_const_ufz *t = nullptr;
  const std::string text = tevq_std(cbxStatus_->currentText());
  // A row reads key, blank, name. In "00 keine Fehlzeit" the first blank is at position 2, so the
  // name looked up is "keine Fehlzeit". A text of up to three characters holds no name.
  if (text.size() > 3) {
    const size_t blank = text.find(' ');
    const std::string name = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    t = ufzTypes() ? mx_const_ufz_lookup_short_name(ufzTypes(), name.c_str()) : nullptr;
  }
  // If no type is found by name, the range is treated as days without absence, so its entries are
  // cleared.
  if (!t && ufzTypes()) t = mx_const_ufz_lookup_id(ufzTypes(), MX_CONST_UFZ_ID_NOP);
  const QDate latest = tevqKesaPersUfzMonth::latestDate(curY, curM);
  if (bis > latest) {
    tevq_validate_err(leBis_, "Eintragungen von Fehlzeiten nur bis %02d.%04d möglich",
                      latest.month(), latest.year());
    return;
  }
  // enterRange works on list_, and syncCal redraws from it at the end, so days clicked before have
  // to be in the list by now.
  syncCalWidget2List();
  const char code = t && t->aid && *t->aid ? t->aid[0] : '.';
  // For the type U, holidays and days off are left out: with a Monday to Friday week, Friday to
  // Monday enters two days. Any other type has no such test and covers all four.
  tevqKesaPersUfzMonth::DayTest skip;
  if (t && t->id == MX_CONST_UFZ_ID_U)
    skip = [this](const QDate &d) { return holidayName(d) != nullptr || !isWorkday(d); };
  tevqKesaPersUfzMonth::enterRange(&list_, von, bis, code, skip);
  // Marks all months touched. Starting on the 1st matters: for 28.01. to 03.03. the steps 01.01.,
  // 01.02. and 01.03. reach March, while steps from the 28th would go past the end date and miss
  // it.
  for (QDate m(von.year(), von.month(), 1); m <= bis; m = m.addMonths(1))
    editedMonths_.insert(m.year() * 100 + m.month());
  // The calendar jumps to the first month of the range. This has to wait until the old month has
  // been written back above.
  mo_ = von.month();
  year_ = von.year();
  leVon_->clear();
  leBis_->clear();
  if (cbxStatus_->count() > 0) cbxStatus_->QComboBox::setCurrentIndex(0);
  syncCal();
}

// Fills up a partly typed date with the help of the current period. The field is set again only if
// completeDate reports a change.
void tevqKesaPersUfz::onDateLeft(tevqKesaLineEdit *field) {
  if (!kesa) return;
  std::string text = field->valLatin1();
  if (tevqKesaPersUfzMonth::completeDate(&text, kesa->currentYear(), kesa->currentMo()))
    field->setText(QString::fromLatin1(text.c_str()));
}

void tevqKesaPersUfz::on_le_von() { onDateLeft(leVon_); }
void tevqKesaPersUfz::on_le_bis() { onDateLeft(leBis_); }

// --- other pages and windows ---------------------------------------------------------

void tevqKesaPersUfz::hdlFirmaChanged(int what) {
  // A change with either of these bits set is ignored. Any other may alter the working days or the
  // holidays on display, so the calendar is redrawn and pending clicks are kept.
  if (what & (0x2 | 0x8)) return;
  reSyncCal();
}

void tevqKesaPersUfz::hdlConfigChanged() {}

// Tells whether dates sent from elsewhere concern the employee shown here: by the same employee
// number, the same sub tab, or a sub tab of the same record screen. An employee without a number
// yet (pnr_ is 0) can match by the last two alone.
bool tevqKesaPersUfz::ownDates(const QWidget *sender, const tevq_kesa_mod_info_dates *d) const {
  if (pnr_ > 0 && d->pnr == pnr_) return true;
  if (sender && sender == getContainer()) return true;
  auto *mine = qobject_cast<const tevqKesaPersTab2Sub *>(getContainer());
  auto *theirs = qobject_cast<const tevqKesaPersTab2Sub *>(sender);
  return mine && theirs && mine->tab2() && mine->tab2() == theirs->tab2();
}

void tevqKesaPersUfz::hdlModInfo(tevq_kesa_mod_info kind, const QWidget *w, void *data) {
  if (kind == TEVQ_KESA_MOD_INFO_DATES && data) {
    auto *d = static_cast<const tevq_kesa_mod_info_dates *>(data);
    if (!ownDates(w, d)) return;
    // Entry and exit shape both the grid and the counts, so the whole month is drawn anew; clicks
    // not yet written back survive through reSyncCal.
    edat_ = d->edat ? d->edat : "";
    adat_ = d->adat ? d->adat : "";
    if (reSyncCal() != 0) {
      tevq_err("%s: reSyncCal() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
  } else if (kind == TEVQ_KESA_MOD_INFO_UFZ_TAGE && data && w == getContainer()) {
    // Counts that syncTageInfo sent from this page arrive here too; those of another sub tab fail
    // the test above.
    showTageInfo(*static_cast<const pers_ufz_tage *>(data));
  }
}

// --- month access for other pages -----------------------------------------------------

int tevqKesaPersUfz::getMoUfz(int mo, int year, l_xml2_el_personal_ufz **out) {
  // Reads list_ as it stands, without clicks not yet written back.
  return getMoUfz(mo, year, out, false);
}

// Hands out a copy of one month, which the caller must free with l_xml2_el_personal_ufz_free. A
// month without an entry gives null and still returns 0; 1 means that a stored file could not be
// parsed. With sync the month on display is written back first, so its clicks are included.
int tevqKesaPersUfz::getMoUfz(int mo, int year, l_xml2_el_personal_ufz **out, bool sync) {
  TEVQ_ASSERT(out);
  *out = nullptr;
  if (sync) syncCalWidget2List();
  const l_xml2_el_personal_ufz *src = nullptr;
  ke_xml_personal *doc = nullptr;
  // In a record of type 0 the months before the current period are looked up in files. The current
  // and later months are in list_, and so are all months of a correction record.
  const bool stored =
      type_ == 0 && kesa && tevqKesaPersUfzMonth::before(year, mo, kesa->currentYear(), kesa->currentMo());
  if (!stored) {
    src = tevqKesaPersUfzMonth::find(list_, year, mo);
  } else if (pnr_ != 0 && kesa->spool()) {
    // In the current year this is the current month. For another year it is the last period before
    // the following January: for 2022 the spool is asked for the period before 2023/01, and
    // 2022/11 gives 11. If there is none, or it lies in a different year, 12 is used.
    int start = kesa->currentMo();
    if (year != kesa->currentYear()) {
      int py = 0, pm = 0;
      start = kesa->spool()->getPrevZr(kesa->currentFkn(), year + 1, 1, &py, &pm) && py == year
                  ? pm
                  : 12;
    }
    const char *path =
        kesa->spool()->findPersonalNbFile(kesa->currentFkn(), pnr_, mo, start, year);
    // A month for which no file is found counts as one without absences and not as an error.
    if (path) {
      const std::string file = path;
      UfzEstack es(tev_err_new());
      doc = personalParse(file.c_str(), kesa->currentFkn(), es.get());
      if (!doc) {
        ufzPassOn(es.get());
        tevq_err("%s: personalParse() fails", TEV_LOC);
        return 1;
      }
      if (doc->personal) src = tevqKesaPersUfzMonth::find(doc->personal->ufz_list, year, mo);
    }
  }
  // src may point into doc, so the copy must be finished before doc is freed.
  if (src) {
    auto *copy =
        static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(copy, src, l_xml2_el_personal_ufz_desc, 0);
    *out = copy;
  }
  ke_xml_personal_free(doc);
  return 0;
}

// Without create, a month not yet in list_ is an error.
int tevqKesaPersUfz::setMoUfz(l_xml2_el_personal_ufz *ufz) { return setMoUfz(ufz, false); }

int tevqKesaPersUfz::setMoUfz(l_xml2_el_personal_ufz *ufz, bool create) {
  TEVQ_ASSERT(ufz);
  // A missing year or month text becomes 0, and month 0 is outside 1 to 12, so no entry is created
  // for it.
  const int y = ufz->year ? std::atoi(ufz->year) : 0;
  const int m = ufz->mo ? std::atoi(ufz->mo) : 0;
  l_xml2_el_personal_ufz *u = tevqKesaPersUfzMonth::find(list_, y, m);
  if (!u && create && m >= 1 && m <= 12) {
    tevqKesaPersUfzMonth::writeBack(&list_, y, m, ufz->days ? ufz->days : "", true);
    u = tevqKesaPersUfzMonth::find(list_, y, m);
  }
  if (!u) {
    tevq_err("%s: l_xml2_el_personal_ufz_lookup(, %s, %s) NULL", TEV_LOC,
             ufz->year ? ufz->year : "", ufz->mo ? ufz->mo : "");
    return 1;
  }
  ke_xml_set_text(&u->days, ufz->days);
  // Makes syncCalWidget2List write the month even if its cells look unchanged.
  editedMonths_.insert(y * 100 + m);
  // The month on display stays the same, so its codes are filled in again without building a new
  // grid.
  if (syncCalList2Widget() != 0) {
    tevq_err("%s: syncCalList2Widget() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  for (tevqKesaPersUfzCalDay *c : cells_) c->redraw();
  if (syncTageInfo() != 0) {
    tevq_err("%s: syncTageInfo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  return 0;
}
