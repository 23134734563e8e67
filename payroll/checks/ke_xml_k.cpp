/*
 * Builds and reworks the check-message list. Checks append messages as they run, with locators,
 * escaped record texts and amounts prepared by the formatting helpers here. The list can then be
 * counted, thinned by a caller's suppression test, or regrouped under its headings. The last two
 * work on the linked nodes in place: the list owns its messages, and a message dropped from it is
 * freed, so pointers to it end there.
 */
#include "ke_xml_k.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mx_const.h"

const tev_xml2_el_desc ke_xml_k_msg_desc[] = {
    TEV_XML2_ROW("TYPE", TEV_XML2_EL_STRING, ke_xml_k_msg, type, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_MANDATORY, "Typ", nullptr),
    TEV_XML2_ROW("ID", TEV_XML2_EL_STRING, ke_xml_k_msg, id, nullptr, nullptr, nullptr, 0, "Id",
                 nullptr),
    TEV_XML2_ROW("LOCATOR", TEV_XML2_EL_STRING, ke_xml_k_msg, locator, nullptr, nullptr, nullptr,
                 0, "Locator", nullptr),
    TEV_XML2_ROW("TEXT", TEV_XML2_EL_STRING, ke_xml_k_msg, text, nullptr, nullptr, nullptr, 0,
                 "Text", nullptr),
    TEV_XML2_ROW("EXP_PNR", TEV_XML2_EL_STRING, ke_xml_k_msg, exp_pnr, nullptr, nullptr, nullptr,
                 0, "Personalnummer", nullptr),
    TEV_XML2_ROW("EXP_KUNDE_QUELLMARK_DORVIN_PNR", TEV_XML2_EL_STRING, ke_xml_k_msg,
                 exp_kunde_quellmark_dorvin_pnr, nullptr, nullptr, nullptr, 0,
                 "Personalnummer Dor-vins", nullptr),
    TEV_XML2_ROW("LINK_ID", TEV_XML2_EL_INT, ke_xml_k_msg, link_id, nullptr, nullptr, nullptr,
                 TEV_XML2_FL_NO_WRITE, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_k_msg", "check message"),
    TEV_XML2_NULL_ROW,
};
TEV_XML2_DEFINE_RECORD(ke_xml_k_msg, ke_xml_k_msg_desc)

const tev_xml2_el_desc ke_xml_k_desc[] = {
    TEV_XML2_ROW("MSG_LIST:MSG", TEV_XML2_EL_LIST, ke_xml_k, msg_list, ke_xml_k_msg_new,
                 ke_xml_k_msg_free, ke_xml_k_msg_desc, 0, "Meldungen", nullptr),
    TEV_XML2_ROW("TEV_XML2_MAIN", TEV_XML2_EL_RECORD, ke_xml_k, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_k", "check-message list"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_k) == 2 * sizeof(void *), "ke_xml_k: one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_k, ke_xml_k_desc)

ke_xml_k *ke_xml_k_new() { return static_cast<ke_xml_k *>(ke_xml_k_new(nullptr, nullptr)); }
// The cast selects the void * overload of the record; with list passed as it is, the function
// would call itself without end.
void ke_xml_k_free(ke_xml_k *list) { ke_xml_k_free(static_cast<void *>(list)); }
ke_xml_k_msg *ke_xml_k_msg_new() {
  return static_cast<ke_xml_k_msg *>(ke_xml_k_msg_new(nullptr, nullptr));
}
void ke_xml_k_msg_free(ke_xml_k_msg *msg) { ke_xml_k_msg_free(static_cast<void *>(msg)); }

namespace {

// vsnprintf that cuts what does not fit (the buffer always ends in a zero).
void format_cut(char *buf, int size, const char *fmt, va_list ap) {
  // A result of size or more only means the text was cut. A negative one is an encoding error,
  // after which the buffer is set to an empty text.
  int n = vsnprintf(buf, size, fmt, ap);
  if (n < 0) buf[0] = 0;
}

}  // namespace

ke_xml_k_msg *ke_xml_k_msg_add(xml2_list **msgs, const char *type, const char *id,
                               const char *locator, const char *fmt, ...) {
  TEV_ASSERT(msgs);
  char text[KE_K_TEXT_SIZE];
  text[0] = 0;
  if (fmt) {
    va_list ap;
    va_start(ap, fmt);
    format_cut(text, sizeof text, fmt, ap);
    va_end(ap);
  }
  ke_xml_k_msg *m = ke_xml_k_msg_new();
  m->type = tev_strdup(type);
  m->id = tev_strdup(id);
  m->locator = tev_strdup(locator);
  m->text = tev_strdup(text);
  tev_xml2_el_list_append(msgs, m);
  return m;
}

char *ke_xml_k_locator(char *buf, const char *path, const char *fmt, ...) {
  TEV_ASSERT(buf);
  // path must not lie in buf, because snprintf reads it while writing there. Path
  // PERSONAL>PERSONAL#12 with IBAN gives PERSONAL>PERSONAL#12>IBAN; a path that fills the buffer
  // is returned cut, without the formatted part.
  int n = snprintf(buf, KE_K_LOCATOR_SIZE, "%s>", path ? path : "");
  if (n < 0 || n >= KE_K_LOCATOR_SIZE) return buf;
  va_list ap;
  va_start(ap, fmt);
  format_cut(buf + n, KE_K_LOCATOR_SIZE - n, fmt, ap);
  va_end(ap);
  return buf;
}

const char *ke_xml_k_amount(double value) {
  thread_local std::string ring[8];
  thread_local unsigned next = 0;
  std::string &out = ring[next++ % 8];
  char plain[64];
  snprintf(plain, sizeof plain, "%.2f", value);
  const char *digits = plain[0] == '-' ? plain + 1 : plain;
  const char *dot = strchr(digits, '.');
  const size_t whole = dot ? static_cast<size_t>(dot - digits) : strlen(digits);
  out = plain[0] == '-' ? "-" : "";
  for (size_t i = 0; i < whole; ++i) {
    // A point goes in where the number of digits left is a multiple of three: 1234 has three left
    // at i = 1 and becomes 1.234. The i > 0 test keeps 556 from becoming .556.
    if (i > 0 && (whole - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  if (dot) out += std::string(",") + (dot + 1);
  return out.c_str();
}

const char *ke_xml_k_esc(const char *text) {
  thread_local std::string ring[8];
  thread_local unsigned next = 0;
  std::string &out = ring[next++ % 8];
  out.clear();
  // One pass over the bytes, so the & of an added reference is not escaped again. The five
  // characters are ASCII, so multi-byte UTF-8 characters pass unchanged.
  for (const char *p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '@': out += "&#64;"; break;
      default: out += *p;
    }
  }
  return out.c_str();
}

namespace {

int val_list_has(xml2_list *list, int id) {
  for (xml2_list *n = list; n; n = n->next) {
    const auto *v = static_cast<const mx_val *>(n->v);
    if (v && v->id == id) return 1;
  }
  return 0;
}

}  // namespace

int ke_xml_k_is_ignorable(const mx_const *constants, int id) {
  return constants ? val_list_has(constants->ke_k_ign_list, id) : 0;
}

int ke_xml_k_is_pre_allowed(const mx_const *constants, int id) {
  return constants ? val_list_has(constants->ke_k_pre_allowed_list, id) : 0;
}

void ke_xml_k_cnt(const ke_xml_k *list, const mx_const *constants, int *hints, int *errors,
                  int *pre_allowed) {
  TEV_ASSERT(list);
  int w = 0, f = 0, p = 0;
  for (xml2_list *n = list->msg_list; n; n = n->next) {
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    TEV_ASSERT(m && m->type);
    if (strcmp(m->type, KE_K_TYPE_HINT) == 0) {
      w++;
    } else if (strcmp(m->type, KE_K_TYPE_ERROR) == 0 || strcmp(m->type, KE_K_TYPE_STOP) == 0) {
      f++;
      // A pre-allowed error stays in the error count as well: two errors of which one is listed
      // give errors 2 and pre_allowed 1.
      if (m->id && ke_xml_k_is_pre_allowed(constants, atoi(m->id))) p++;
    } else if (strcmp(m->type, KE_K_TYPE_HEADING) != 0) {
      fprintf(stderr, "unknown type: '%s'\n", m->type);
      TEV_ASSERT(!"unknown message type");
    }
  }
  if (hints) *hints = w;
  if (errors) *errors = f;
  if (pre_allowed) *pre_allowed = p;
}

int ke_xml_k_locator_pnr(const char *locator) {
  static const char kPrefix[] = "PERSONAL>PERSONAL#";
  if (!locator || strncmp(locator, kPrefix, sizeof kPrefix - 1) != 0) return -1;
  const char *p = locator + sizeof kPrefix - 1;
  // At least one digit must follow the #; reading stops at the first other character, so
  // PERSONAL>PERSONAL#00123>IBAN gives 123.
  if (*p < '0' || *p > '9') return -1;
  long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > 999999999) return -1;
  }
  return static_cast<int>(v);
}

int ke_xml_k_remove_suppressed(ke_xml_k *list, ke_xml_k_suppressed_fn is_suppressed, void *ctx) {
  TEV_ASSERT(list && is_suppressed);
  int dropped = 0;
  // link is the address of the pointer that leads to the current node, the list head at first, so
  // a node is cut out the same way at the front and in the middle. After a cut it stays, since it
  // already leads to the next node.
  xml2_list **link = &list->msg_list;
  while (*link) {
    xml2_list *n = *link;
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    if (m && m->locator && *m->locator && m->id &&
        is_suppressed(atoi(m->id), ke_xml_k_locator_pnr(m->locator), ctx)) {
      *link = n->next;
      n->next = nullptr;
      tev_xml2_el_list_el_free(n, ke_xml_k_msg_free);
      dropped++;
    } else {
      link = &n->next;
    }
  }
  return dropped;
}

const ke_xml_k_msg *ke_xml_k_heading(const ke_xml_k *list, const char *locator) {
  TEV_ASSERT(list);
  if (!locator) return nullptr;
  const ke_xml_k_msg *best = nullptr;
  size_t best_len = 0;
  for (xml2_list *n = list->msg_list; n; n = n->next) {
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    if (!m || !m->type || strcmp(m->type, KE_K_TYPE_HEADING) != 0 || !m->locator) continue;
    size_t len = strlen(m->locator);
    // Only a longer match replaces the best one, so the first of equal locators wins. The !best
    // test lets a heading with an empty locator, length 0, match too.
    if (strncmp(locator, m->locator, len) == 0 && (!best || len > best_len)) {
      best = m;
      best_len = len;
    }
  }
  return best;
}

// Works in passes: number the headings, sort the messages into groups, relink the nodes, free the
// duplicates. For example the messages x (A>1), y (B>1), z (A>2) and then the headings A, B, C
// become x, z, A, y, B, C.
int ke_xml_k_tidy(ke_xml_k *list) {
  TEV_ASSERT(list);
  auto text = [](const char *t) { return std::string(t ? t : ""); };
  auto isHeading = [](const ke_xml_k_msg *m) {
    return m && m->type && strcmp(m->type, KE_K_TYPE_HEADING) == 0;
  };
  // The headings by locator (the first of a locator is the one a look-up finds
  // among equals of the same length).
  std::unordered_map<std::string, int> headingOf;  // locator -> group number
  // Serves headings and messages alike; a heading key begins with d and a message key with its
  // group number, so the two cannot meet.
  std::unordered_set<std::string> seen;
  std::vector<xml2_list *> headings, dropped;
  for (xml2_list *n = list->msg_list; n; n = n->next) {
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    if (!isHeading(m)) continue;
    const std::string key = text(m->locator) + '\n' + text(m->text);
    if (!seen.insert("d\n" + key).second) {
      dropped.push_back(n);
      continue;
    }
    headings.push_back(n);
    // emplace leaves an existing locator alone, so the groups are numbered 1, 2, 3 without gaps. A
    // second heading with the same locator and another text stays in headings but gets no group of
    // its own.
    if (m->locator) headingOf.emplace(m->locator, static_cast<int>(headingOf.size()) + 1);
  }
  // The messages by the group of their heading: the longest heading locator
  // that begins the message's locator (group 0: none).
  std::vector<std::vector<xml2_list *>> groups(headingOf.size() + 1);
  std::vector<int> order;  // groups in the order of their first message
  std::vector<bool> listed(groups.size(), false);
  for (xml2_list *n = list->msg_list; n; n = n->next) {
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    if (isHeading(m)) continue;
    // The locator is shortened from its end until a heading fits, so with headings A and A>B the
    // message A>B>C joins A>B.
    int group = 0;
    if (m && m->locator)
      for (size_t len = strlen(m->locator); len > 0 && group == 0; --len) {
        auto it = headingOf.find(std::string(m->locator, len));
        if (it != headingOf.end()) group = it->second;
      }
    // Two rows of one heading with the same kind, code and text read as one.
    if (m && !seen.insert(std::to_string(group) + '\n' + text(m->type) + '\n' + text(m->id) +
                          '\n' + text(m->text))
                  .second) {
      // The locator is not part of the key, so equal rows for two elements under one heading leave
      // only the first; under two headings both stay.
      dropped.push_back(n);
      continue;
    }
    if (!listed[group]) {
      listed[group] = true;
      order.push_back(group);
    }
    groups[group].push_back(n);
  }
  // Each group's messages, then its heading, as the run writes them; the
  // headings without messages of their own last.
  std::vector<xml2_list *> headingNode(groups.size(), nullptr);
  for (xml2_list *n : headings) {
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    if (!m->locator) continue;
    auto it = headingOf.find(m->locator);
    if (it != headingOf.end() && !headingNode[it->second]) headingNode[it->second] = n;
  }
  // The old next pointers can be overwritten now, since every kept node is in groups or headings.
  xml2_list **tail = &list->msg_list;
  auto link = [&tail](xml2_list *n) {
    *tail = n;
    tail = &n->next;
  };
  for (int g : order) {
    for (xml2_list *n : groups[g]) link(n);
    if (headingNode[g]) link(headingNode[g]);
  }
  // Links what the loop above left out: headings without a locator, without messages, or second to
  // another heading with the same locator. Each node must be linked exactly once, or entries would
  // be lost or the chain would loop.
  for (xml2_list *n : headings) {
    const auto *m = static_cast<const ke_xml_k_msg *>(n->v);
    auto it = m->locator ? headingOf.find(m->locator) : headingOf.end();
    const int g = it != headingOf.end() ? it->second : 0;
    if (g == 0 || !listed[g] || headingNode[g] != n) link(n);
  }
  *tail = nullptr;
  for (xml2_list *n : dropped) {
    n->next = nullptr;
    tev_xml2_el_list_el_free(n, ke_xml_k_msg_free);
  }
  return static_cast<int>(dropped.size());
}
