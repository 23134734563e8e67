#pragma once
// Wage-input-list code of an employee's fixed wage type: where the preview of
// the wage-input list places it ("8" fixed amounts, "1" variable amounts,
// "2" hours with the hourly rate, "3" overtime and surcharges, "9" not
// listed).

struct l_xml2_el_personal_la2;

// 1 when the fixed wage type is valid in (year, month), else 0. Without
// VALID_FROM and VALID_TO it is always valid; year must be above 1900.
int ke_xml_lv_pos_valid(const l_xml2_el_personal_la2 *la, int year, int month);
// The code as a static one-character text: "1", "2", "3", "8" or "9".
const char *ke_xml_lv_pos_kz(const l_xml2_el_personal_la2 *la, int year, int month);
