/*
 * Works out where a field's text goes by filling a style option from the widget's state and asking
 * the widget's own style. The rectangle comes from the caller, so a size can be tried before the
 * widget has it.
 */
#include "tevqTextArea.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

QRect tevq_lineEditTextArea(const QLineEdit *e, const QRect &rect) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.rect = rect;
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  if (e->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
  QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
  r = r.marginsRemoved(e->textMargins());
  // QLineEdit keeps two pixels free at each side of its text.
  return r.adjusted(2, 0, -2, 0);
}

QRect tevq_comboBoxTextArea(const QComboBox *b, const QRect &rect) {
  QStyleOptionComboBox opt;
  opt.initFrom(b);
  opt.rect = rect;
  opt.editable = b->isEditable();
  opt.frame = b->hasFrame();
  opt.currentText = b->currentText();
  opt.currentIcon = b->itemIcon(b->currentIndex());
  opt.iconSize = b->iconSize();
  opt.subControls = QStyle::SC_All;
  QRect area = b->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, b);
  // The style's edit field still includes the icon, so its width and a gap of 4 come off the left:
  // a 16 pixel icon moves the text by 20.
  if (!opt.currentIcon.isNull()) area.setLeft(area.left() + opt.iconSize.width() + 4);
  // The style draws the text a pixel in from each side.
  return area.adjusted(1, 0, -1, 0);
}
