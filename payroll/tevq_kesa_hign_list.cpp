/*
 * Gathers the hign ids of one period directory into a record with three chains: the company's ids,
 * the employees with their own ids, and the ids of the configuration's cinfo entries.
 * tevq_kesa_hign_list_load() determines the open company's environment, and the directory loader
 * parses each company and personnel file and passes the result to the add functions. New nodes go
 * to the front, so chains stand in reverse reading order until a sort function is called. A record
 * owns its chains, and tevq_kesa_hign_list_free() releases them along with the record. The has
 * functions search linearly and need no sorting.
 */
#include "tevq_kesa_hign_list.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "firma_files.h"
#include "ke_run_env.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_files.h"
#include "personal_fmt_name.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaIf.h"
#include "tevqKesaSpool.h"

namespace {

// Copies a chain into an array, sorts it with qsort and relinks it.
template <class T>
void sortChain(T **list, int (*cmp)(const void *, const void *)) {
  // Only the pointers are sorted; the nodes stay where they are, so pointers held elsewhere remain
  // valid. qsort is not stable, so nodes that compare equal may change their relative order.
  std::vector<T *> v;
  for (T *p = *list; p; p = p->next) v.push_back(p);
  // Also covers the empty chain, for which back() and front() below would be undefined.
  if (v.size() < 2) return;
  std::qsort(v.data(), v.size(), sizeof(T *), cmp);
  for (size_t i = 0; i + 1 < v.size(); ++i) v[i]->next = v[i + 1];
  // The new last node may still point to its old successor. For 1, 3, 2 sorted to 1, 2, 3, node 3
  // would keep pointing to 2 and the chain would never end.
  v.back()->next = nullptr;
  *list = v.front();
}

using Id = tevq_kesa_hign_list_id;
using Pnr = tevq_kesa_hign_list_pnr;

// qsort passes the address of an array element, and the elements are themselves pointers, hence
// the double indirection.
int idAsc(const void *a, const void *b) {
  const int x = (*static_cast<Id *const *>(a))->id, y = (*static_cast<Id *const *>(b))->id;
  // Gives -1, 0 or 1 without subtracting the ids, which could overflow: 3 against 7 yields 0 - 1 =
  // -1.
  return (x > y) - (x < y);
}
int idDesc(const void *a, const void *b) { return idAsc(b, a); }
int pnrAsc(const void *a, const void *b) {
  const int x = (*static_cast<Pnr *const *>(a))->pnr, y = (*static_cast<Pnr *const *>(b))->pnr;
  return (x > y) - (x < y);
}
int pnrDesc(const void *a, const void *b) { return pnrAsc(b, a); }
int nameAsc(const void *a, const void *b) {
  // An entry without a name is compared as an empty one, so tev_str_coll() does not receive null.
  const char *x = (*static_cast<Pnr *const *>(a))->name, *y = (*static_cast<Pnr *const *>(b))->name;
  return tev_str_coll(x ? x : "", y ? y : "");
}
int nameDesc(const void *a, const void *b) { return nameAsc(b, a); }

// Sorts the employees by cmp and then the ids inside each entry, whose direction is chosen
// separately by idsAsc.
void sortPnrList(Pnr **list, int (*cmp)(const void *, const void *), bool idsAsc) {
  sortChain(list, cmp);
  for (Pnr *p = *list; p; p = p->next)
    idsAsc ? tevq_kesa_hign_list_id_sort_asc(&p->id_list) : tevq_kesa_hign_list_id_sort_desc(&p->id_list);
}

void sortLists(tevq_kesa_hign_list **lists, int (*cmp)(const void *, const void *), bool desc) {
  // The chain itself keeps its order (all lists compare equal).
  for (tevq_kesa_hign_list *l = *lists; l; l = l->next) {
    // The ids inside the entries follow the direction of the employees: a descending sort by name
    // also puts each employee's ids in descending order.
    sortPnrList(&l->pnr_list, cmp, !desc);
    desc ? tevq_kesa_hign_list_id_sort_desc(&l->id_list) : tevq_kesa_hign_list_id_sort_asc(&l->id_list);
    // ke_list is put in ascending order even when desc is set.
    tevq_kesa_hign_list_id_sort_asc(&l->ke_list);
  }
}

// Adds at the front without looking for duplicates: pushing 5 and then 8 gives 8, 5, and a
// repeated id appears twice.
void pushId(Id **list, int id) {
  Id *n = tevq_kesa_hign_list_id_new();
  n->id = id;
  n->next = *list;
  *list = n;
}

void pad(FILE *f, int indent) { std::fprintf(f, "%*s", indent, ""); }

}  // namespace

