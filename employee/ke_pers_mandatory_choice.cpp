#include "ke_pers_mandatory_choice.h"

#include <QComboBox>
#include <QTimer>

#include "tevq_field_caption.h"
#include "tevq_validate_err.h"
#include "tevqMandatoryField.h"

bool kePersRefuseEmptyChoice(QComboBox *box) {
  if (!tevqMandatoryField::refusesEmpty(box)) return false;
  tevq_validate_err(box, "%s", tevq_empty_field_message(box).c_str());
  // The click in the list that asked for the save may still hand the focus
  // to the list once it is through: the field takes it back then.
  QTimer::singleShot(0, box, [box] {
    if (box->isVisible()) box->setFocus(Qt::OtherFocusReason);
  });
  return true;
}
