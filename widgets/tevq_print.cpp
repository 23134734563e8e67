/*
 * Wraps the begin and end of painting on a printer and, when either fails, shows a box with a
 * likely reason. The reason is worked out only after the failure, from the printer's settings and
 * the state of the file system at that moment.
 */
#include "tevq_print.h"

#include <string>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "tevq_std.h"

namespace {

// Markup characters are escaped first; a character Latin-1 lacks then becomes "?".
std::string printHtml(const QString &text) { return text.toHtmlEscaped().toLatin1().toStdString(); }

// Why the print-out did not come about, as the clerk can mend it.
std::string printReason(const QPrinter *printer) {
  const QString file = printer->outputFileName();
  // An output file name counts as printing to a file even if the format is not PDF.
  if (printer->outputFormat() == QPrinter::PdfFormat || !file.isEmpty()) {
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    std::string why;
    // Existence is tested before isDir(), which is false for a missing folder too and would give
    // the wrong reason.
    if (!folder.exists())
      why = "Den Ordner <i>" + printHtml(QDir::toNativeSeparators(folder.filePath())) +
            "</i> gibt es nicht.";
    else if (!folder.isDir())
      why = "<i>" + printHtml(QDir::toNativeSeparators(folder.filePath())) +
            "</i> ist kein Ordner.";
    else if (info.exists() && !info.isWritable())
      why = "Die Datei darf nicht überschrieben werden.";
    else if (!info.exists() && !folder.isWritable())
      why = "In den Ordner darf nicht geschrieben werden.";
    // If none of the tests explains the failure, why is empty and the sentence stands without a
    // second line.
    return "Die Datei <i>" + printHtml(QDir::toNativeSeparators(file)) +
           "</i> kann nicht geschrieben werden." + (why.empty() ? "" : "<br>" + why);
  }
  return "Der Drucker <i>" + printHtml(printer->printerName()) +
         "</i> nimmt den Ausdruck nicht an.";
}

}  // namespace

void tevqPrintRefused(const QPrinter *printer) {
  tevq_stdError("Der Ausdruck kann nicht erstellt werden.<br>%s", printReason(printer).c_str());
}

bool tevqPrintBegin(QPainter *painter, QPrinter *printer) {
  if (painter->begin(printer)) return true;
  tevqPrintRefused(printer);
  return false;
}

bool tevqPrintEnd(QPainter *painter, QPrinter *printer) {
  const bool ended = painter->end();
  // Both are checked, since the painter can end properly while the printer reports an error.
  if (ended && printer->printerState() != QPrinter::Error) return true;
  tevq_stdError("Der Ausdruck konnte nicht abgeschlossen werden.<br>%s",
                printReason(printer).c_str());
  return false;
}
