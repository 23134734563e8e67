/*
 * Looks a picture up by name in a fixed order of places and loads the first regular file found, so
 * an earlier place hides a picture of the same name in a later one.
 */
#include "tevQPixmap.h"

#include <QFileInfo>

#include <cstdlib>

#include "tevq_paths.h"
#include "tevq_text.h"

QString tevQPixmap::findFile(const char *name) {
  if (!name || !*name) return QString();
  QString n = tevq_l1(name);
  if (QFileInfo(n).isFile()) return n;
  if (const char *root = getenv("PRQ_ROOT_NT")) {
    QString p = tevq_l1(root) + QStringLiteral("/src/qt/pixmaps/") + n;
    if (QFileInfo(p).isFile()) return p;
  }
  QString p = tevq_dataDir() + QStringLiteral("/pixmaps/") + n;
  if (QFileInfo(p).isFile()) return p;
  QString r = QStringLiteral(":/pixmaps/") + n;
  if (QFileInfo(r).isFile()) return r;
  return QString();
}

bool tevQPixmap::load(const char *name, const char *format, Qt::ImageConversionFlags flags) {
  QString path = findFile(name);
  // An unknown name leaves the picture held so far unchanged.
  if (path.isEmpty()) return false;
  return QPixmap::load(path, format, flags);
}
