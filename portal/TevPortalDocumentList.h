#pragma once
// The documents of one retrieval in the order they were fetched; the list
// owns them and deletes them with itself.

#include <cstddef>
#include <vector>

class TevPortalDocument;

class TevPortalDocumentList {
 public:
  TevPortalDocumentList() = default;
  ~TevPortalDocumentList();
  TevPortalDocumentList(const TevPortalDocumentList &) = delete;
  TevPortalDocumentList &operator=(const TevPortalDocumentList &) = delete;

  // Takes over document (null is ignored).
  void add(TevPortalDocument *document);
  size_t size() const { return documents_.size(); }
  bool empty() const { return documents_.empty(); }
  // Valid for index < size().
  TevPortalDocument *at(size_t index) const { return documents_[index]; }
  std::vector<TevPortalDocument *>::const_iterator begin() const { return documents_.begin(); }
  std::vector<TevPortalDocument *>::const_iterator end() const { return documents_.end(); }

 private:
  std::vector<TevPortalDocument *> documents_;  // owned
};
