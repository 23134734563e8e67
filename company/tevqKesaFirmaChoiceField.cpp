#include "tevqKesaFirmaChoiceField.h"

#include <cstring>

#include <QHBoxLayout>
#include <QWidget>

#include "tevqKesaCheckBox.h"
#include "tevqComboRoom.h"
#include "tevqKesaComboBox.h"

const char *const tevqKesaFirmaChoiceField::kDayNames[7] = {"Mo", "Di", "Mi", "Do",
                                                              "Fr", "Sa", "So"};

tevqKesaFirmaChoiceField::tevqKesaFirmaChoiceField(Kind kind, const char *caption, QWidget *parent)
    : kind_(kind) {
  switch (kind) {
    case Flag:
      check_ = new tevqKesaCheckBox(caption ? caption : "", parent);
      widget_ = check_;
      break;
    case Choice:
      // Room for the longest entry (taken again whenever the entries
      // change: fillItems); the layout gives the rest of its row.
      // (AdjustToContents would resize the box to its longest entry shortly
      // after each change, behind the layout's back, until the next layout
      // pass: a box filling its row would shrink to its text.)
      combo_ = new tevqKesaComboBox(false, parent);
      combo_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
      widget_ = combo_;
      break;
    case Weekdays: {
      widget_ = new QWidget(parent);
      auto *row = new QHBoxLayout(widget_);
      row->setContentsMargins(0, 0, 0, 0);
      for (int d = 0; d < 7; ++d) {
        days_[d] = new tevqKesaCheckBox(kDayNames[d], widget_);
        row->addWidget(days_[d]);
      }
      row->addStretch();
      break;
    }
  }
}

tevqKesaFirmaChoiceField::~tevqKesaFirmaChoiceField() = default;

QWidget *tevqKesaFirmaChoiceField::focusWidget() const {
  return kind_ == Weekdays ? days_[0] : widget_;
}

void tevqKesaFirmaChoiceField::setItems(std::vector<Item> fixed, RecordItems fromRecord) {
  fixed_ = std::move(fixed);
  fromRecord_ = fromRecord;
  fillItems(nullptr, nullptr);
}

void tevqKesaFirmaChoiceField::fillItems(const void *record, const char *key) {
  if (!combo_) return;
  combo_->clear();
  keys_.clear();
  auto add = [this](const std::string &k, const std::string &text) {
    if (combo_->insertItem(text.c_str())) keys_.push_back(k);
  };
  add(std::string(), std::string());  // nothing chosen
  for (const Item &i : fixed_) add(i.first, i.second);
  if (fromRecord_ && record)
    for (const Item &i : fromRecord_(record)) add(i.first, i.second);
  int index = 0;
  for (size_t i = 0; key && *key && i < keys_.size(); ++i)
    if (keys_[i] == key) index = static_cast<int>(i);
  // A stored key no item has is shown as it stands, so that it survives.
  if (key && *key && index == 0) {
    add(key, key);
    index = static_cast<int>(keys_.size()) - 1;
  }
  combo_->setCurrentIndex(index);
  // A room limited in characters does not depend on the entries.
  if (roomLimit_ > 0) return;
  // The entries' room again (a change of the policy drops the box's size
  // hint; the policy kept lets the box take no size of its own).
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
}

void tevqKesaFirmaChoiceField::limitRoom(int characters) {
  if (!combo_ || characters <= 0) return;
  roomLimit_ = characters;
  tevq_limitEntryRoom(combo_, characters);
}

void tevqKesaFirmaChoiceField::fill(const char *value, const void *record) {
  stored_ = value ? std::optional<std::string>(value) : std::nullopt;
  switch (kind_) {
    case Flag:
      check_->setChecked(value && std::strcmp(value, "on") == 0);
      break;
    case Choice:
      fillItems(record, value);
      break;
    case Weekdays: {
      const size_t len = value ? std::strlen(value) : 0;
      for (size_t d = 0; d < 7; ++d) days_[d]->setChecked(d < len && value[d] != ' ');
      break;
    }
  }
  shown_ = checked();
  shownKey_ = currentKey();
}

void tevqKesaFirmaChoiceField::refill(const char *value, const void *record) {
  const std::optional<std::string> mine = this->value();
  const bool written = mine ? value && *mine == value : !value;
  if (unchanged() || written) {
    fill(value, record);
    return;
  }
  // Someone's choice the record does not hold yet.
  if (kind_ == Choice) {
    const std::string key = currentKey();
    fillItems(record, key.c_str());
  }
  stored_ = value ? std::optional<std::string>(value) : std::nullopt;
}

int tevqKesaFirmaChoiceField::checked() const {
  if (kind_ == Flag) return check_->isChecked() ? 1 : 0;
  int mask = 0;
  for (int d = 0; kind_ == Weekdays && d < 7; ++d)
    if (days_[d]->isChecked()) mask |= 1 << d;
  return mask;
}

std::string tevqKesaFirmaChoiceField::currentKey() const {
  if (!combo_) return std::string();
  const int i = combo_->currentIndex();
  return i >= 0 && static_cast<size_t>(i) < keys_.size() ? keys_[i] : std::string();
}

bool tevqKesaFirmaChoiceField::unchanged() const {
  return kind_ == Choice ? currentKey() == shownKey_ : checked() == shown_;
}

std::optional<std::string> tevqKesaFirmaChoiceField::value() const {
  if (unchanged()) return stored_;
  switch (kind_) {
    case Flag:
      return std::string(check_->isChecked() ? "on" : "off");
    case Choice: {
      const std::string key = currentKey();
      if (key.empty()) return std::nullopt;
      return key;
    }
    case Weekdays: {
      // A working day keeps the mark it had; a new one gets a dot.
      std::string days(7, ' ');
      for (size_t d = 0; d < 7; ++d) {
        if (!days_[d]->isChecked()) continue;
        const bool had = stored_ && stored_->size() > d && (*stored_)[d] != ' ';
        days[d] = had ? (*stored_)[d] : '.';
      }
      return days;
    }
  }
  return stored_;
}

void tevqKesaFirmaChoiceField::setEnabled(bool on) { widget_->setEnabled(on); }
