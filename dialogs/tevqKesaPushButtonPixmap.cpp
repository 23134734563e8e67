#include "tevqKesaPushButtonPixmap.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {

// The pictures are drawn at 20 x 20; a button of a line's height shows them
// a little smaller, inside its frame.
constexpr QSize kButtonPictureSize(16, 16);

}  // namespace

tevqKesaPushButtonPixmap::tevqKesaPushButtonPixmap(const char *text, const QPixmap &picture,
                                                   QWidget *parent)
    : tevqKesaPushButton(text, parent), picture_(picture) {
  // The button's own icon: the style places it beside the text, and the
  // button's size hint makes room for both.
  if (!picture_.isNull()) {
    setIcon(QIcon(picture_));
    setIconSize(kButtonPictureSize);
  }
}

tevqKesaPushButtonPixmap::tevqKesaPushButtonPixmap(const char *text, QWidget *parent)
    : tevqKesaPushButton(text, parent) {}

tevqKesaPushButtonHelp::tevqKesaPushButtonHelp(QWidget *parent)
    : tevqKesaPushButtonPixmap("Hilfe", tevqKesaPicturePixmap(tevqKesaPicture::Help), parent) {}

tevqKesaPushButtonWizard::tevqKesaPushButtonWizard(QWidget *parent)
    : tevqKesaPushButtonWizard("", parent) {}

tevqKesaPushButtonWizard::tevqKesaPushButtonWizard(const char *text, QWidget *parent)
    : tevqKesaPushButtonPixmap(text, tevqKesaPicturePixmap(tevqKesaPicture::Wizard), parent) {}

tevqKesaPushButtonSearch::tevqKesaPushButtonSearch(QWidget *parent) : tevqKesaPushButton(parent) {
  setIcon(QIcon(tevqKesaPicturePixmap(tevqKesaPicture::Search)));
  setIconSize(kButtonPictureSize);
}

QPixmap tevqKesaPicturePixmap(tevqKesaPicture kind) {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case tevqKesaPicture::Search:
      // A magnifying glass.
      p.setPen(QPen(QColor(40, 40, 40), 2));
      p.setBrush(QColor(200, 225, 255));
      p.drawEllipse(3, 3, 10, 10);
      p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(12, 12, 17, 17);
      break;
    case tevqKesaPicture::Help: {
      // A question mark in a blue disc.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 90, 190));
      p.drawEllipse(1, 1, 18, 18);
      QFont f;
      f.setBold(true);
      f.setPixelSize(14);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case tevqKesaPicture::Wizard:
      // A wand with a star at its tip.
      p.setPen(QPen(QColor(90, 60, 20), 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(3, 17, 12, 8);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(240, 190, 20));
      {
        QPainterPath star;
        star.moveTo(15, 1);
        star.lineTo(16.5, 4.5);
        star.lineTo(19.5, 5);
        star.lineTo(17, 7.5);
        star.lineTo(17.5, 11);
        star.lineTo(15, 9);
        star.lineTo(12, 11);
        star.lineTo(13, 7.5);
        star.lineTo(10.5, 5);
        star.lineTo(13.5, 4.5);
        star.closeSubpath();
        p.drawPath(star);
      }
      break;
  }
  return pm;
}
