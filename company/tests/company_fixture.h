#pragma once
// Common ground of the company window tests: the application with its error
// routing caught, a logged-in user with a key ring, the fake main window over
// company 100 "Muster GmbH" in 01/2025 (written with the program's own
// writers, enciphered with its key) and its company record as the main
// window's current one.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "firma_files.h"
#include "tev_file_stamp.h"
#include "globals.h"
#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_fixture_pack.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "tev_estack.h"
#include "tevQApplication.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaListPage.h"
#include "tevqKesaListView.h"
#include "tevqKesaSpool.h"

class KeCompanyTest : public ::testing::Test {
 protected:
  static constexpr int kFkn = 100;
  static constexpr int kYear = 2025;
  static constexpr int kMo = 1;

  KeCompanyTest() {
    app->setEstack(wd_err_anchor(), false);
    tev_err_clear(wd_err_anchor());
    ke_fixture_login(g.globals(), "tester");
    g.addCompanyKey(kFkn, "Muster GmbH");
    kesa.setGlobals(g.globals());
    company.addEmployee(1, "Meier", "Anna");
    EXPECT_EQ(company.writePeriod(*kesa.spool(), kYear, kMo, st), 0) << st.text();
    EXPECT_EQ(kesa.spool()->sync(), 0);
    kesa.setCurrent(kFkn, kYear, kMo);
    loadFirma();
  }
  ~KeCompanyTest() override {
    kesa.setCurrentFirma(nullptr);
    ke_xml_firma_free(doc_);
    tev_err_clear(wd_err_anchor());
  }

  // Reads the company file of the current period as the main window does.
  void loadFirma() {
    kesa.setCurrentFirma(nullptr);
    ke_xml_firma_free(doc_);
    tev_file_stamp stamp;
    doc_ = parseFirmaStamped(firmaPath().c_str(), kFkn, &stamp, st);
    ASSERT_NE(doc_, nullptr) << st.text();
    kesa.setCurrentFirma(doc_->firma);
    *kesa.currentFirmaStamp() = stamp;
  }
  std::string firmaPath(int fkn = kFkn, int year = kYear, int mo = kMo) const {
    return tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, kesa.spool()->dirName(fkn, year, mo));
  }
  // The company record as it is stored now (a new document, freed by the test).
  ke_xml_firma *stored(int fkn = kFkn, int year = kYear, int mo = kMo) {
    ke_xml_firma *d = parseFirma(firmaPath(fkn, year, mo).c_str(), fkn, st);
    EXPECT_NE(d, nullptr) << st.text();
    return d;
  }
  static std::string bytes(const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
  }
  // A text as shown, without the mnemonic marks.
  static QString plain(QString text) { return text.remove(QLatin1Char('&')); }
  // The visible push button of w with that text.
  static QPushButton *button(QWidget *w, const QString &text) {
    for (QPushButton *b : w->findChildren<QPushButton *>())
      if (b->isVisible() && plain(b->text()) == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
  }
  // Clicks an enabled button as a person does.
  static void click(QAbstractButton *b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
  // Shows the window unless it is shown.
  static void showWindow(QWidget *w) { ASSERT_TRUE(ke_show_window(w)); }
  // Clicks the visible, enabled button of the shown window w with that text.
  static void press(QWidget *w, const char *text) {
    showWindow(w);
    click(button(w, QString::fromLatin1(text)));
  }
  // Clicks the button b of the window w, shown; b must be visible there.
  static void clickShown(QWidget *w, QAbstractButton *b) {
    showWindow(w);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
    click(b);
  }
  // Clicks the button b of a list page of the company window, its tab opened.
  static void clickOnPage(tevqKesaFirma &w, tevqKesaFirmaListPage *page, QAbstractButton *b) {
    openTab(w, page);
    clickShown(&w, b);
  }
  // Shows the window and clicks the page's tab, as a person opens it.
  static void openTab(tevqKesaFirma &w, QWidget *page) {
    ASSERT_NE(page, nullptr);
    showWindow(&w);
    auto *tabs = w.findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(ke_click_tab(tabs, tabs->indexOf(page))) << tabs->tabText(tabs->indexOf(page)).toStdString();
  }
  // Opens the list page's tab and clicks the row with that key.
  static void chooseRow(tevqKesaFirma &w, tevqKesaFirmaListPage *page, const char *key) {
    openTab(w, page);
    QTreeWidgetItem *row = page->findKey(key);
    ASSERT_NE(row, nullptr) << key;
    QTreeWidget *lv = page->list();
    lv->scrollToItem(row);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(row).center());
    ASSERT_EQ(lv->currentItem(), row) << key;
  }
  // Clicks into the field of a shown window as a person does.
  static void clickInto(QWidget *field) { ASSERT_TRUE(ke_click_into(field)) << field->objectName().toStdString(); }
  // Types the text into the field over what it holds, as a person does.
  static void type(QLineEdit *field, const char *text) {
    ASSERT_TRUE(ke_type_into(field, text)) << field->objectName().toStdString();
  }
  std::string errorText() const {
    std::string all;
    for (const std::string &e : shown.texts) all += e + "\n";
    return all;
  }

  tevQApplication *app = ke_gui_app();
  KeErrMessages shown{app};
  KeFixtureGlobals g;
  keFakeKesa kesa;
  KeFixtureStack st;
  KeFixtureCompany company{kFkn, "Muster GmbH"};

 private:
  ke_xml_firma *doc_ = nullptr;  // owned
};