// --- records --------------------------------------------------------------------------

tevq_kesa_hign_list *tevq_kesa_hign_list_new() {
  // The other functions depend on zeroed memory here, since they take a null pointer as the end of
  // a chain.
  return static_cast<tevq_kesa_hign_list *>(tev_calloc(1, sizeof(tevq_kesa_hign_list)));
}

// Empties one record but keeps the record and its next link. The pointers are cleared so that the
// record can be filled or freed again.
void tevq_kesa_hign_list_free_fields(tevq_kesa_hign_list *p) {
  if (!p) return;
  tevq_kesa_hign_list_id_list_free(p->id_list);
  tevq_kesa_hign_list_pnr_list_free(p->pnr_list);
  tevq_kesa_hign_list_id_list_free(p->ke_list);
  p->id_list = nullptr;
  p->pnr_list = nullptr;
  p->ke_list = nullptr;
}

// Cuts the link without freeing the records behind it; a caller with a longer chain must hold on
// to the rest beforehand.
void tevq_kesa_hign_list_reset(tevq_kesa_hign_list *p) {
  tevq_kesa_hign_list_free_fields(p);
  if (p) p->next = nullptr;
}

// Frees the whole chain from p onward, not just one record. next is read before its record is
// released.
void tevq_kesa_hign_list_free(tevq_kesa_hign_list *p) {
  while (p) {
    tevq_kesa_hign_list *next = p->next;
    tevq_kesa_hign_list_free_fields(p);
    tev_free(p);
    p = next;
  }
}

int tevq_kesa_hign_list_list_count(const tevq_kesa_hign_list *p) {
  int n = 0;
  for (; p; p = p->next) ++n;
  return n;
}

// The flag is the direction for the id chains and has to match the comparator; sortLists() does
// not derive one from the other.
void tevq_kesa_hign_list_sort_name_desc(tevq_kesa_hign_list **p) { sortLists(p, nameDesc, true); }
void tevq_kesa_hign_list_sort_pnr_asc(tevq_kesa_hign_list **p) { sortLists(p, pnrAsc, false); }
void tevq_kesa_hign_list_sort_pnr_desc(tevq_kesa_hign_list **p) { sortLists(p, pnrDesc, true); }
void tevq_kesa_hign_list_sort_name_asc(tevq_kesa_hign_list **p) { sortLists(p, nameAsc, false); }

// Prints this one record only and does not follow next. For null just the heading line appears.
void tevq_kesa_hign_list_dump(const tevq_kesa_hign_list *p, FILE *f, int indent) {
  pad(f, indent);
  std::fprintf(f, "tevq_kesa_hign_list\n");
  if (!p) return;
  tevq_kesa_hign_list_id_list_dump(p->id_list, f, indent + 2);
  tevq_kesa_hign_list_pnr_list_dump(p->pnr_list, f, indent + 2);
  tevq_kesa_hign_list_id_list_dump(p->ke_list, f, indent + 2);
}

Id *tevq_kesa_hign_list_id_new() { return static_cast<Id *>(tev_calloc(1, sizeof(Id))); }
// Releases a single node; the rest of its chain must be reachable some other way, or
// tevq_kesa_hign_list_id_list_free() is the one to use.
void tevq_kesa_hign_list_id_free(Id *p) { tev_free(p); }
// Leaves next alone, so a node can be reset while it is part of a chain.
void tevq_kesa_hign_list_id_reset(Id *p) {
  if (p) p->id = 0;
}
void tevq_kesa_hign_list_id_list_free(Id *p) {
  while (p) {
    Id *next = p->next;
    tev_free(p);
    p = next;
  }
}
int tevq_kesa_hign_list_id_list_count(const Id *p) {
  int n = 0;
  for (; p; p = p->next) ++n;
  return n;
}
// Returns the first match, or null for an empty chain or an unknown id. The node still belongs to
// the list.
Id *tevq_kesa_hign_list_id_find(Id *list, int id) {
  for (; list; list = list->next)
    if (list->id == id) return list;
  return nullptr;
}
void tevq_kesa_hign_list_id_sort_asc(Id **list) { sortChain(list, idAsc); }
void tevq_kesa_hign_list_id_sort_desc(Id **list) { sortChain(list, idDesc); }
void tevq_kesa_hign_list_id_dump(const Id *p, FILE *f, int indent) {
  pad(f, indent);
  std::fprintf(f, "id %d\n", p ? p->id : 0);
}
void tevq_kesa_hign_list_id_list_dump(const Id *p, FILE *f, int indent) {
  for (; p; p = p->next) tevq_kesa_hign_list_id_dump(p, f, indent);
}

