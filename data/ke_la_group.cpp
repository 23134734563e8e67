/*
 * Maps a key into ordered bands: 99 gives 0, 5 gives 15, 25 gives 125, 12 gives 1012.
 */
#include "ke_la_group.h"

int laGroupOrder(int key) {
  if (key == 99) return 0;
  if (key < 10) return key + 10;
  if (key <= 19 || key >= 80) return key + 1000;
  return key + 100;
}
