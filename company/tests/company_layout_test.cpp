// Every page of the company window and of the new-company wizard, at the
// test font and at 11 pt (also the fields' font, as a desktop font sets
// it): each text and value has the room it needs, no two visible sibling
// widgets overlap, and the window fits 1280 x 800.

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QScreen>
#include <QScrollArea>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "company_fixture.h"
#include "ke_heading_check.h"
#include "ke_window_fit.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaNew.h"
#include "ke_xml_firma.h"
#include "mx_const.h"
#include "ke_xml_text_value.h"
#include "tev_xml2_cel.h"
#include "tevqKesaFirmaChange.h"
#include "tevqKesaFirmaListEntry.h"
#include "tevqKesaFirmaNote.h"
#include "tevqKesaFknRename.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaKost.h"
#include "tevqKesaKrWizard.h"
#include "tevqKesaLa.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaZrRename.h"
#include "tevqTextArea.h"
#include "mx_misc_kk2.h"
#include "mx_misc_kk2_main_xgen.h"

namespace {

class CompanyLayout : public KeCompanyTest {
 protected:
  // The period's constants, as the main window has them: the legal forms
  // with their long texts are the company page's selection.
  CompanyLayout() { kesa.setCurrentConst(constants.get()); }
  ~CompanyLayout() override { kesa.setCurrentConst(nullptr); }

  static constexpr int kSizes[] = {0, 11};  // 0: the test font as the application has it

  // With KE_SCREENSHOT_DIR set, a picture of the window for a look by eye.
  static void keep(QWidget *w, const std::string &name, int points) {
    const char *dir = getenv("KE_SCREENSHOT_DIR");
    if (!dir) return;
    QString base = QString::fromStdString(name);
    base.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString file = QStringLiteral("%1/kesa_layout_%2_%3pt.png")
                             .arg(QString::fromLocal8Bit(dir), base)
                             .arg(points ? points : 8);
    EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
  }
  static void report(const char *where, int points, const std::vector<std::string> &found,
                     std::string *all) {
    for (const std::string &f : found)
      *all += std::string(where) + " at " + (points ? std::to_string(points) + " pt" : "test font") +
              ": " + f + "\n";
  }

  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(kYear, nullptr, 0),
                                                            mx_const_free};
};

TEST_F(CompanyLayout, CompanyWindowPages) {
  std::string all;
  for (int points : kSizes) {
    KeAppFontSize size(points);
    tevqKesaFirma w(nullptr, &kesa);
    ASSERT_TRUE(w.isOk());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTabWidget *tabs = w.tabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      const std::string title = tabs->tabText(i).remove(QLatin1Char('&')).toStdString();
      keep(&w, title, points);
      // The notes page is the one the employee window and the notes window
      // share; its columns are set there.
      if (qobject_cast<tevqKesaFirmaNote *>(tabs->currentWidget())) continue;
      report(title.c_str(), points, ke_window_faults(&w), &all);
    }
  }
  EXPECT_EQ(all, "");
}

