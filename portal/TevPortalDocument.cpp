/*
 * Keeps one document's bytes in a single new[] buffer, freed when another replaces it and on
 * destruction. Saving and the text form only read the state, so both also work without data.
 */
#include "TevPortalDocument.h"

#include "tev_file_atomic.h"

TevPortalDocument::TevPortalDocument(uint8_t *data, uint32_t size) { setData(data, size); }

TevPortalDocument::~TevPortalDocument() { delete[] data_; }

void TevPortalDocument::setData(uint8_t *data, uint32_t size) {
  // Passing in the buffer already held must not free it, because the same pointer is stored again
  // next.
  if (data != data_) delete[] data_;
  data_ = data;
  // A null buffer forces size 0, whatever size was given.
  size_ = data ? size : 0;
}

bool TevPortalDocument::saveToFile(const std::string &path) const {
  static const uint8_t kNothing = 0;
  // Without data a zero-length write from a valid pointer still creates the file.
  return tev_file_write_atomic(path.c_str(), data_ ? data_ : &kNothing, data_ ? size_ : 0, 0600,
                               nullptr) == 0;
}

std::string TevPortalDocument::toString(const std::string &separator) const {
  return "Document ID: " + std::to_string(did_) + separator + "Filename: " + fname_ + separator +
         "Title: " + title_ + separator + "MimeType: " + mimeType_ + separator +
         "Size: " + std::to_string(size_) + separator + "FKN: " + std::to_string(fkn_) +
         separator + "AFN: " + std::to_string(afn_) + separator + "Suffix: " + suffix_ +
         separator + "Created: " + created_;
}
