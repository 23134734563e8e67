/*
 * Starts a program detached from this one, or hands the request to the hook if one is set. The
 * path is checked first so that the caller gets a plain reason for a missing or unusable file.
 */
#include "ke_start_program.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

ke_start_program_hook &hook() {
  static ke_start_program_hook h;
  return h;
}

}  // namespace

void ke_set_start_program_hook(ke_start_program_hook h) { hook() = std::move(h); }

int ke_start_program(const std::string &program, const std::vector<std::string> &args,
                     std::string *error) {
  if (hook()) {
    // The call goes through a copy, so the hook may replace or clear itself while it runs.
    ke_start_program_hook h = hook();
    return h(program, args, error);
  }
  const QString exe = QString::fromLocal8Bit(program.c_str());
  QFileInfo info(exe);
  if (!info.exists() || !info.isFile() || !info.isExecutable()) {
    if (error) *error = info.exists() ? "not an executable file" : "no such file";
    return 1;
  }
  QStringList list;
  for (const std::string &a : args) list << QString::fromLocal8Bit(a.c_str());
  QProcess process;
  process.setProgram(exe);
  process.setArguments(list);
  qint64 pid = 0;
  if (!process.startDetached(&pid)) {
    if (error) *error = process.errorString().toLocal8Bit().toStdString();
    return 1;
  }
  return 0;
}
