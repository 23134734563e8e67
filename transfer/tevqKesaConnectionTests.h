#pragma once
// The connection tests of the settings pages on the two transfer routes:
// HttpTransferTest through the program's shared transfer object when the
// current company has the feature module "online_documents" or "https",
// else tevqKesaTransferTest. tevqKesaConnectionTestsInstall makes them the
// program's tests (tevqKesaConnectionTestIf).

#include "tevqKesaConnectionTestIf.h"

class tevqKesaConnectionTests : public tevqKesaConnectionTestIf {
 public:
  void testTransfer(QWidget *parent, tevqKesaIf *kesa,
                    const tevqKesaConnectionTestSettings &settings) override;
  void testUpdateServer(QWidget *parent, tevqKesaIf *kesa, const char *updateUrl) override;

  // The proxy and time-out of the configuration as the update test uses them
  // (time-out 60000 when none is configured).
  static tevqKesaConnectionTestSettings configSettings(tevqKesaIf *kesa);
};

void tevqKesaConnectionTestsInstall();