// The legal form stands beside its caption on the page's field line, as
// every field does; its long texts do not widen the window: one longer than
// the field is cut at the field's end and reads whole in the field's tool
// tip. The long captions of the page wrap within the label column instead
// of moving every field away from its caption; the fields keep their order
// for the Tab key.
TEST_F(CompanyLayout, TheLegalFormStandsBesideItsCaptionInTheTabOrder) {
  KeAppFontSize size(11);
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QWidget *page = w.tabWidget()->currentWidget();
  auto buddyOf = [page](const char *caption) -> QWidget * {
    for (QLabel *l : page->findChildren<QLabel *>())
      if (l->isVisible() && l->text() == QString::fromLatin1(caption)) return l->buddy();
    ADD_FAILURE() << "no caption " << caption;
    return nullptr;
  };
  QWidget *third = buddyOf("Firma (3te Zeile):");
  auto *form = qobject_cast<QComboBox *>(buddyOf("Rechtsform:"));
  QWidget *land = buddyOf("Bundesland:");
  ASSERT_TRUE(third && form && land);
  QLabel *caption = nullptr;
  for (QLabel *l : page->findChildren<QLabel *>())
    if (l->buddy() == form) caption = l;
  ASSERT_NE(caption, nullptr);
  // (In the page's coordinates: a field's focus widget may sit inside its
  // frame, a few pixels in.)
  const auto rightEdge = [page](QWidget *f) { return f->mapTo(page, QPoint(f->width(), 0)).x(); };
  const auto leftEdge = [page](QWidget *f) { return f->mapTo(page, QPoint()).x(); };
  const auto middle = [page](QWidget *f) { return f->mapTo(page, QPoint(0, f->height() / 2)).y(); };
  EXPECT_LT(rightEdge(caption), leftEdge(form)) << "the caption before its field";
  EXPECT_NEAR(middle(caption), middle(form), 3) << "on the field's row";
  EXPECT_EQ(leftEdge(form), leftEdge(land)) << "on the page's field line";
  EXPECT_GE(rightEdge(form) + 4, rightEdge(land)) << "to the row's end";
  // A caption of the page longer than the others wraps: its field stands on
  // the line, no further from the caption than the short ones' fields are.
  QWidget *bg = buddyOf("Betriebsnummer lohnverantwortliche Stelle (BG):");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(leftEdge(bg), leftEdge(land));
  for (QLabel *l : page->findChildren<QLabel *>())
    if (l->isVisible() && l->buddy() == bg)
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << "its lines whole";
  QTest::mouseClick(third, Qt::LeftButton);
  ASSERT_TRUE(third->hasFocus());
  QTest::keyClick(third, Qt::Key_Tab);
  EXPECT_TRUE(form->hasFocus());
  // The longest legal form, chosen with the keys as a clerk does.
  int longest = 0;
  for (int i = 1; i < form->count(); ++i)
    if (form->itemText(i).size() > form->itemText(longest).size()) longest = i;
  ASSERT_GT(form->itemText(longest).size(), 60) << "the constants' long texts";
  const QSize before = w.size();
  while (form->currentIndex() != longest) {
    const int at = form->currentIndex();
    QTest::keyClick(form, at < longest ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(form->currentIndex(), at);
  }
  QApplication::processEvents();
  const QString text = form->itemText(longest);
  EXPECT_EQ(w.size(), before) << "the window keeps its size";
  EXPECT_LT(tevq_comboBoxTextArea(form, form->rect()).width(),
            form->fontMetrics().horizontalAdvance(text))
      << "cut at the field's end";
  EXPECT_EQ(form->toolTip(), text) << "whole in the tool tip";
  // A short one shows whole, and the tool tip gives nothing more.
  int shortest = 1;
  for (int i = 1; i < form->count(); ++i)
    if (form->itemText(i).size() < form->itemText(shortest).size()) shortest = i;
  while (form->currentIndex() != shortest)
    QTest::keyClick(form, form->currentIndex() < shortest ? Qt::Key_Down : Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_TRUE(form->toolTip().isEmpty()) << form->toolTip().toStdString();
  QTest::keyClick(form, Qt::Key_Tab);
  EXPECT_TRUE(land->hasFocus());
}

// On every page of the company window a group without title stands without
// a frame, as the titled ones (headings) do: no page framed and another not.
TEST_F(CompanyLayout, UntitledGroupsAreDrawnWithoutAFrame) {
  tevqKesaFirma w(nullptr, &kesa);
  ASSERT_TRUE(w.isOk());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTabWidget *tabs = w.tabWidget();
  int untitled = 0;
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    QApplication::processEvents();
    SCOPED_TRACE(tabs->tabText(i).toStdString());
    for (QGroupBox *box : tabs->currentWidget()->findChildren<QGroupBox *>()) {
      if (!box->isVisible() || !box->title().isEmpty()) continue;
      ++untitled;
      EXPECT_EQ(ke_frameless_box_faults(box), "");
    }
  }
  EXPECT_GT(untitled, 0) << "the window has untitled groups";
}

TEST_F(CompanyLayout, NewCompanyWizardPages) {
  std::string all;
  for (int points : kSizes) {
    KeAppFontSize size(points);
    tevqKesaFirmaNew wiz(&kesa);
    ASSERT_TRUE(wiz.isOk());
    wiz.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wiz));
    keep(&wiz, "Neue Firma 1", points);
    report("Schritt 1", points, ke_window_faults(&wiz), &all);
    for (const auto &[name, text] :
         {std::pair{":le_firma", "Beispiel Bau GmbH"}, {":le_str", "Wilhelmstr. 1"},
          {":le_plz", "89073"}, {":le_ort", "Ulm"}, {":le_bula", "Baden-Württemberg"},
          {":le_btnr", "12345676"}})
      ASSERT_TRUE(ke_type_into(wiz.field(name), text)) << name;
    QPushButton *next = nullptr;
    for (QPushButton *b : wiz.findChildren<QPushButton *>())
      if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Weiter")) next = b;
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(wiz.currentPage(), wiz.page(1));
    QApplication::processEvents();
    keep(&wiz, "Neue Firma 2", points);
    report("Schritt 2", points, ke_window_faults(&wiz), &all);
  }
  EXPECT_EQ(all, "");
}

