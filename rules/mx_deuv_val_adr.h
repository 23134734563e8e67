#pragma once
// Character rules of the statutory reporting for names and address parts:
// family name, first name, title, place, street, address supplement, postcode,
// country code and the contact's telephone number. Each returns 0 (acceptable)
// or 1 with one German message and its class (5 range or format, 6 character
// rules, 7 telephone) in the result record.

#include "mx_deuv_val.h"

struct mx_const;

int mx_deuv_val_no_lead_blank(const char *text, mx_deuv_val_res *res);
int mx_deuv_val_name(const char *name, mx_deuv_val_res *res);
int mx_deuv_val_vname(const char *vname, mx_deuv_val_res *res);
// Null or empty is valid.
int mx_deuv_val_titel(const char *titel, mx_deuv_val_res *res);
// country null, empty, "D", "D ..." or "Deutschland": a domestic address.
int mx_deuv_val_ort(const char *ort, const char *country, mx_deuv_val_res *res);
int mx_deuv_val_str(const char *str, const char *country, mx_deuv_val_res *res);
int mx_deuv_val_adr_zus(const char *adr_zus, mx_deuv_val_res *res);
int mx_deuv_val_plz(const char *plz, const char *country, mx_deuv_val_res *res);
// Postcode by the format of its country; the constants are not consulted.
int mx_deuv_val_plz_lkz(const mx_const *constants, const char *country, const char *plz,
                        mx_deuv_val_res *res);
// Country code of the reporting; null is valid.
int mx_deuv_val_lkz(const char *lkz, mx_deuv_val_res *res);
int mx_deuv_val_tel(const char *tel, mx_deuv_val_res *res);

// 1 when country names a foreign address.
int mx_deuv_val_is_foreign(const char *country);
