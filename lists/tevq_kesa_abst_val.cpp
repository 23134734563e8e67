/*
 * Reads the employee files of the current period folder in name order and turns each counted wage
 * entry into a value that holds numbers only. Each value is added to its group node and its
 * wage-type node as it is filed, so the sums are complete as soon as the last file is read, and
 * sorting only relinks nodes. The tree is built privately and handed to the caller at the end, who
 * then owns it; a file that fails discards what was built so far.
 */
#include "tevq_kesa_abst_val.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ke_la_attr_bits.h"
#include "ke_la_group.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_num.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"

namespace {

// 99 sorts before every other wage type.
int abstValLaRank(int la) { return la == 99 ? -1 : la; }

int abstCmpInt(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// calloc leaves the sums at zero and the links null, which abstAddTo and the list walks rely on.
tevqKesaAbstSum *abstNewNode(int key, int group) {
  auto *n = static_cast<tevqKesaAbstSum *>(calloc(1, sizeof(tevqKesaAbstSum)));
  n->key = key;
  n->group = group;
  return n;
}

// Hours go into one sum for both kinds of entry, while the amount goes to either fix or ums.
void abstAddTo(tevqKesaAbstSum *n, const tevqKesaAbstVal *v) {
  n->hours += v->hours;
  if (v->fix)
    n->fix += v->amount;
  else
    n->ums += v->amount;
}

// Sorts one singly linked level through an array.
void abstSortLevel(tevqKesaAbstSum **list) {
  std::vector<tevqKesaAbstSum *> a;
  for (tevqKesaAbstSum *n = *list; n; n = n->next) a.push_back(n);
  // qsort need not keep equal elements in order, but abstValAdd makes one node per key, so no two
  // nodes of a level tie.
  if (a.size() > 1) qsort(a.data(), a.size(), sizeof(tevqKesaAbstSum *), abstSumCompare);
  // tail starts at the list head, so the first node becomes the new head and an empty list ends as
  // null.
  tevqKesaAbstSum **tail = list;
  for (tevqKesaAbstSum *n : a) {
    *tail = n;
    tail = &n->next;
  }
  *tail = nullptr;
}

tevqKesaAbstVal *abstNewVal(int pnr, int mo, int la, int kind, int fix, double hours,
                            double amount) {
  auto *v = static_cast<tevqKesaAbstVal *>(calloc(1, sizeof(tevqKesaAbstVal)));
  v->pnr = pnr;
  v->mo = mo;
  v->la = la;
  v->kind = kind;
  v->fix = fix;
  v->hours = hours;
  v->amount = amount;
  return v;
}

// Counts the fixed wage types and movements of one employee document.
void abstCollectDoc(const tevqKesaIf *kesa, const tevqKesaAbstOptions &opt,
                    const l_xml2_el_personal *p, int pnr, int fileMo, int kind,
                    tevqKesaAbstSum **tree) {
  const int year = kesa->currentYear();
  const int curMo = kesa->currentMo();
  if (kind == SPOOL_FT_PERSONAL) {
    // Fixed wage types are taken from the master file only, and only if valid in the current
    // month. Entries with an unknown wage type, no amount or a zero amount create no value, so
    // they leave no empty row in the tree.
    for (xml2_list *l = p->la2_list; l; l = l->next) {
      auto *la2 = static_cast<l_xml2_el_personal_la2 *>(l->v);
      if (!la2 || !la2->la) continue;
      if (!l_xml2_el_personal_la2_is_valid(p->la2_list, la2, year, curMo)) continue;
      const int la = atoi(la2->la);
      int64_t attr = 0;
      if (!kesa->getLaVal(la, &attr, nullptr, nullptr, nullptr)) continue;
      if (!la2->betrag) continue;
      double amount = atof(la2->betrag);
      if (tev_dbl_equal(amount, 0.0)) continue;
      if (opt.brutto && !laAttrIsBrutto(static_cast<uint64_t>(attr))) continue;
      // A gross deduction lowers the sum: 50.00 is counted as -50.00.
      if (opt.brutto && (static_cast<uint64_t>(attr) & LA_ATTR_BRUTTOABZUG_BASIS)) amount = -amount;
      abstValAdd(tree, abstNewVal(pnr, curMo, la, SPOOL_FT_PERSONAL, 1, 0.0, amount));
    }
  }
  // Movements of the master file belong to the current month; those of the other kinds take the
  // month from the file name.
  const int mo = kind == SPOOL_FT_PERSONAL ? curMo : fileMo;
  for (xml2_list *l = p->ums_list; l; l = l->next) {
    auto *u = static_cast<l_xml2_el_personal_ums *>(l->v);
    if (!u || !u->la) continue;
    const int la = atoi(u->la);
    int64_t attr = 0;
    if (!kesa->getLaVal(la, &attr, nullptr, nullptr, nullptr)) continue;
    if (opt.brutto && !laAttrIsBrutto(static_cast<uint64_t>(attr))) continue;
    double hours = 0.0, amount = 0.0;
    // With hours present, betrag is a rate, and the amount stays 0 unless compute is set. Example:
    // 8 hours at 20.00 with a surcharge of 25 give 8 * 20 * 0.25 = 40.00; a missing rate or
    // surcharge drops its factor. Without hours, betrag is the amount itself.
    if (u->std) {
      hours = atof(u->std);
      if (opt.compute) {
        double a = hours;
        if (u->betrag) a *= atof(u->betrag);
        if (u->zuschlag) a *= atof(u->zuschlag) / 100.0;
        amount = tev_dbl_round(2, a);
      }
    } else if (u->betrag) {
      amount = atof(u->betrag);
    }
    const bool deduction =
        opt.brutto && (static_cast<uint64_t>(attr) & LA_ATTR_BRUTTOABZUG_BASIS) != 0;
    if (deduction || kind == SPOOL_FT_PERSONAL_BASE) amount = -amount;
    abstValAdd(tree, abstNewVal(pnr, mo, la, kind, 0, hours, amount));
  }
}

}  // namespace

// Integer division drops the last digit: 1234 gives 34, then 3, then group 30. Wage type 199 goes
// to 90, while 99 itself goes to 0, which it shares with numbers such as 5 or 105.
int abstGroupKey(int la) { return la == 99 ? 0 : (la % 100) / 10 * 10; }

void abstValAdd(tevqKesaAbstSum **tree, tevqKesaAbstVal *val) {
  const int gk = abstGroupKey(val->la);
  tevqKesaAbstSum *g = *tree;
  while (g && g->key != gk) g = g->next;
  if (!g) {
    g = abstNewNode(gk, 1);
    g->next = *tree;
    *tree = g;
  }
  // Adding the value to both levels keeps a group's sums equal to those of its wage types.
  abstAddTo(g, val);
  tevqKesaAbstSum *n = g->children;
  while (n && n->key != val->la) n = n->next;
  if (!n) {
    n = abstNewNode(val->la, 0);
    n->next = g->children;
    g->children = n;
  }
  abstAddTo(n, val);
  // Values are pushed to the front, so the chain runs from last to first filed; abstSort leaves it
  // that way.
  val->next = n->valChildren;
  n->valChildren = val;
}

int abstSumCompare(const void *a, const void *b) {
  const auto *x = *static_cast<tevqKesaAbstSum *const *>(a);
  const auto *y = *static_cast<tevqKesaAbstSum *const *>(b);
  // Group 0 is looked up as 99, the wage type that abstGroupKey sends there specially.
  if (x->group && y->group)
    return abstCmpInt(laGroupOrder(x->key == 0 ? 99 : x->key),
                      laGroupOrder(y->key == 0 ? 99 : y->key));
  return abstCmpInt(abstValLaRank(x->key), abstValLaRank(y->key));
}

int abstValCompare(const void *a, const void *b) {
  const auto *x = *static_cast<tevqKesaAbstVal *const *>(a);
  const auto *y = *static_cast<tevqKesaAbstVal *const *>(b);
  // Each later key decides only when the earlier ones are equal.
  if (int c = abstCmpInt(x->pnr, y->pnr)) return c;
  if (int c = abstCmpInt(x->mo, y->mo)) return c;
  return abstCmpInt(abstValLaRank(x->la), abstValLaRank(y->la));
}

void abstSort(tevqKesaAbstSum **list) {
  abstSortLevel(list);
  for (tevqKesaAbstSum *n = *list; n; n = n->next)
    if (n->group) abstSortLevel(&n->children);
}

void abstValFree(tevqKesaAbstVal *val) { free(val); }

void abstValListFree(tevqKesaAbstVal *list) {
  while (list) {
    // The link has to be read before the node that holds it is freed.
    tevqKesaAbstVal *next = list->next;
    abstValFree(list);
    list = next;
  }
}

// Frees the node and what hangs below it but does not follow next, so a node still in a list must
// be unlinked first.
void abstSumFree(tevqKesaAbstSum *node) {
  if (!node) return;
  abstSumListFree(node->children);
  abstValListFree(node->valChildren);
  free(node);
}

void abstSumListFree(tevqKesaAbstSum *list) {
  while (list) {
    tevqKesaAbstSum *next = list->next;
    abstSumFree(list);
    list = next;
  }
}

int collectVal(const tevqKesaIf *kesa, const tevqKesaAbstOptions &opt, tevqKesaAbstSum **tree,
               tev_el_estack *estack) {
  *tree = nullptr;
  const char *zr = kesa->currentZrDir();
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(zr ? zr : "", ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code fec;
    if (it->is_regular_file(fec)) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting makes the order of the values, and the file that fails
  // first, repeatable.
  std::sort(names.begin(), names.end());

  tevqKesaAbstSum *built = nullptr;
  for (const std::string &name : names) {
    int pnr = 0, mo = 0, year = 0, kind = 0;
    tevqKesaSpool::parseFileName(name.c_str(), &pnr, &mo, &year, &kind);
    // Base files count only for the gross calculation, where their amounts are negated.
    if (kind != SPOOL_FT_PERSONAL && kind != SPOOL_FT_PERSONAL_NEU &&
        kind != SPOOL_FT_PERSONAL_NACH && !(kind == SPOOL_FT_PERSONAL_BASE && opt.brutto))
      continue;
    const std::string path = std::string(zr) + "/" + name;
    ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), estack);
    if (!doc) {
      tev_err_push(estack, -1, "%s: personalParse() fails", TEV_LOC);
      abstSumListFree(built);
      return 1;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
    const l_xml2_el_personal *p = doc->personal;
    // The number comes from the record, not the file name, and is checked even for deleted
    // records, which then add nothing.
    if (!p || !p->pnr || !*p->pnr) {
      tev_err_push(estack, -1, "%s: %s: no employee record or personnel number", TEV_LOC,
                   path.c_str());
      ke_xml_personal_free(doc);
      abstSumListFree(built);
      return 1;
    }
    if (!p->is_del) abstCollectDoc(kesa, opt, p, atoi(p->pnr), mo, kind, &built);
    // The values hold converted numbers and no pointers into the document, so it can go before the
    // next file is read.
    ke_xml_personal_free(doc);
  }
  abstSort(&built);
  *tree = built;
  return 0;
}
