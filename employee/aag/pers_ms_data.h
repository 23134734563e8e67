#pragma once
// The answer record of the maternity-benefit-supplement wizard: what the
// question pages were answered with, the walk through the pages and, in a
// correction, the stored figures. Texts are what the user typed (dates
// normalised to "dd.mm.yyyy"); a text never set is null.

struct pers_ms_data {
  int page;      // page number shown, -1 before the first
  int step;      // current step of the caption
  int steps;     // steps of the current path
  int kz_mehrl;  // multiple birth: 1 yes, 2 no
  int kz_ez;     // parental leave
  int kz_tzb;    // permitted part-time work during the parental leave
  int kz_tsp;    // birth later than planned
  int kz_tfr;    // birth earlier than planned
  int kz_fgeb;   // premature birth
  int mode;      // 1 new case, 2 correction after the birth
  char *term;    // expected date of birth
  char *fgeb;    // date of a premature birth (new case)
  char *endez;   // last day of the parental leave
  char *br1, *br2, *br3;  // gross pay of the last three months
  char *ne1, *ne2, *ne3;  // net pay of the same months
  char *a1, *a2, *a3;     // days without pay of the same months
  char *korr_term;        // actual date of birth (correction)
  char *t_satz;           // daily supplement "%.2f"
  char *brutto;           // average monthly gross "%.2f"
  char *netto;            // average monthly net "%.2f"
};

pers_ms_data *pers_ms_data_new();
// Frees the texts and the record (null is allowed).
void pers_ms_data_free(pers_ms_data *d);
// Replaces a text field by a copy of text (null clears it).
void pers_ms_data_set(char **field, const char *text);
