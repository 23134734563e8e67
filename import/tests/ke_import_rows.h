#pragma once
// A table of import files and what a filter makes of each, run with LF and
// again with CR LF line ends (both must give the same result).

#include <string>
#include <vector>

#include "ke_import_fixture.h"

struct KeImpRow {
  const char *name;
  std::string bytes;  // with "\n" line ends
  const char *expect;  // the list dump, or "!" + a part of the reasons
};

class ImportRowsTest : public ImportTest {
 protected:
  void run(tevqKesaDataImpFilter &f, const std::vector<KeImpRow> &rows) {
    int i = 0;
    for (const KeImpRow &r : rows)
      for (bool crlf : {false, true}) {
        std::string bytes;
        for (char c : r.bytes) {
          if (c == '\n' && crlf) bytes += '\r';
          bytes += c;
        }
        const std::string got = parse(f, file("row" + std::to_string(i++) + ".txt", bytes));
        const std::string want = r.expect;
        if (!want.empty() && want[0] == '!')
          EXPECT_TRUE(got[0] == '!' && got.find(want.substr(1)) != std::string::npos)
              << r.name << (crlf ? " (CR LF): " : ": ") << got;
        else
          EXPECT_EQ(got, want) << r.name << (crlf ? " (CR LF)" : "");
      }
  }
};
