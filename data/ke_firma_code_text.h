#pragma once
// The meanings of the codes a company record stores, for every place that
// shows such a code to a clerk: the company window's selections and the
// change protocol.

#include <string>

// The levy scheme KZ_UML: U1 (sickness) and U2 (maternity), only U2, or
// none; {code, text} rows ending in {null, null}.
extern const char *const ke_firma_kz_uml[][2];

// The text of code in a {code, text} table ending in {null, null}; null when
// the table does not know the code.
const char *ke_firma_code_text(const char *const table[][2], const char *code);

// The working days of a WERKTAGE text (one character a weekday from Monday
// on, a blank for a day without work) as "Mo, Di, Mi, Do, Fr"; "keine" when
// it names none.
std::string ke_firma_werktage_text(const char *werktage);
