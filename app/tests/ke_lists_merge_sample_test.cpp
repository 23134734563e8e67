// The lists window as a new user meets it on the sample data directory, in a
// child process of the real main program: two pay-slip lists of the period
// stored in the archive, "Listen und Dokumente", both ticked, "Öffnen": the
// PDF viewer setting's program gets one merged PDF that qpdf accepts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <cstdio>
#include <filesystem>
#include <string>

#include "globals.h"
#include "ke_app_env.h"
#include "ke_main.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_text_value.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_wr.h"
#include "tevqKesa.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaLV.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace fs = std::filesystem;

namespace {

// Collects the steps seen in the child process. They are printed in one go at the end, so other
// stderr output does not land between lines that must match as one block.
QString g_mergeSaid;
void mergeSay(const QString &text) { g_mergeSaid += text + QLatin1Char('\n'); }

// Returns a one-page PDF holding the text as real, extractable text, so pdftotext can later tell
// which list a page came from.
std::string mergePdf(const QString &text) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the painter first and then the writer, which completes the PDF.
    // Reading the buffer before that would give a truncated file.
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Helvetica"), 14));
    painter.drawText(QPointF(500, 1000), text);
  }
  return buffer.data().toStdString();
}

// Stores content as the pay-slip list of run `run` of the sample's period,
// enciphered with the company's key as the list-package import stores it.
bool mergeStore(tevqKesaState *s, int run, const std::string &content) {
  const ke_xml_key_firma *f = keyringGetFirma(s->globals()->keyring, 100);
  if (!f || !f->data_key) return false;
  char dir[64];
  // Run 1 gives "/000100/202501/0001". The same company, year, month and run go into the user data
  // below, so the two must be changed together.
  snprintf(dir, sizeof dir, "/000100/202501/%04d", run);
  const std::string folder = std::string(s->spool()->archiveDir(-1, -1, -1, -1, false)) + dir;
  fs::create_directories(folder);
  const std::string plain = folder + "/list.plain", path = folder + "/list_vab_pdf.ke2";
  if (!ke_write_file(plain, content)) return false;
  std::string ud = ke_xml_listpack_encode_userdata("list_vab_pdf", 100, 2025, 1, run);
  // u points into ud's own buffer, so ud has to stay alive and unchanged until the encryption call
  // returns.
  char *u = ud.data();
  tev_el_estack *st = tev_err_new();
  const int rc = tev_xml2_encrypt2(plain.c_str(), path.c_str(), f->data_key, 1,
                                   TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL, &u, 0, st);
  tev_err_free(st);
  // The plain copy is removed whether or not the encryption succeeded, so only the .ke2 file can
  // remain in the run's folder.
  fs::remove(plain);
  return rc == 0;
}

tevqKesaLV *mergeListsWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *lv = qobject_cast<tevqKesaLV *>(w)) return lv;
  return nullptr;
}

// Walks the subtree depth first, so the "ticked" lines come out in tree order. A matching row must
// have a parent, because the parent's text names the run.
void mergeTick(QTreeWidgetItem *row) {
  if (!row) return;
  if (row->text(0) == QStringLiteral("Lohnabrechnungsdatei (PDF)")) {
    row->setCheckState(0, Qt::Checked);
    mergeSay(QStringLiteral("ticked: ") + row->parent()->text(0));
  }
  for (int i = 0; i < row->childCount(); ++i) mergeTick(row->child(i));
}

TEST(ListsMergeSample, TwoTickedPayslipsOpenAsOneMergedPdf) {
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  // Static, so the hook can use it without a capture. It is assigned separately because a static
  // initializer would run only once, even if the test is repeated in one process.
  static std::string recorded;
  recorded = env.dir().file("viewer.txt");
  const std::string viewer = env.dir().file("viewer.sh");
  // The script copies its first argument before it writes the marker file, so once the marker
  // exists the copy has ended.
  ASSERT_TRUE(ke_write_file(viewer, "#!/bin/sh\ncp \"$1\" \"" + recorded + ".pdf\"\necho done > \"" +
                                        recorded + "\"\n"));
  fs::permissions(viewer, fs::perms::owner_all);
  static std::string viewerPath;
  viewerPath = viewer;
  const ke_main_hooks h = ke_sample_child_hooks([](tevqKesa *k) {
    tevqKesaState *s = k->state();
    if (!mergeStore(s, 1, mergePdf(QStringLiteral("Abrechnung Lauf 1"))) ||
        !mergeStore(s, 2, mergePdf(QStringLiteral("Abrechnung Lauf 2"))))
      _exit(5);
    ke_xml_set_text(&s->config()->fl_prog_pdf_viewer, viewerPath.c_str());
    auto *answers = new KeScriptedAnswers;
    (void)answers;
    k->findChild<QAction *>(QStringLiteral("on_lv"))->trigger();
    QTest::qWait(0);
    tevqKesaLV *lv = mergeListsWindow();
    if (!lv) _exit(6);
    // Every run of the period, not just the last one.
    if (lv->lastOnlyBox()->isChecked()) lv->lastOnlyBox()->click();
    QTest::qWait(0);
    for (int i = 0; i < lv->listView()->topLevelItemCount(); ++i)
      mergeTick(lv->listView()->topLevelItem(i));
    lv->listView()->setCurrentItem(lv->listView()->topLevelItem(0));
    // Recorded before the click, since click() does nothing on a disabled button.
    mergeSay(QStringLiteral("open: ") + (lv->openButton()->isEnabled() ? QStringLiteral("enabled")
                                                                       : QStringLiteral("disabled")));
    lv->openButton()->click();
    // Waits at most about 5 seconds (500 times 10 ms) and keeps the event loop running meanwhile.
    for (int i = 0; i < 500 && !fs::exists(recorded); ++i) QTest::qWait(10);
    // A dialog shown on the way adds a line between "open" and "viewer", which makes the expected
    // text fail to match.
    for (const auto &shown : answers->shown())
      mergeSay(QStringLiteral("shown: ") + shown.className + QStringLiteral(": ") +
               shown.text.simplified());
    mergeSay(QStringLiteral("viewer: ") +
             (fs::exists(recorded) ? QStringLiteral("started") : QStringLiteral("not started")));
    fprintf(stderr, "%s", g_mergeSaid.toUtf8().constData());
    k->findChildren<QAction *>(QStringLiteral("complete")).last()->trigger();
  });
  // The pattern is searched for within the child's stderr, so text around it is tolerated. Exit
  // codes 5 and 6 separate a failed store from a lists window that was not found.
  EXPECT_EXIT(ke_sample_child_run(env, h), ::testing::ExitedWithCode(0),
              "ticked: Abrechnung 1\nticked: Abrechnung 2\nopen: enabled\nviewer: started\n");
  const std::string merged = recorded + ".pdf";
  ASSERT_TRUE(fs::exists(merged));
  EXPECT_EQ(ke_run("qpdf --check '" + merged + "' >/dev/null 2>&1"), 0);
  std::string text;
  ASSERT_EQ(ke_run("pdftotext '" + merged + "' -", &text), 0);
  // Finding both texts shows that neither list was dropped; their order is not checked.
  EXPECT_NE(text.find("Abrechnung Lauf 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Abrechnung Lauf 2"), std::string::npos) << text;
}

}  // namespace
