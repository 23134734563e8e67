#include "ke_pers_combo_room.h"

#include <QComboBox>
#include <QFontMetrics>

#include <algorithm>

#include "tevqComboRoom.h"
#include "tevqTextArea.h"

namespace {

// The point size the pages' fixed positions are drawn for.
constexpr int kDesignPointSize = 8;
// The longest entry a field shows whole (a key and a name of several words):
// a wide field of long entries would otherwise widen the window beyond the
// screen at a large font.
constexpr int kLongestShown = 48;

// The characters its design width holds at the design size of its font.
int designLength(const QComboBox *b) {
  QFont small = b->font();
  small.setPointSize(kDesignPointSize);
  const int area = tevq_comboBoxTextArea(b, QRect(QPoint(), b->size())).width();
  const int x = std::max(1, QFontMetrics(small).horizontalAdvance(QLatin1Char('x')));
  return std::clamp(area / x, 1, kLongestShown);
}

}  // namespace

void kePersRoomForEntry(QComboBox *box, const QString &entry) {
  if (!box || box->isEditable()) return;
  const QFontMetrics fm = box->fontMetrics();
  const int x = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));
  box->setMinimumContentsLength((fm.horizontalAdvance(entry) + x - 1) / x);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void kePersGiveEntriesRoom(QWidget *screen) {
  if (!screen) return;
  for (QComboBox *b : screen->findChildren<QComboBox *>()) {
    if (b->isEditable()) continue;
    // A field given its room already keeps it.
    if (b->sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon) {
      b->setMinimumContentsLength(designLength(b));
      b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    tevq_showWholeEntryInTip(b);
  }
}
