#pragma once
// One wage type of a DLS import: whether it is imported, its number and
// name in the export, the wage-type number of this program it is assigned
// to (0: none) and the PLA flag (the chosen employees get it as a fixed
// wage type).

#include <QString>

#include <cstdint>

struct tevqKesaDLSLa {
  bool selected = false;
  QString dlsNr;
  QString name;
  int32_t laNr = 0;
  bool pla = false;
};
