#pragma once
// One document fetched from the portal: its plain bytes (owned) and what the
// portal's answers say about it.

#include <cstddef>
#include <cstdint>
#include <string>

class TevPortalDocument {
 public:
  TevPortalDocument() = default;
  // Takes over data (allocated with new[]).
  TevPortalDocument(uint8_t *data, uint32_t size);
  ~TevPortalDocument();
  TevPortalDocument(const TevPortalDocument &) = delete;
  TevPortalDocument &operator=(const TevPortalDocument &) = delete;

  // Takes over data (allocated with new[]); the old bytes are freed.
  void setData(uint8_t *data, uint32_t size);
  const uint8_t *data() const { return data_; }
  uint32_t size() const { return size_; }

  void setDid(int32_t did) { did_ = did; }
  int32_t did() const { return did_; }
  void setFname(const std::string &fname) { fname_ = fname; }
  const std::string &fname() const { return fname_; }
  void setTitle(const std::string &title) { title_ = title; }
  const std::string &title() const { return title_; }
  void setMimeType(const std::string &mimeType) { mimeType_ = mimeType; }
  const std::string &mimeType() const { return mimeType_; }
  void setFkn(int32_t fkn) { fkn_ = fkn; }
  int32_t fkn() const { return fkn_; }
  void setAfn(int32_t afn) { afn_ = afn; }
  int32_t afn() const { return afn_; }
  void setSuffix(const std::string &suffix) { suffix_ = suffix; }
  const std::string &suffix() const { return suffix_; }
  void setCreated(const std::string &created) { created_ = created; }
  const std::string &created() const { return created_; }

  // Writes the plain bytes to path, replacing the file in one step (a
  // temporary beside it, renamed when complete). False when it cannot be
  // written; nothing is left behind then.
  bool saveToFile(const std::string &path) const;
  // "Document ID: ...<S>Filename: ...<S>Title: ...<S>MimeType: ...<S>Size: ...
  // <S>FKN: ...<S>AFN: ...<S>Suffix: ...<S>Created: ..."
  std::string toString(const std::string &separator) const;

 private:
  uint8_t *data_ = nullptr;  // owned (new[])
  uint32_t size_ = 0;
  int32_t did_ = -1;
  std::string fname_;
  std::string title_;
  std::string mimeType_;
  int32_t fkn_ = -1;
  int32_t afn_ = -1;
  std::string suffix_;
  std::string created_;
};
