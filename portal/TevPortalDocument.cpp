#include "TevPortalDocument.h"

TevPortalDocument::TevPortalDocument(uint8_t *data, uint32_t size) { setData(data, size); }

TevPortalDocument::~TevPortalDocument() { delete[] data_; }

void TevPortalDocument::setData(uint8_t *data, uint32_t size) {
  if (data != data_) delete[] data_;
  data_ = data;
  size_ = data ? size : 0;
}
