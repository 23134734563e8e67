#pragma once
// The page "Programme" of the settings dialog: outside programs that the
// program starts in place of the ones it finds itself (web browser, PDF
// viewer with its parameters, remote-support program). The browser row is
// kept in the record but not shown. The programs are started elsewhere, with
// an argument list and never through a shell.

#include "tevqKesaDialog.h"

class tevqKesaLineEdit;
class tevqKesaPushButton;
struct ke_xml_config;

class tevqKesaConfigProg : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaConfigProg(QObject *settings, QWidget *parent, tevqKesaIf *kesa);

  tevqKesaLineEdit *browser() const { return leBrowser_; }
  tevqKesaLineEdit *pdfViewer() const { return lePdfViewer_; }
  tevqKesaLineEdit *pdfViewerParams() const { return lePdfViewerParams_; }
  tevqKesaLineEdit *teamViewer() const { return leTeamViewer_; }
  tevqKesaPushButton *pdfViewerChooser() const { return pbPdfViewer_; }

  // Lets the user choose a program file for 'b' (browser), 'p' (PDF viewer)
  // or 't' (remote support).
  void searchProgram(char which);

 public slots:
  void searchBrowser();
  void searchPDFViewer();
  void searchTeamViewer();
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);

 private:
  QObject *settings_;  // not owned
  tevqKesaLineEdit *leBrowser_, *lePdfViewer_, *lePdfViewerParams_, *leTeamViewer_;
  tevqKesaPushButton *pbBrowser_, *pbPdfViewer_, *pbTeamViewer_;
};
