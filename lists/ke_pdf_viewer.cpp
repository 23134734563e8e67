/*
 * Builds the argument list for a PDF viewer, starts it detached through QProcess, and asks the
 * desktop for its PDF application. The start and the query each look first at a replaceable
 * function kept in a function-local static, and run a real process only while that function is
 * empty. Building the command is separate from starting it, so the arguments can be checked
 * without launching a program.
 */
#include "ke_pdf_viewer.h"

#include <QProcess>

namespace {

ke_pdf_viewer_starter &pdfViewerStarter() {
  static ke_pdf_viewer_starter fn;
  return fn;
}

std::function<bool()> &pdfReaderQuery() {
  static std::function<bool()> fn;
  return fn;
}

}  // namespace

kePdfViewerCmd ke_pdf_viewer_command(const char *program, const char *params,
                                     const QString &file) {
  kePdfViewerCmd cmd;
  if (!program || !*program) {
    cmd.program = QStringLiteral("xdg-open");
    cmd.args << file;
    return cmd;
  }
  cmd.program = QString::fromLatin1(program);
  QString p = QString::fromLatin1(params ? params : "");
  if (p.isEmpty())
    p = QStringLiteral("\"%f\"");
  else if (!p.contains(QStringLiteral("%f")))
    p += QStringLiteral(" \"%f\"");
  for (QString arg : QProcess::splitCommand(p)) {
    arg.replace(QStringLiteral("%f"), file);
    cmd.args << arg;
  }
  return cmd;
}

bool ke_pdf_viewer_start(const kePdfViewerCmd &cmd, QString *error) {
  if (pdfViewerStarter()) return pdfViewerStarter()(cmd, error);
  QProcess proc;
  proc.setProgram(cmd.program);
  proc.setArguments(cmd.args);
  if (proc.startDetached()) return true;
  if (error) *error = proc.errorString();
  return false;
}

bool ke_pdf_reader_avail() {
  if (pdfReaderQuery()) return pdfReaderQuery()();
  QProcess proc;
  proc.start(QStringLiteral("xdg-mime"),
             {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
  // Blocks the caller for up to five seconds. After a timeout the process is killed and waited
  // for, so that it is not still running when proc is destroyed.
  if (!proc.waitForFinished(5000)) {
    proc.kill();
    proc.waitForFinished(1000);
    return false;
  }
  // A normal exit with blank output still means that no application was named.
  return proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0 &&
         !proc.readAllStandardOutput().trimmed().isEmpty();
}

void ke_pdf_viewer_set_starter(ke_pdf_viewer_starter fn) { pdfViewerStarter() = std::move(fn); }
void ke_pdf_reader_set_query(std::function<bool()> fn) { pdfReaderQuery() = std::move(fn); }
