#include "ke_start_program.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

ke_start_program_hook &ke_start_hook() {
  static ke_start_program_hook h;
  return h;
}

ke_start_program_env_hook &ke_start_env_hook() {
  static ke_start_program_env_hook h;
  return h;
}

}  // namespace

void ke_set_start_program_hook(ke_start_program_hook h) { ke_start_hook() = std::move(h); }

void ke_set_start_program_env_hook(ke_start_program_env_hook h) {
  ke_start_env_hook() = std::move(h);
}

QProcessEnvironment ke_program_environment(const std::vector<std::string> &env) {
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  for (const std::string &entry : env) {
    size_t eq = entry.find('=');
    if (eq == std::string::npos)
      e.remove(QString::fromLocal8Bit(entry.c_str()));
    else
      e.insert(QString::fromLocal8Bit(entry.substr(0, eq).c_str()),
               QString::fromLocal8Bit(entry.substr(eq + 1).c_str()));
  }
  return e;
}

int ke_start_program(const std::string &program, const std::vector<std::string> &args,
                     std::string *error) {
  return ke_start_program_env(program, args, {}, error);
}

int ke_start_program_env(const std::string &program, const std::vector<std::string> &args,
                         const std::vector<std::string> &env, std::string *error) {
  if (ke_start_env_hook()) {
    ke_start_program_env_hook h = ke_start_env_hook();
    return h(program, args, env, error);
  }
  if (ke_start_hook()) {
    ke_start_program_hook h = ke_start_hook();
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
  if (!env.empty()) process.setProcessEnvironment(ke_program_environment(env));
  qint64 pid = 0;
  if (!process.startDetached(&pid)) {
    if (error) *error = process.errorString().toLocal8Bit().toStdString();
    return 1;
  }
  return 0;
}
