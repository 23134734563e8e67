#pragma once
// What the data page of the import assistant reads of the file page and the
// mapping page, gathered as texts (Latin-1, as the records hold them).

#include "tevqKesaImportAssistentData.h"

class tevqKesaImportAssistentFields;
class tevqKesaImportAssistentFile;

keImpDataSource keImpAssDataSource(const tevqKesaImportAssistentFile &file,
                                   const tevqKesaImportAssistentFields &fields);
