#pragma once
// The meanings of the codes an employee record stores, for every place that
// shows such a code to a clerk: the employee window's selections and the
// change protocol. {code, text} tables end in {null, null}; their order is
// that of the selections.

#include "ke_firma_code_text.h"

// The tax class STKL: 1 to 6, then the flat-rate taxes 0, 7 and 8.
extern const char *const ke_personal_stkl[][2];
// The ELSTAM mark KZ_ELSTAM: no, yes, yes with a substitute certificate.
extern const char *const ke_personal_kz_elstam[][2];
// The reporting status DEUV_STATUS_KZ: none, a relative of the employer, a
// managing partner.
extern const char *const ke_personal_deuv_status_kz[][2];
// The transition zone KZ_GZ: no, yes, yes except the pension insurance, yes
// as an existing case (the last two are offered one at a time, by module).
extern const char *const ke_personal_kz_gz[][2];

// The text of code in such a table; null when the table does not know it.
inline const char *ke_personal_code_text(const char *const table[][2], const char *code) {
  return ke_firma_code_text(table, code);
}

// One key of a contribution group (KV, RV, AV, PV). The record stores the
// text; the selection shows key and text.
struct ke_personal_sv_key {
  int key;
  const char *text;
  int beforeYear;      // offered only before this year (0: always)
  const char *module;  // offered only with this feature module (null: always)
};

// The keys of each group, ended by an entry without text.
extern const ke_personal_sv_key ke_personal_sv_kv[];
extern const ke_personal_sv_key ke_personal_sv_rv_before_2005[];
extern const ke_personal_sv_key ke_personal_sv_rv[];
extern const ke_personal_sv_key ke_personal_sv_av[];
extern const ke_personal_sv_key ke_personal_sv_pv[];

// The key of a stored contribution text in a table; -1 when it holds none.
int ke_personal_sv_key_of(const ke_personal_sv_key *table, const char *text);
