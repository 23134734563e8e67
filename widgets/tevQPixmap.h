#pragma once
// A pixmap that finds its picture by name: the name itself, then below
// "$PRQ_ROOT_NT/src/qt/pixmaps", then in "$XDG_DATA_HOME/tevqt/pixmaps", then
// among the pictures compiled into the program (":/pixmaps").

#include <QPixmap>

class tevQPixmap : public QPixmap {
 public:
  tevQPixmap() = default;
  explicit tevQPixmap(const char *const *xpm) : QPixmap(xpm) {}

  bool load(const char *name, const char *format = nullptr,
            Qt::ImageConversionFlags flags = Qt::AutoColor);
  // The path load() would read, empty when the picture is found nowhere.
  static QString findFile(const char *name);
};
