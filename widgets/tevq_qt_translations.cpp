/*
 * Loads Qt's German catalogue and installs it for the running application, which owns the
 * translator as its parent. Without an application nothing is created.
 */
#include "tevq_qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator *tevq_installQtTranslations() {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app) return nullptr;
  auto *translator = new QTranslator(app);
  // The translator is deleted if loading or installing fails, so no unused child stays with the
  // application.
  if (!translator->load(QStringLiteral("qtbase_de.qm"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}
