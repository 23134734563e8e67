#pragma once
// Defaults of a new A1 application: what the employee record gives (health
// and pension insurance, activity) and what the applications already stored
// in the period give (the employer's legal form and sector, its declarations).

#include <functional>

struct l_xml2_el_a1_antrag;
struct l_xml2_el_personal;
struct tev_el_estack;

// Takes the insurance choices, the pension institution and the activity from
// the employee record; an absent value stays absent.
void a1DefaultsFromEmployee(const l_xml2_el_personal *p, l_xml2_el_a1_antrag *a1);

// Takes the employer data from the applications of the employee master files
// in dir (by name ignoring case), until one gave legal form and sector and
// one of a1's kind gave the declarations. A file that cannot be read is
// handed to unreadable (with its lines on estack) and skipped. Returns the
// number of master files read, or -1 when dir cannot be listed (lines pushed).
int a1DefaultsFromPeriod(const char *dir, int fkn, l_xml2_el_a1_antrag *a1,
                         const std::function<void(const char *path)> &unreadable,
                         tev_el_estack *estack);
