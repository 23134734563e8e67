/*
 * Gives headings their bold look in two ways: a plain title widget gets a bold font, while group
 * boxes get a proxy style shared by them all. That style drops the frame and draws and measures
 * the title in bold; it is made on first need and made anew when a box is marked after the
 * application's style has changed.
 */
#include "tevqHeading.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include "tevqStyle.h"

namespace {

// The application's style, with the titles of group boxes bold and their
// frames left out.
class HeadingBoxStyle : public QProxyStyle {
 public:
  explicit HeadingBoxStyle(QStyle *base) : QProxyStyle(base) {}

  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                          const QWidget *w) const override {
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(opt);
    if (cc != CC_GroupBox || !box) {
      QProxyStyle::drawComplexControl(cc, opt, p, w);
      return;
    }
    QStyleOptionGroupBox o(*box);
    o.subControls &= ~SC_GroupBoxFrame;
    // A box without title: nothing of its own to draw.
    if (box->text.isEmpty()) {
      QProxyStyle::drawComplexControl(cc, &o, p, w);
      return;
    }
    p->save();
    QFont bold = p->font();
    bold.setBold(true);
    p->setFont(bold);
    // The base style lays the title out by these metrics, so they must belong to the bold font,
    // here as in subControlRect(); with the normal ones the wider bold text could be cut off.
    o.fontMetrics = QFontMetrics(bold);
    QProxyStyle::drawComplexControl(cc, &o, p, w);
    p->restore();
  }
  QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                       const QWidget *w) const override {
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(opt);
    if (cc != CC_GroupBox || !box || box->text.isEmpty() || sc != SC_GroupBoxLabel)
      return QProxyStyle::subControlRect(cc, opt, sc, w);
    QStyleOptionGroupBox o(*box);
    QFont bold = w ? w->font() : QApplication::font();
    bold.setBold(true);
    o.fontMetrics = QFontMetrics(bold);
    return QProxyStyle::subControlRect(cc, &o, sc, w);
  }
};

QStyle *headingBoxStyle() {
  static QPointer<QStyle> style;
  QStyle *app = QApplication::style();
  if (!app) return nullptr;
  const QString name = tevqStyle::baseName(app);
  if (!style || tevqStyle::baseName(style) != name) {
    // A QProxyStyle takes ownership of its base, so it gets an instance of its own and not the
    // application's style object.
    QStyle *base = QStyleFactory::create(name);
    if (!base) return nullptr;
    style = new HeadingBoxStyle(base);
    // setStyle() does not pass ownership to the widget, so qApp holds the style; one that has been
    // replaced lives on for boxes still using it.
    style->setParent(qApp);
  }
  return style;
}

}  // namespace

void tevqMakeHeading(QWidget *title) {
  if (!title) return;
  QFont bold;  // only the weight resolved: the rest comes from the parent
  bold.setBold(true);
  title->setFont(bold);
}

void tevqMakeHeadingBox(QGroupBox *box) {
  if (!box || box->title().isEmpty() || !box->styleSheet().isEmpty()) return;
  if (QStyle *s = headingBoxStyle(); s && box->style() != s) box->setStyle(s);
}

void tevqMakeFramelessBox(QGroupBox *box) {
  // Unlike in tevqMakeHeadingBox(), an empty title is no reason to stop: the shared style leaves
  // out the frame of such a box too.
  if (!box || !box->styleSheet().isEmpty()) return;
  if (QStyle *s = headingBoxStyle(); s && box->style() != s) box->setStyle(s);
}

void tevqMakeHeadingBoxes(QWidget *w) {
  if (!w) return;
  if (auto *b = qobject_cast<QGroupBox *>(w)) tevqMakeHeadingBox(b);
  // findChildren() searches all levels but leaves out w itself, hence the separate test before.
  for (QGroupBox *b : w->findChildren<QGroupBox *>()) tevqMakeHeadingBox(b);
}
