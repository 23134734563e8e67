#pragma once
// What the company page's person-group list does with a group: a new group
// (the dialog with a proposed number, the new record added to the current
// company, the company saved) or an existing group (the dialog's result
// written back into that record, the company saved). The company page lies
// below this folder and reaches these functions through the opener the
// program installs.

struct l_xml2_el_psgrp;
struct tev_el_estack;
struct tevq_kesa_user_info;
class QWidget;
class tevqKesaIf;

// 0 after a saved change, 2 when the dialog was cancelled, 1 on failure with
// a line pushed (a failed save takes a new group out of the company again).
int psgrpOpenNew(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_user_info *users,
                 const char *loggedIn, const char *proposedNr, tev_el_estack *estack);
int psgrpOpenEdit(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_user_info *users,
                  const char *loggedIn, l_xml2_el_psgrp *group, tev_el_estack *estack);

// Installs the opener of the company window's person groups: the users come
// from the data directory, the logged-in user from the global data.
void tevqKesaPsgrpOpenInstall();
