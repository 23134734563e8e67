#pragma once
// The write-back and the check-result navigation shared by the employee pages
// whose fields are all bound through one binder over PERSONAL.

class QWidget;
class tevqKesaPersAbsentFields;
class tevqKesaXml;
struct pers_userdata;
struct tevqKesaKNav;

// Writes the fields through binder into pu's record, then takes the elements
// of fields left alone out again (absent may be null). false when fail was
// already set or the binder fails (then fail is set and a line is on the
// error stack).
bool tevqKesaPersWriteFields(tevqKesaXml *binder, const tevqKesaPersAbsentFields *absent,
                             pers_userdata *pu, bool &fail);

// Takes the next step of a check result's path when its tag names a field of
// binder: the field gets the focus and page becomes the path's taker; an
// unknown tag goes back onto the path for the next page.
void tevqKesaPersNavigateField(const tevqKesaXml *binder, QWidget *page, tevqKesaKNav *nav);
