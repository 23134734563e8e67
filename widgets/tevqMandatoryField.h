#pragma once
// A field the record needs (a mandatory field) and the record the window
// shows. A save with the field empty is refused where the clerk can fill it
// (tevqReadOnlyInput::takesInput) and either the stored record held a value
// there (the clerk emptied it) or the record is new. A record stored without
// the value (by an earlier version, which did not ask for it, or by an
// import) is not held for it: the field is let through empty, the clerk's
// other changes are stored, and the clerk is told what is still missing.
//
// A window over a stored record notes what the record holds after each fill
// and each save (noteStored); a window that builds a new record (a wizard)
// notes nothing, so that every empty mandatory field of it is refused.

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class tevqMandatoryField {
 public:
  using Fields = std::vector<QPointer<QWidget>>;

  // After the container's fields were filled from the stored record, or the
  // record was stored: remembers which of its line edits and selections are
  // empty.
  static void noteStored(QWidget *container);
  // Whether the field was empty when the record was last noted (false for a
  // field never noted).
  static bool emptyWhenStored(const QWidget *field);
  // A line edit without text, a selection without an entry shown.
  static bool isEmpty(const QWidget *field);
  // Whether the empty field is refused: it is empty, takes input (or, where
  // another widget enters its value, such as a date wizard's button beside
  // a field shown read-only, that widget does), and was not empty in the
  // record noted. A field let through empty joins the collection running.
  static bool refusesEmpty(QWidget *field, const QWidget *input = nullptr);

  // While one lives, the fields let through empty are collected (the
  // window's check before a save); an inner one collects alone.
  class Missing {
   public:
    Missing();
    ~Missing();
    Missing(const Missing &) = delete;
    Missing &operator=(const Missing &) = delete;
    const Fields &fields() const { return fields_; }

   private:
    friend class tevqMandatoryField;
    Fields fields_;
    Missing *outer_;
  };

  // After a save that stored the clerk's changes: an information that
  // begins with saved ("Die Firmenstammdaten wurden gespeichert.") and names
  // those of fields that are still empty; nothing when none is.
  static void tellStillMissing(const std::string &saved, const Fields &fields);
};
