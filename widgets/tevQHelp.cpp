/*
 * Fills a linked list of items from a help file and scans it for each lookup. load() lets the XML
 * parser build a temporary document, then takes over its item list, which is freed on the next
 * load or on destruction.
 */
#include "tevQHelp.h"

#include <cstring>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_xml2_parse.h"
#include "tevq_err.h"
#include "tevq_help_doc.h"

namespace {
// Without an application object, parse errors go to the stack from wd_err_anchor().
tev_el_estack *ui_stack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}
}  // namespace

tevQHelp::tevQHelp(const char *file) {
  if (!file) {
    loaded_ = true;
    return;
  }
  if (load(file)) tevq_err("%s: load() fails", TEV_LOC);
}

tevQHelp::~tevQHelp() { freeItems(); }

void tevQHelp::freeItems() {
  tev_xml2_el_list_free(items_, tevq_help_item_free);
  items_ = nullptr;
}

int tevQHelp::load(const char *file) {
  freeItems();
  loaded_ = false;
  auto *doc = static_cast<tevq_help_doc *>(tevq_help_doc_new(nullptr, nullptr));
  if (!file || tev_xml2_parse(file, doc, tevq_help_doc_desc, 0, 0, ui_stack())) {
    tevq_err("%s: tev_xml2_parse() fails", TEV_LOC);
    tevq_help_doc_free(doc);
    return 1;
  }
  items_ = doc->item_list;
  // Detached before the document is freed, so that the list has a single owner.
  doc->item_list = nullptr;
  tevq_help_doc_free(doc);
  loaded_ = true;
  return 0;
}

const char *tevQHelp::lookup(const char *id) const {
  if (!id) return nullptr;
  // Each step follows one reference; more steps than items means a cycle.
  int steps = tev_xml2_el_list_count(items_);
  const char *key = id;
  // With two items naming each other, passes 0 to 2 each find a reference, then the loop ends.
  for (int step = 0; step <= steps; ++step) {
    const tevq_help_item *found = nullptr;
    for (const xml2_list *n = items_; n; n = n->next) {
      const auto *it = static_cast<const tevq_help_item *>(n->v);
      TEVQ_ASSERT(it);
      if (it->id && strcmp(it->id, key) == 0) {
        found = it;
        break;
      }
    }
    if (!found) return nullptr;
    if (!found->href) return found->text;
    key = found->href;
  }
  return nullptr;
}