TEST_F(CompanyLayout, DialogsOfThePages) {
  std::string all;
  const l_xml2_el_firma *firma = kesa.currentFirma();
  ASSERT_NE(firma, nullptr);
  const tev_xml2_el_desc *kkRow = nullptr;
  for (const tev_xml2_el_desc *r = l_xml2_el_firma_desc; r->name; ++r)
    if (r->type == TEV_XML2_EL_LIST && std::string(r->name) == "KK_LIST:KK") kkRow = r;
  ASSERT_NE(kkRow, nullptr);
  ASSERT_NE(firma->kk_list, nullptr);
  const tev_xml2_el_desc *laRow = nullptr;
  for (const tev_xml2_el_desc *r = l_xml2_el_firma_desc; r->name; ++r)
    if (r->type == TEV_XML2_EL_LIST && std::string(r->name) == "LA_LIST:LA") laRow = r;
  ASSERT_NE(laRow, nullptr);
  ASSERT_NE(firma->la_list, nullptr);
  for (int points : kSizes) {
    KeAppFontSize size(points);
    // A field of a few digits shows them whole in about their room.
    auto digitsFit = [points](QWidget *d, const char *name, const QString &digits) {
      auto *e = d->findChild<QLineEdit *>(QString::fromLatin1(name));
      ASSERT_NE(e, nullptr) << name;
      const int area = tevq_lineEditTextArea(e, e->rect()).width();
      const int need = e->fontMetrics().horizontalAdvance(digits) + 1;
      EXPECT_GE(area, need) << name;
      EXPECT_LE(area, 2 * need) << name << " at points " << points;
    };
    auto look = [&](const char *name, QWidget *d) {
      d->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d)) << name;
      QApplication::processEvents();
      keep(d, name, points);
      report(name, points, ke_window_faults(d), &all);
      d->hide();
    };
    for (int kind : {tevqKesaKkBgBvNew::KK, tevqKesaKkBgBvNew::BG, tevqKesaKkBgBvNew::BV}) {
      tevqKesaKkBgBvNew d(nullptr, &kesa, firma, kind);
      look("neue Kasse", &d);
    }
    {
      tevqKesaFirmaListEntry d(nullptr, &kesa, kkRow, firma->kk_list->v,
                               [](const char *) { return false; });
      look("Krankenkasse", &d);
      // The insurer's number is as wide as its three digits; the way of
      // payment is chosen, not typed.
      d.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
      digitsFit(&d, ":le_nr", QStringLiteral("000"));
      auto *za = d.findChild<QComboBox *>(QStringLiteral(":cbx_za"));
      ASSERT_NE(za, nullptr);
      EXPECT_GE(za->findText(QStringLiteral("Überweisung")), 0);
      EXPECT_GE(za->findText(QStringLiteral("Abbucher")), 0);
      EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral(":le_za")), nullptr);
      d.hide();
      // It opens as tall as its fields, where the screen has room: no
      // scrolling then.
      d.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
      auto *area = d.findChild<QScrollArea *>();
      ASSERT_NE(area, nullptr);
      // (its frame counted: a window the screen cannot hold opens as tall as
      // the screen's area, frame included, and scrolls)
      if (d.frameGeometry().height() < d.screen()->availableGeometry().height())
        EXPECT_LE(area->widget()->height(), area->viewport()->height()) << points;
      d.hide();
    }
    {
      // A wage type's amounts, its surcharge and its base wage type keep the
      // room of their longest values.
      tevqKesaFirmaListEntry d(nullptr, &kesa, laRow, firma->la_list->v,
                               [](const char *) { return false; });
      look("Lohnart (Eintrag)", &d);
      d.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
      digitsFit(&d, ":le_la", QStringLiteral("000"));
      digitsFit(&d, ":le_cr_mo", QStringLiteral("00"));
      digitsFit(&d, ":le_kz_pf", QStringLiteral("00"));
      digitsFit(&d, ":le_base_la", QStringLiteral("000"));
      digitsFit(&d, ":le_default_val", QStringLiteral("0000000,00"));
      digitsFit(&d, ":le_std_satz", QStringLiteral("0000000,00"));
      digitsFit(&d, ":le_proz_zuschlag", QStringLiteral("000,00"));
      d.hide();
    }
    {
      tevqKesaLa d(&kesa, firma->la_list, 0);
      look("Lohnart", &d);
      digitsFit(&d, ":le_la", QStringLiteral("000"));
    }
    {
      tevqKesaKost d(&kesa, firma->kost_list, nullptr);
      look("Kostenstelle", &d);
    }
    {
      tevqKesaFirmaChange d(nullptr, &kesa);
      look("Firma wechseln", &d);
    }
    {
      tevqKesaFknRename d(&kesa);
      look("Firmennummer", &d);
    }
    {
      tevqKesaZrRename d(&kesa);
      look("Abrechnungszeitraum", &d);
      // Month and year show their digits whole in fields of about their room.
      digitsFit(&d, ":le_mo", QStringLiteral("00"));
      digitsFit(&d, ":le_year", QStringLiteral("0000"));
    }
    {
      // A chart of one account, so that the wizard has something to propose.
      if (!g.globals()->skr03) {
        auto *c = static_cast<tev_xml2_cel_skr_konten *>(tev_xml2_cel_skr_konten_new(nullptr, nullptr));
        ke_xml_set_text(&c->name, "SKR 03");
        auto *k = static_cast<tev_xml2_cel_konto *>(tev_xml2_cel_konto_new(nullptr, nullptr));
        ke_xml_set_text(&k->la, "100");
        ke_xml_set_text(&k->konto, "4120");
        ke_xml_set_text(&k->konto_verbindlichkeit, "1740");
        tev_xml2_el_list_append(&c->konto_list, k);
        g.globals()->skr03 = c;  // freed with the globals
      }
      KeScriptedAnswers answers;  // a message box fails the test instead of waiting
      tevqKesaKrWizard d(&kesa);
      look("Kontierung", &d);
      // The following pages, as far as "Weiter" leads.
      d.show();
      for (int page = 2; page <= 5 && d.nextButton()->isEnabled(); ++page) {
        QWidget *before = d.currentPage();
        QTest::mouseClick(d.nextButton(), Qt::LeftButton);
        if (d.currentPage() == before) break;
        QApplication::processEvents();
        const std::string name = "Kontierung " + std::to_string(page);
        keep(&d, name, points);
        report(name.c_str(), points, ke_window_faults(&d), &all);
      }
    }
  }
  EXPECT_EQ(all, "");
}