Pnr *tevq_kesa_hign_list_pnr_new() { return static_cast<Pnr *>(tev_calloc(1, sizeof(Pnr))); }
// The entry owns its name copy and its id chain. pnr and next stay as they are.
void tevq_kesa_hign_list_pnr_free_fields(Pnr *p) {
  if (!p) return;
  tev_free(p->name);
  tevq_kesa_hign_list_id_list_free(p->id_list);
  p->name = nullptr;
  p->id_list = nullptr;
}
void tevq_kesa_hign_list_pnr_reset(Pnr *p) {
  tevq_kesa_hign_list_pnr_free_fields(p);
  if (p) p->pnr = 0;
}
// Does not follow next, so an entry has to be unlinked from its chain before it is freed alone.
void tevq_kesa_hign_list_pnr_free(Pnr *p) {
  tevq_kesa_hign_list_pnr_free_fields(p);
  tev_free(p);
}
void tevq_kesa_hign_list_pnr_list_free(Pnr *p) {
  while (p) {
    Pnr *next = p->next;
    tevq_kesa_hign_list_pnr_free(p);
    p = next;
  }
}
int tevq_kesa_hign_list_pnr_list_count(const Pnr *p) {
  int n = 0;
  for (; p; p = p->next) ++n;
  return n;
}
Pnr *tevq_kesa_hign_list_pnr_find(Pnr *list, int pnr) {
  for (; list; list = list->next)
    if (list->pnr == pnr) return list;
  return nullptr;
}
void tevq_kesa_hign_list_pnr_sort_pnr_asc(Pnr **list) { sortPnrList(list, pnrAsc, true); }
void tevq_kesa_hign_list_pnr_sort_pnr_desc(Pnr **list) { sortPnrList(list, pnrDesc, false); }
void tevq_kesa_hign_list_pnr_sort_name_asc(Pnr **list) { sortPnrList(list, nameAsc, true); }
void tevq_kesa_hign_list_pnr_sort_name_desc(Pnr **list) { sortPnrList(list, nameDesc, false); }
void tevq_kesa_hign_list_pnr_dump(const Pnr *p, FILE *f, int indent) {
  pad(f, indent);
  if (!p) {
    std::fprintf(f, "pnr (null)\n");
    return;
  }
  std::fprintf(f, "pnr %d %s\n", p->pnr, p->name ? p->name : "");
  tevq_kesa_hign_list_id_list_dump(p->id_list, f, indent + 2);
}
void tevq_kesa_hign_list_pnr_list_dump(const Pnr *p, FILE *f, int indent) {
  for (; p; p = p->next) tevq_kesa_hign_list_pnr_dump(p, f, indent);
}

// --- reading ----------------------------------------------------------------------------

void tevq_kesa_hign_list_add_firma(tevq_kesa_hign_list *list, const l_xml2_el_firma *pf) {
  TEV_ASSERT(list && pf);
  for (const xml2_list *lp = pf->hign_list; lp; lp = lp->next) {
    auto *h = static_cast<const l_xml2_el_hign *>(lp->v);
    TEV_ASSERT(h);
    // atoi gives 0 for an id that does not start with a number, and that 0 is stored like any
    // other id.
    pushId(&list->id_list, std::atoi(h->id ? h->id : ""));
  }
}

void tevq_kesa_hign_list_add_pnr(tevq_kesa_hign_list *list, const l_xml2_el_personal *pp) {
  TEV_ASSERT(list && pp);
  // Employees without hign elements get no entry, so tevq_kesa_hign_list_has_pnr() answers false
  // for them.
  if (!pp->hign_list) return;
  const int pnr = std::atoi(pp->pnr ? pp->pnr : "");
  // The first file read for a pnr wins; ids from a later one are not merged. The test comes before
  // the allocation, so nothing has to be undone.
  if (tevq_kesa_hign_list_pnr_find(list->pnr_list, pnr)) return;  // read before
  Pnr *entry = tevq_kesa_hign_list_pnr_new();
  entry->pnr = pnr;
  // The entry needs its own copy, because the loader frees the parsed document right after this
  // call.
  entry->name = tev_strdup(personalFmtName(pp));
  entry->next = list->pnr_list;
  list->pnr_list = entry;
  for (const xml2_list *lp = pp->hign_list; lp; lp = lp->next) {
    auto *h = static_cast<const l_xml2_el_hign *>(lp->v);
    TEV_ASSERT(h);
    pushId(&entry->id_list, std::atoi(h->id ? h->id : ""));
  }
}

