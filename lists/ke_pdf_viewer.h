#pragma once
// Starting the PDF viewer for an opened list: the configured program with its
// parameters, or the desktop's opener. Never through a shell: the parameter
// text is split into arguments first, then "%f" is replaced by the file in
// each argument, so a file name cannot add arguments or commands.

#include <functional>

#include <QString>
#include <QStringList>

struct kePdfViewerCmd {
  QString program;
  QStringList args;
};

// program: FL_PROG_PDF_VIEWER (null or empty: "xdg-open" with the file);
// params: FL_PROG_PDF_VIEWER_PARAMS (empty: "\"%f\""; without "%f": the text,
// a blank and "\"%f\"").
kePdfViewerCmd ke_pdf_viewer_command(const char *program, const char *params,
                                     const QString &file);

// Starts the program detached; false with *error set when it cannot start.
bool ke_pdf_viewer_start(const kePdfViewerCmd &cmd, QString *error);
// Whether the desktop has an application for PDF files
// ("xdg-mime query default application/pdf" names one).
bool ke_pdf_reader_avail();

// Test hooks (an empty function restores the real one).
using ke_pdf_viewer_starter = std::function<bool(const kePdfViewerCmd &, QString *error)>;
void ke_pdf_viewer_set_starter(ke_pdf_viewer_starter fn);
void ke_pdf_reader_set_query(std::function<bool()> fn);