// The "Firma" page as a clerk reads it, at the test font, at 11 pt, and
// after the font changed to 11 pt while the window was open: the fields of
// its two groups start on one line, which the fields of the other pages
// keep; the postal code typed shows whole in a field narrower than the
// town's and the name's.
TEST_F(CompanyLayout, TheFirmaPagesShowOneFormGrid) {
  enum Change { None, Larger, LargerWhileOpen };
  for (Change change : {None, Larger, LargerWhileOpen}) {
    SCOPED_TRACE(change);
    std::unique_ptr<KeAppFontSize> size;
    if (change == Larger) size = std::make_unique<KeAppFontSize>(11);
    tevqKesaFirma w(nullptr, &kesa);
    ASSERT_TRUE(w.isOk());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    if (change == LargerWhileOpen) {
      size = std::make_unique<KeAppFontSize>(11);
      // (The label column is taken again once every label has its font.)
      QApplication::processEvents();
      QApplication::processEvents();
    }
    // The field a caption of the page shown stands for.
    auto fieldOf = [&w](const char *caption) -> QWidget * {
      for (QLabel *l : w.tabWidget()->currentWidget()->findChildren<QLabel *>())
        if (l->isVisible() && l->text() == QString::fromLatin1(caption)) return l->buddy();
      ADD_FAILURE() << "no caption " << caption;
      return nullptr;
    };
    const auto x = [&w](QWidget *f) { return f->mapTo(&w, QPoint()).x(); };
    QWidget *name = fieldOf("Firma:");
    QWidget *town = fieldOf("Ort:");
    auto *code = qobject_cast<QLineEdit *>(fieldOf("Postleitzahl:"));
    ASSERT_TRUE(name && town && code);
    EXPECT_EQ(x(name), x(town)) << "the record's group and the address";
    EXPECT_EQ(x(code), x(town));

    QTest::mouseClick(code, Qt::LeftButton);
    ASSERT_TRUE(code->hasFocus());
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(code, QStringLiteral("80331"));
    QApplication::processEvents();
    EXPECT_EQ(code->text(), QStringLiteral("80331"));
    EXPECT_LT(code->width(), town->width());
    EXPECT_LT(code->width(), name->width());
    const QRect area = tevq_lineEditTextArea(code, code->rect());
    EXPECT_GE(area.width(), code->fontMetrics().horizontalAdvance(QStringLiteral("80331")) + 1)
        << "the postal code whole";

    // The tax office's page, as a click on its tab shows it.
    QTabBar *bar = w.tabWidget()->tabBar();
    int steuer = -1;
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i).remove(QLatin1Char('&')) == QLatin1String("Steuer")) steuer = i;
    ASSERT_GE(steuer, 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(steuer).center());
    QApplication::processEvents();
    ASSERT_EQ(w.tabWidget()->currentIndex(), steuer);
    QWidget *office = fieldOf("Name:");
    QWidget *street = fieldOf("Strasse:");
    ASSERT_TRUE(office && street);
    EXPECT_EQ(x(office), x(town)) << "another page";
    EXPECT_EQ(x(street), x(town));
    EXPECT_LE(w.width(), 1280);
    EXPECT_LE(w.height(), 800);
  }
}

