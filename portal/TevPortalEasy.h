#pragma once
// The front end for one portal user: logs in once, then fetches the new
// documents of a company through every role key of that company, decrypted
// and ready to store. Used by one thread at a time (a long key ring is
// fetched by a few workers of its own); nothing throws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TevPortal.h"
#include "TevPortalDocument.h"
#include "TevPortalKeyManager.h"
#include "TevPortalLog.h"
#include "TevPortalProtocol.h"

class TevPortalDocument;
class TevPortalDocumentList;
class TevPortalKeyValues;
class TevPortalKeyValuesList;

class TevPortalEasy : public TevPortal {
 public:
  // The key manager gets the credentials' password (the passphrase of the
  // role keys, in UTF-8 as the portal set it).
  TevPortalEasy(const TevPortalConfig &config, bool simpleLogEnabled);

  // Logs in (refused once logged in); the role keys go to the key manager.
  bool login(int32_t *curlCode);
  // The documents of the company's orders with the list-package suffix and
  // ids from minDid on, through every role key of the company (a new list,
  // owned by the caller). *undelivered (may be null) receives the ids of
  // documents that were offered but could not be delivered whole: key_enc
  // not decrypted, getDoc failed, data_enc not decrypted. A document whose
  // data_enc could not be decrypted is still in the list, without data.
  // With two keys of one company an id may be delivered through one key and
  // still be listed as undelivered through the other. *allRoles (may be
  // null) becomes false when a role key of the company could not be used or
  // its order or key-ring request failed: the documents of that role are not
  // known, so none of them may be taken as seen.
  TevPortalDocumentList *getDocuments(int32_t fkn, const std::string &suffix, int32_t minDid,
                                      std::vector<int32_t> *undelivered = nullptr,
                                      bool *allRoles = nullptr);
  // The documents whose key-ring entry matches key and value (key "afn":
  // that order only, key "did": that document only; an empty key or value:
  // all). The order lists go to *afnLists (owned by the caller then) when
  // given; with afnsOnly no documents are fetched.
  TevPortalDocumentList *getDocuments(int32_t fkn, const std::string &key,
                                      const std::string &value, bool substring, bool ignoreCase,
                                      std::vector<TevPortalKeyValuesList *> *afnLists,
                                      bool afnsOnly, std::vector<int32_t> *undelivered = nullptr);
  bool ping(const std::string &text, int32_t *curlCode) { return protocol_.ping(text, curlCode); }

  TevPortalLog &log() { return log_; }
  TevPortalProtocol &protocol() { return protocol_; }
  TevPortalKeyManager &keyManager() { return keyManager_; }
  bool isLoggedIn() const { return loggedIn_; }

 private:
  // What one key-ring entry gave: its document, whether it counts as
  // undelivered, and the entries for the front end's log and for the
  // protocol's log.
  struct Fetched {
    std::unique_ptr<TevPortalDocument> document;
    int32_t did = 0;
    bool undelivered = false;
    bool done = false;  // the entry was dealt with (by whichever worker)
    TevPortalLog log;
    TevPortalLog exchange;
  };
  // Workers at most for one key ring, and entries at least per worker.
  static constexpr size_t kMaxFetchWorkers = 4;
  static constexpr size_t kEntriesPerFetchWorker = 16;

  // One document from the getDoc answer, the key-ring entry and the document
  // password; *delivered false when its data could not be decrypted. The
  // decryption's entries go to log.
  TevPortalDocument *buildDocument(const TevPortalKeyValuesList &doc,
                                   const TevPortalKeyValues &entry, const std::string &password,
                                   bool *delivered, TevPortalLog &log);
  // Decrypts key_enc with keys, fetches the document through protocol and
  // builds it, all into out (touches nothing else of this object).
  void fetchEntry(const TevPortalKeyValues &entry, TevPortalKeyManager &keys,
                  TevPortalProtocol &protocol, Fetched &out);
  // How many workers fetch a key ring of that many entries (1: this thread).
  static int fetchWorkers(size_t entries);
  // Loads the key at index (its entries go to keyLog) and asks for the
  // company's orders with it; null when the key is missing or the command fails.
  TevPortalKeyValuesList *ordersWithKey(int index, int32_t fkn, TevPortalLog &keyLog);
  // Decrypts, fetches and builds the documents of the key-ring entries.
  void fetchEntries(const std::vector<TevPortalKeyValues *> &entries,
                    TevPortalDocumentList &result, std::vector<int32_t> *undelivered);

  TevPortalLog log_;
  TevPortalKeyManager keyManager_;
  TevPortalProtocol protocol_;
  bool loggedIn_ = false;
};