void tevq_kesa_hign_list_add_cinfo(tevq_kesa_hign_list *list, const xml2_list *cinfo_list) {
  TEV_ASSERT(list);
  // A null chain adds nothing, which is the case when the caller has no configuration.
  for (const xml2_list *lp = cinfo_list; lp; lp = lp->next) {
    auto *c = static_cast<const ke_xml_config_cinfo *>(lp->v);
    TEV_ASSERT(c);
    pushId(&list->ke_list, std::atoi(c->id ? c->id : ""));
  }
}

tevq_kesa_hign_list *tevq_kesa_hign_list_load_dir(const keRunEnv &env, const xml2_list *cinfo_list,
                                                  tev_el_estack *st) {
  const std::string dir = env.periodDir();
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, st) != 0) {
    tev_err_push(st, -1, "%s: cannot read %s", TEV_LOC, dir.c_str());
    return nullptr;
  }
  tevq_kesa_hign_list *list = tevq_kesa_hign_list_new();
  for (const std::string &name : names) {
    // Files of types other than company and personnel are passed over without an error.
    const int type = tevqKesaSpool::fileType(QString::fromLatin1(name.c_str()));
    const std::string path = dir + "/" + name;
    if (type == SPOOL_FT_FIRMA) {
      ke_xml_firma *doc = parseFirma(path.c_str(), env.fkn, st);
      // A document without its firma element counts as a failure too. One bad file ends the whole
      // load: the partly filled list is freed and null returned, so a caller does not mistake an
      // incomplete list for a full one.
      if (!doc || !doc->firma) {
        ke_xml_firma_free(doc);
        tev_err_push(st, -1, "%s: parseFirma() fails", TEV_LOC);
        tevq_kesa_hign_list_free(list);
        return nullptr;
      }
      env.logLoaded(path.c_str());
      tevq_kesa_hign_list_add_firma(list, doc->firma);
      // Can go now, since the add function kept only the ids as numbers and no pointer into the
      // document.
      ke_xml_firma_free(doc);
    } else if (type == SPOOL_FT_PERSONAL) {
      ke_xml_personal *doc = personalParse(path.c_str(), env.fkn, st);
      if (!doc || !doc->personal) {
        ke_xml_personal_free(doc);
        tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
        tevq_kesa_hign_list_free(list);
        return nullptr;
      }
      env.logLoaded(path.c_str());
      tevq_kesa_hign_list_add_pnr(list, doc->personal);
      ke_xml_personal_free(doc);
    }
  }
  // These ids do not depend on the directory. If it holds no matching files, the result is still a
  // record, with empty company and employee chains, and not null.
  tevq_kesa_hign_list_add_cinfo(list, cinfo_list);
  return list;
}

// Returns null with the reason on st when no company is open or reading fails; otherwise the
// caller owns the list and frees it with tevq_kesa_hign_list_free().
tevq_kesa_hign_list *tevq_kesa_hign_list_load(tevqKesaIf *kesa, tev_el_estack *st) {
  TEV_ASSERT(kesa);
  if (!kesa->spool() || kesa->currentFkn() <= 0) {
    tev_err_push(st, -1, "%s: no company open", TEV_LOC);
    return nullptr;
  }
  const keRunEnv env = keRunEnvOf(kesa);
  const ke_xml_config *config = kesa->config();
  return tevq_kesa_hign_list_load_dir(env, config ? config->cinfo_list : nullptr, st);
}

// Looks at the company's ids only; neither the employees' ids nor ke_list count. A null list gives
// false, so the result of a failed load can't be told from a missing id here.
bool tevq_kesa_hign_list_has(const tevq_kesa_hign_list *list, int id) {
  return list && tevq_kesa_hign_list_id_find(list->id_list, id) != nullptr;
}

// False can mean no list, no entry for the employee, or an entry without this id. The company's
// own ids are not consulted as a fallback.
bool tevq_kesa_hign_list_has_pnr(const tevq_kesa_hign_list *list, int pnr, int id) {
  if (!list) return false;
  const Pnr *p = tevq_kesa_hign_list_pnr_find(list->pnr_list, pnr);
  return p && tevq_kesa_hign_list_id_find(p->id_list, id) != nullptr;
}