// The new insurer's name has the room of every name of the shipped table
// (as far as the field takes it), at the test font and at 11 pt in two
// families; the name of a row clicked shows whole.
TEST_F(CompanyLayout, TheNewInsurersNameHasRoomForEveryInsurerOfTheTable) {
  KeFixtureStack s;
  mx_misc_kk2_main *kk2 = mx_misc_kk2_main_load(KE_REFERENCE_DIR "/etc/kk15.xml", s);
  ASSERT_NE(kk2, nullptr) << s.text();
  g.globals()->kk2_main = kk2;  // freed with the globals
  const l_xml2_el_firma *firma = kesa.currentFirma();
  ASSERT_NE(firma, nullptr);
  const std::pair<int, KeTestFamily> fonts[] = {
      {0, KeTestFamily::DejaVu}, {11, KeTestFamily::DejaVu}, {11, KeTestFamily::NimbusSans}};
  for (const auto &[points, family] : fonts) {
    SCOPED_TRACE(std::to_string(points) + " pt " + ke_test_family_name(family));
    KeAppFontSize size(points, family);
    tevqKesaKkBgBvNew d(nullptr, &kesa, firma, tevqKesaKkBgBvNew::KK);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *name = d.findChild<QLineEdit *>(QStringLiteral(":le_name"));
    auto *table = d.findChild<QTreeWidget *>(QStringLiteral(":lv_kk_table"));
    ASSERT_TRUE(name && table);
    ASSERT_GT(table->topLevelItemCount(), 0);
    const int area = tevq_lineEditTextArea(name, name->rect()).width();
    QTreeWidgetItem *longest = nullptr;
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
      QTreeWidgetItem *it = table->topLevelItem(i);
      const QString text = it->text(1).left(name->maxLength());
      EXPECT_GE(area, name->fontMetrics().horizontalAdvance(text) + 1) << text.toStdString();
      if (!longest || text.size() > longest->text(1).size()) longest = it;
    }
    table->scrollToItem(longest);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(longest).center());
    QApplication::processEvents();
    EXPECT_FALSE(name->text().isEmpty());
    EXPECT_GE(tevq_lineEditTextArea(name, name->rect()).width(),
              name->fontMetrics().horizontalAdvance(name->text()) + 1);
    EXPECT_TRUE(ke_window_faults(&d).empty());
  }
}

