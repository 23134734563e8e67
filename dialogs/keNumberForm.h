#pragma once
// The form checks of the fields of statutory numbers: a field whose number
// does not have its form is marked when it is left (tevQLineEdit's form
// check), with the fault and the form the number takes in its tool tip.

#include <functional>
#include <string>

class tevQLineEdit;

// The social-insurance number (12 characters: area, birth date, initial,
// serial number, check digit).
void keSvnrForm(tevQLineEdit *field);
// The tax identification number: 11 digits, taken in its printed form in
// groups ("46 970 121 850") and kept without the blanks.
void keStidnrForm(tevQLineEdit *field);
// A company number of the employment agency (Betriebsnummer): 8 digits.
void keBtnrForm(tevQLineEdit *field);
// The tax number of the office whose four-digit number bufa gives (read
// when the field is judged; the field is not judged without one).
void keStnrForm(tevQLineEdit *field, std::function<std::string()> bufa);
