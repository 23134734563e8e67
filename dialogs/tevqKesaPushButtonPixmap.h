#pragma once
// The picture buttons of the pages: a push button with a picture as its icon,
// beside its text (help "Hilfe" and wizard buttons), and the search button
// that shows only its picture.

#include <QPixmap>

#include "tevqKesaPushButton.h"

class tevqKesaPushButtonPixmap : public tevqKesaPushButton {
  Q_OBJECT

 public:
  tevqKesaPushButtonPixmap(const char *text, const QPixmap &picture, QWidget *parent);
  tevqKesaPushButtonPixmap(const char *text, QWidget *parent);
  const QPixmap &picture() const { return picture_; }

 private:
  QPixmap picture_;
};

class tevqKesaPushButtonHelp : public tevqKesaPushButtonPixmap {
  Q_OBJECT

 public:
  explicit tevqKesaPushButtonHelp(QWidget *parent);
};

class tevqKesaPushButtonWizard : public tevqKesaPushButtonPixmap {
  Q_OBJECT

 public:
  explicit tevqKesaPushButtonWizard(QWidget *parent);
  tevqKesaPushButtonWizard(const char *text, QWidget *parent);
};

class tevqKesaPushButtonSearch : public tevqKesaPushButton {
  Q_OBJECT

 public:
  explicit tevqKesaPushButtonSearch(QWidget *parent);
};

// The compiled-in pictures of the buttons (20 x 20).
enum class tevqKesaPicture { Search, Help, Wizard };
QPixmap tevqKesaPicturePixmap(tevqKesaPicture kind);
