#include "tevqKesaKkBgBvNew.h"

#include <cstdlib>
#include <set>

#include "ke_xml_firma.h"

namespace {

template <typename T>
void collect(const xml2_list *l, std::set<int> *used) {
  for (; l; l = l->next) {
    auto *e = static_cast<const T *>(l->v);
    if (e && e->nr && *e->nr) used->insert(atoi(e->nr));
  }
}

}  // namespace

int tevqKesaKkBgBvNew::genNr(const l_xml2_el_firma *firma, int kind) {
  int from;
  switch (kind) {
    case KK:
      from = 0;
      break;
    case BG:
      from = 700;
      break;
    case BV:
      from = 900;
      break;
    default:
      return -1;
  }
  std::set<int> used;
  if (firma) {
    collect<l_xml2_el_firma_kk>(firma->kk_list, &used);
    collect<l_xml2_el_firma_bg2>(firma->bg2_list, &used);
    collect<l_xml2_el_firma_bv>(firma->bv_list, &used);
  }
  for (int nr = from; nr <= 999; ++nr)
    if (nr != 800 && !used.count(nr)) return nr;
  return -1;
}
