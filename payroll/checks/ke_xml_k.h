#pragma once
// The check-message list: every plausibility check of the company and of the
// employees appends its findings here; the control check shows, counts,
// filters and exports the list.
//
// Common form of a check function: (msgs, flags, record, reference data...,
// path, estack) -> 0 when the check ran whatever it found, non-zero only when
// a helper it needs failed (after pushing a line naming the helper). After a
// message of type "A" a check returns 0 at once.

#include <cstdint>

#include "ke_xml_common.h"

struct mx_const;

// One message; every text field is a heap copy owned by the message.
struct ke_xml_k_msg {
  char *type;     // TYPE: "F", "A", "W" or "d"
  char *id;       // ID: message code as decimal text; absent on "d" entries
  char *locator;  // LOCATOR: path of the record element the message is about
  char *text;     // TEXT: text with "@" link markers and explicit anchors
  char *exp_pnr;  // EXP_PNR: personnel number, filled on export
  char *exp_kunde_quellmark_dorvin_pnr;  // EXP_KUNDE_QUELLMARK_DORVIN_PNR: filled on export
  int32_t link_id;  // LINK_ID: running number of the code link in the view; never written
};
extern const tev_xml2_el_desc ke_xml_k_msg_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_k_msg);

// The list document.
struct ke_xml_k {
  xml2_list *msg_list;               // MSG_LIST:MSG (ke_xml_k_msg)
  tev_xml2_cel_main *tev_xml2_main;  // TEV_XML2_MAIN
};
extern const tev_xml2_el_desc ke_xml_k_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_k);

// Message types.
#define KE_K_TYPE_ERROR "F"
#define KE_K_TYPE_STOP "A"
#define KE_K_TYPE_HINT "W"
#define KE_K_TYPE_HEADING "d"

// Bits of the flag word handed to every check.
enum : unsigned {
  KE_K_FL_DIS_ELSTER = 0x1,        // feature module "dis_elster": tax-office findings are hints
  KE_K_FL_MX = 0x2,                // the yearly payroll constants are given
  KE_K_FL_EXIT_HINT = 0x4,         // message 113 becomes a hint
  KE_K_FL_ADR_NO_NAME = 0x400,     // address check: no name demanded
  KE_K_FL_ADR_HINTS = 0x800,       // address check: findings are hints
  KE_K_FL_TRACE = 0x2000,          // validators trace their steps
  KE_K_FL_UMS_PLAIN = 0x4000,      // one-off amounts without hours and surcharge
  KE_K_FL_NO_EPP = 0x8000,         // energy-price lump sum check off
  KE_K_FL_RUN_MODE = 0x20000,      // started in a run mode from the command line
  KE_K_FL_KE8_BANK = 0x40000,      // payment check of the current kind
  KE_K_FL_DIS_INSOLVENZ = 0x80000, // feature module "dis_insolvenz"
  KE_K_FL_CURRENT = 0x100000,      // always set by the control check
  KE_K_FL_SEPA = 0x400000,         // the company works with IBAN and BIC
};

// Sizes of the text buffers of the checks.
constexpr int KE_K_TEXT_SIZE = 2048;
constexpr int KE_K_LOCATOR_SIZE = 1024;

ke_xml_k *ke_xml_k_new();
void ke_xml_k_free(ke_xml_k *list);
ke_xml_k_msg *ke_xml_k_msg_new();
void ke_xml_k_msg_free(ke_xml_k_msg *msg);

// Appends one message to the list msgs (the address of the MSG_LIST head).
// type, id and locator are copied (id and locator may be null); the text is
// fmt formatted with the remaining arguments (null fmt: empty text). A text
// longer than the buffer is cut. Returns the new message.
ke_xml_k_msg *ke_xml_k_msg_add(xml2_list **msgs, const char *type, const char *id,
                               const char *locator, const char *fmt, ...)
    __attribute__((format(printf, 5, 6)));

// Writes path, ">" and fmt formatted into buf (KE_K_LOCATOR_SIZE bytes) and
// returns buf. A locator longer than the buffer is cut.
char *ke_xml_k_locator(char *buf, const char *path, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));

// A record text made safe for the rich-text view of the messages: "&", "<",
// ">", the double quote and the link marker "@" become character references;
// null gives "". Valid for the next seven calls in the same thread, so that
// several values can go into one message.
const char *ke_xml_k_esc(const char *text);

// An amount as the clerk reads it in a message: German, with a decimal comma
// and points between thousands ("556,00", "-1.234,50"). Valid for the next
// seven calls in the same thread, as ke_xml_k_esc.
const char *ke_xml_k_amount(double value);

// Counts: "W" as hint, "F" and "A" as error, an error whose code is in the
// pre-allowed list of the constants (may be null) also as pre-allowed; "d"
// is not counted. Any other type is a broken invariant. Out-pointers may be
// null.
void ke_xml_k_cnt(const ke_xml_k *list, const mx_const *constants, int *hints, int *errors,
                  int *pre_allowed);

// 1 when the constants (may be null) list the code as a hint the user may
// suppress (KE_K_IGN_LIST), or as an error that still allows a provisional
// run (KE_K_PRE_ALLOWED_LIST).
int ke_xml_k_is_ignorable(const mx_const *constants, int id);
int ke_xml_k_is_pre_allowed(const mx_const *constants, int id);

// The personnel number of an employee locator ("PERSONAL>PERSONAL#123..."),
// -1 for any other locator.
int ke_xml_k_locator_pnr(const char *locator);

// Suppressed notices: drops every message with a non-empty LOCATOR and an ID
// whose numeric code is_suppressed (code, personnel number of the locator or
// -1, ctx) says is suppressed; the kept messages keep their order. Returns
// the number of dropped messages.
using ke_xml_k_suppressed_fn = int (*)(int id, int pnr, void *ctx);
int ke_xml_k_remove_suppressed(ke_xml_k *list, ke_xml_k_suppressed_fn is_suppressed, void *ctx);

// Each message once and the messages of one heading together, as the list is
// shown: a message equal to an earlier one of its heading (type, code and
// text: the same row to the reader) and
// a heading equal to an earlier one (locator and text) go; the messages keep
// their order within their heading, the headings' groups come in the order of
// their first message (messages without a heading first), each followed by
// its heading, and the headings without messages come last. Returns the
// number of dropped entries.
int ke_xml_k_tidy(ke_xml_k *list);

// The heading of a locator: the "d" entry with the longest LOCATOR that is a
// prefix of it, or null.
const ke_xml_k_msg *ke_xml_k_heading(const ke_xml_k *list, const char *locator);
