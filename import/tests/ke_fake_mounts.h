#pragma once
// A mount table for the drive classification that a test fills in, or that
// cannot be read at all.

#include <string>
#include <vector>

#include "ke_drive_info.h"

class keFakeMounts : public keDriveInfo {
 public:
  std::vector<keMountEntry> table;
  bool broken = false;
  int mounts(std::vector<keMountEntry> *out, std::string *error) const override {
    if (broken) {
      *error = "mount table cannot be read";
      return 1;
    }
    *out = table;
    return 0;
  }
};