// The legal form's selection fills its row as the fields beside their
// captions do: it ends where the company's name ends, in each family and
// size, for a company that may only be read, and when the window is made
// wider; and it does so at every moment, also just after its entries were
// filled in (never drawn at the width of its longest entry in between).
TEST_F(CompanyLayout, TheLegalFormFillsItsRow) {
  // The widths a widget was given, in turn, that left it short of the end
  // of its row (where the name's field ends at that moment).
  struct Widths : QObject {
    std::vector<int> seen;
    QWidget *row = nullptr;
    bool eventFilter(QObject *watched, QEvent *e) override {
      auto *w = static_cast<QWidget *>(watched);
      if (e->type() == QEvent::Resize && row &&
          w->mapTo(w->window(), QPoint(w->width(), 0)).x() !=
              row->mapTo(row->window(), QPoint(row->width(), 0)).x())
        seen.push_back(static_cast<QResizeEvent *>(e)->size().width());
      return false;
    }
  };
  struct Case {
    int points;
    KeTestFamily family;
    bool readOnly;
  };
  const Case cases[] = {{0, KeTestFamily::DejaVu, false},
                        {11, KeTestFamily::DejaVu, false},
                        {11, KeTestFamily::NimbusSans, false},
                        {11, KeTestFamily::LiberationSans, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " pt " + ke_test_family_name(c.family));
    KeAppFontSize size(c.points, c.family);
    kesa.setReadOnly(c.readOnly);
    tevqKesaFirma w(nullptr, &kesa);
    ASSERT_TRUE(w.isOk());
    QWidget *page = w.tabWidget()->currentWidget();
    QWidget *form = nullptr, *name = nullptr;
    for (QLabel *l : page->findChildren<QLabel *>()) {
      if (l->text() == QLatin1String("Rechtsform:")) form = l->buddy();
      if (l->text() == QLatin1String("Firma:")) name = l->buddy();
    }
    ASSERT_TRUE(form && name);
    Widths widths;
    widths.row = name;
    form->installEventFilter(&widths);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(60);  // as long as a look takes
    const auto rightEdge = [page](QWidget *f) { return f->mapTo(page, QPoint(f->width(), 0)).x(); };
    EXPECT_EQ(rightEdge(form), rightEdge(name));
    const int before = rightEdge(name);
    w.resize(w.width() + 150, w.height());
    QTest::qWait(60);
    EXPECT_GT(rightEdge(name), before) << "the fields follow the window";
    EXPECT_EQ(rightEdge(form), rightEdge(name)) << "in a wider window";
    const int longest = form->sizeHint().width();
    EXPECT_GT(form->width(), longest);
    for (int seen : widths.seen) EXPECT_NE(seen, longest) << "drawn at its longest entry's width";
  }
  kesa.setReadOnly(false);
}

}  // namespace
