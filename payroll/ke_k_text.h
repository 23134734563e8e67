#pragma once
// Texts of the control-check view: the status line, the rich-text list of the
// messages with their code links and record links, the conversion of a link
// back to its locator, and the employee part of a locator. Texts are
// ISO-8859-1; the message texts come escaped from the checks.

#include <string>

struct ke_xml_k;
struct ke_xml_k_msg;
struct mx_const;

// Copy of text (null: empty) with every from replaced by to. Links of any
// length are handled.
std::string locator_map_char(const char *text, char from, char to);

// True when locator starts with "PERSONAL>PERSONAL#": *pnr is the number that
// follows (up to the next ">"), *kind 1 for a following step "NE#", 2 for
// "NA#", else 0, *mo the number after that "#" (0 when none).
bool locatorExtractPnrInfo(const char *locator, int *pnr, int *kind, int *mo);

// "keine Fehler oder Hinweise gefunden", "2 Hinweise, 1 Fehler gefunden", ...
std::string keKStatusText(int hints, int errors, int preAllowed);

// The code link of a message; gives it the next link number (*counter).
std::string keKMsgCodeLink(ke_xml_k_msg *msg, int *counter);
// TEXT with its "@" markers turned into a link to LOCATOR; inside every href
// ':' becomes '(' (turned back with locator_map_char).
std::string keKMsgRichText(const ke_xml_k_msg *msg);

// The rich text of the list (headings, kind, code link, text); with embedded
// the introduction of the run dialog first. musterOnly: the company may only
// be run provisionally (the sample company without its module).
std::string keKFmtText(ke_xml_k *list, const mx_const *constants, bool embedded, bool musterOnly,
                       int *counter);
