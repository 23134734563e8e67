#include "tevqComboRoom.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QVariant>

#include <algorithm>

#include "tevqTextArea.h"

namespace {

constexpr const char *kOwnTip = "tevq_combo_own_tool_tip";
constexpr const char *kWatched = "tevq_combo_whole_in_tip";

// The tool tip the field was given, or the whole entry while the field is
// too narrow for it.
void showWhole(QComboBox *b) {
  const QString text = b->currentText();
  const QRect area = tevq_comboBoxTextArea(b, b->rect());
  b->setToolTip(b->fontMetrics().horizontalAdvance(text) > area.width()
                    ? text
                    : b->property(kOwnTip).toString());
}

// Looks again when the field got another size (the window laid out, another
// font).
class WholeOnResize : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Resize)
      if (auto *b = qobject_cast<QComboBox *>(watched)) showWhole(b);
    return false;
  }
};

}  // namespace

void tevq_limitEntryRoom(QComboBox *box, int characters) {
  if (!box || box->isEditable()) return;
  box->setMinimumContentsLength(std::max(characters, 1));
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  tevq_showWholeEntryInTip(box);
}

void tevq_showWholeEntryInTip(QComboBox *box) {
  if (!box || box->property(kWatched).toBool()) return;
  box->setProperty(kWatched, true);
  box->setProperty(kOwnTip, box->toolTip());
  QObject::connect(box, &QComboBox::currentTextChanged, box, [box] { showWhole(box); });
  box->installEventFilter(new WholeOnResize(box));
  showWhole(box);
}
