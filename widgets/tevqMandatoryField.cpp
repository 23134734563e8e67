/*
 * Decides whether an empty field blocks a save. noteStored() marks on each field whether the
 * record lacked its value; refusesEmpty() later lets a field so marked pass and puts it into the
 * innermost living Missing, whose list tellStillMissing() turns into a message.
 */
#include "tevqMandatoryField.h"

#include <QComboBox>
#include <QLineEdit>

#include "tevq_field_caption.h"
#include "tevq_std.h"
#include "tevqReadOnlyInput.h"

namespace {

const char kEmptyWhenStored[] = "tevqEmptyWhenStored";

// The innermost Missing alive in this thread; each one keeps its predecessor in outer_ and
// restores it, so they must end in reverse order.
thread_local tevqMandatoryField::Missing *g_collecting = nullptr;

}  // namespace

void tevqMandatoryField::noteStored(QWidget *container) {
  if (!container) return;
  for (QWidget *w : container->findChildren<QWidget *>())
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
      w->setProperty(kEmptyWhenStored, isEmpty(w));
}

bool tevqMandatoryField::emptyWhenStored(const QWidget *field) {
  return field && field->property(kEmptyWhenStored).toBool();
}

bool tevqMandatoryField::isEmpty(const QWidget *field) {
  if (const auto *le = qobject_cast<const QLineEdit *>(field)) return le->text().trimmed().isEmpty();
  // A combo box without a current entry counts as empty even if text stands in its edit line;
  // widgets of other kinds are never empty.
  if (const auto *box = qobject_cast<const QComboBox *>(field))
    return box->currentIndex() < 0 || box->currentText().trimmed().isEmpty();
  return false;
}

bool tevqMandatoryField::refusesEmpty(QWidget *field, const QWidget *input) {
  if (!field || !isEmpty(field) || !tevqReadOnlyInput::takesInput(input ? input : field))
    return false;
  // A field never noted has no such property and reads as false, so it is refused.
  if (!emptyWhenStored(field)) return true;
  if (g_collecting) {
    bool known = false;
    for (const QPointer<QWidget> &f : g_collecting->fields_) known = known || f == field;
    if (!known) g_collecting->fields_.emplace_back(field);
  }
  return false;
}

tevqMandatoryField::Missing::Missing() : outer_(g_collecting) { g_collecting = this; }

tevqMandatoryField::Missing::~Missing() { g_collecting = outer_; }

void tevqMandatoryField::tellStillMissing(const std::string &saved, const Fields &fields) {
  std::vector<std::string> names;
  for (const QPointer<QWidget> &f : fields) {
    // Fields destroyed or filled since they were collected drop out.
    if (!f || !isEmpty(f)) continue;
    const std::string name = tevq_field_caption_quoted(f);
    if (!name.empty()) names.push_back(name);
  }
  if (names.empty()) return;
  std::string list;
  // Three names are joined as "A, B und C", two as "A und B".
  for (size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " und " : ", ") + names[i];
  const bool one = names.size() == 1;
  tevq_stdInfo("<qt>%s<br>Noch nicht angegeben: %s.<br>Die Kontrolle meldet %s, bis %s.</qt>",
               saved.c_str(), list.c_str(), one ? "das Feld" : "diese Felder",
               one ? "es ausgefüllt ist" : "sie ausgefüllt sind");
}
