/*
 * Logs a portal user in and turns a company's key rings into decrypted documents. Both
 * getDocuments() variants walk the company's role keys: load one key, ask for its orders, request
 * the key ring for those orders and hand its entries to fetchEntries(). That method may spread the
 * entries over threads, but merges results and logs on the calling thread. The requests work with
 * the key manager's key in use, so a role's key must be loaded before its requests and stay loaded
 * until its documents are fetched.
 */
#include "TevPortalEasy.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>

#include <jansson.h>
#include <openssl/crypto.h>

#include "TevPortalDocument.h"
#include "TevPortalDocumentList.h"
#include "TevPortalKeyValues.h"
#include "TevPortalKeyValuesList.h"
#include "portalLatin1ToUtf8.h"

namespace {

const char *const kFnLogin = "TevPortalEasy::login()";
const char *const kFnGet = "TevPortalEasy::getDocuments()";

// A decimal number as the portal writes ids: optional blanks and sign, then
// digits up to the first other character; false for no digits or a value
// outside 32 bits.
bool readDecimal(const std::string &text, int32_t *value) {
  const char *s = text.c_str();
  char *end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  long v = strtol(s, &end, 10);
  // The range test matters where long has 64 bits: "3000000000" parses there without ERANGE, yet
  // does not fit int32_t. "12ab" gives 12, "ab" gives false, and on false *value keeps what it
  // held.
  if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

const TevPortalValue *value(const TevPortalKeyValues &map, const char *key) {
  return map.get(key);
}

// clear() alone would leave the characters in the string's memory, and a plain memset before it
// could be optimised away; OPENSSL_cleanse is not.
void forget(std::string &secret) {
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

}  // namespace

TevPortalEasy::TevPortalEasy(const TevPortalConfig &config, bool simpleLogEnabled)
    : TevPortal(config),
      keyManager_(portalLatin1ToUtf8(config.credentials().password())),
      protocol_(this) {
  setSimpleLogEnabled(simpleLogEnabled);
}

bool TevPortalEasy::login(int32_t *curlCode) {
  // A repeated call returns false while loggedIn_ stays true and *curlCode is not written, so
  // false alone does not mean that the user is logged out; isLoggedIn() tells.
  if (loggedIn_) {
    log_.add(-10, "Login", "You are already logged in", time(nullptr),
             TEV_PORTAL_HERE(kFnLogin));
    return false;
  }
  loggedIn_ = protocol_.login(&keyManager_, curlCode);
  // Taken over on failure as well, so the entries of a refused login reach the front end's log.
  log_.append(protocol_.log(), true);
  return loggedIn_;
}

// Returns a new document on each path, owned by the caller. Content, id, name, title and MIME type
// come from the first element of the getDoc answer; fkn, afn, suffix and creation time come from
// the key-ring entry.
TevPortalDocument *TevPortalEasy::buildDocument(const TevPortalKeyValuesList &doc,
                                                const TevPortalKeyValues &entry,
                                                const std::string &password, bool *delivered,
                                                TevPortalLog &log) {
  auto *document = new TevPortalDocument();
  *delivered = false;
  const TevPortalKeyValues *answer = doc.size() > 0 ? doc.at(0) : nullptr;
  if (!answer) return document;
  // Delivered means that decryption logged no error and also left a buffer in the document.
  // Without data_enc the flag stays false, but the descriptive fields below are still filled in.
  if (const TevPortalValue *data = value(*answer, "data_enc")) {
    TevPortalLog decryption =
        TevPortalKeyManager::decryptWithPassword(password, data->text(), document);
    *delivered = !decryption.hasErrors() && document->data() != nullptr;
    log.append(decryption, false);
  }
  int32_t number = 0;
  // An id that is missing or unreadable leaves the document at its default of -1.
  if (const TevPortalValue *did = value(*answer, "did"); did && readDecimal(did->text(), &number))
    document->setDid(number);
  if (const TevPortalValue *v = value(*answer, "fname")) document->setFname(v->text());
  if (const TevPortalValue *v = value(*answer, "title")) document->setTitle(v->text());
  if (const TevPortalValue *v = value(*answer, "data_mime")) document->setMimeType(v->text());
  // Zero counts as no value here and for afn, so the field keeps -1 instead of becoming 0.
  if (const TevPortalValue *v = value(entry, "fkn"); v && v->intValue() != 0)
    document->setFkn(v->intValue());
  if (const TevPortalValue *v = value(entry, "afn"); v && v->intValue() != 0)
    document->setAfn(v->intValue());
  if (const TevPortalValue *v = value(entry, "suffix")) document->setSuffix(v->stringValue());
  if (const TevPortalValue *v = value(entry, "created")) document->setCreated(v->stringValue());
  return document;
}

// The caller owns the returned list. The key is selected first because the order request is made
// with the key manager's key in use; the selection's entries are kept even when no key was found.
TevPortalKeyValuesList *TevPortalEasy::ordersWithKey(int index, int32_t fkn,
                                                     TevPortalLog &keyLog) {
  simpleLog("Index", std::to_string(index), 4);
  bool found = false;
  TevPortalLog selection = keyManager_.initializeRnpByIndex(index, &found, true, true);
  keyLog.append(selection, true);
  if (!found) return nullptr;
  simpleLog("Key found", "", 4);
  return protocol_.getAfnsForFkn(&keyManager_, fkn);
}

// Writes only to out and to the keys and protocol passed in, which lets several workers run it at
// once with their own pair. Each return after the decryption wipes the document password first.
void TevPortalEasy::fetchEntry(const TevPortalKeyValues &entry, TevPortalKeyManager &keys,
                               TevPortalProtocol &protocol, Fetched &out) {
  const TevPortalValue *keyEnc = entry.get("key_enc");
  // An entry without key_enc yields neither a document nor an undelivered id.
  if (!keyEnc) return;
  int32_t did = 0;
  bool numbered = readDecimal(entry.name(), &did);
  std::string password;
  TevPortalLog decryption = keys.decryptToString(keyEnc->text(), password);
  if (decryption.hasErrors()) {
    out.log.append(decryption, false);
    // Only an entry whose name reads as a number can be reported, since the caller receives
    // nothing but ids.
    out.undelivered = numbered;
    out.did = did;
    forget(password);
    return;
  }
  if (!numbered) {
    forget(password);
    return;
  }
  out.did = did;
  TevPortalKeyValuesList *doc = protocol.getDoc(&keys, did);
  // Appended before the null check, so a failed request leaves its entries too.
  out.exchange.append(protocol.log(), true);
  if (!doc) {
    out.log.add(-7, "File not found", entry.name(), time(nullptr), TEV_PORTAL_HERE(kFnGet));
    out.undelivered = true;
  } else {
    bool delivered = false;
    out.document.reset(buildDocument(*doc, entry, password, &delivered, out.log));
    out.undelivered = !delivered;
    delete doc;
  }
  forget(password);
}

int TevPortalEasy::fetchWorkers(size_t entries) {
  // Each further worker loads the role key into a context of its own first
  // (a few milliseconds), so a short key ring is fetched by this thread alone.
  unsigned cores = std::thread::hardware_concurrency();
  // Integer division keeps small rings on one thread: 15 entries give 0, raised to 1 below; 40
  // give 2; 100 give 6, capped at 4. The calling thread is included in the count.
  size_t workers = std::min<size_t>(kMaxFetchWorkers, entries / kEntriesPerFetchWorker);
  // hardware_concurrency() returns 0 when the number is unknown; that must not act as a limit.
  if (cores > 0) workers = std::min<size_t>(workers, cores);
  return static_cast<int>(std::max<size_t>(workers, 1));
}

void TevPortalEasy::fetchEntries(const std::vector<TevPortalKeyValues *> &entries,
                                 TevPortalDocumentList &result,
                                 std::vector<int32_t> *undelivered) {
  // The entries are independent exchanges, each dominated by two operations
  // with the role's secret key (key_enc, the signed getDoc): a long key ring
  // is fetched by several workers at once, each with its own OpenPGP context
  // and connection. The results are kept per entry and taken over in the
  // key ring's order, so the list, the undelivered ids and the logs read as
  // if the entries had been fetched one after another.
  std::vector<Fetched> fetched(entries.size());
  // The atomic counter gives each index to exactly one worker. As fetched has its full size before
  // any thread starts and does not grow, each slot can be written without a lock.
  std::atomic<size_t> next{0};
  auto work = [&](TevPortalKeyManager &keys, TevPortalProtocol &protocol) {
    for (size_t i = next++; i < entries.size(); i = next++) {
      if (entries[i]) fetchEntry(*entries[i], keys, protocol, fetched[i]);
      // Set last, so an exception inside fetchEntry() leaves the flag false and the entry is
      // picked up by the loop after the join. Null entries count as done without a fetch.
      fetched[i].done = true;
    }
  };
  // Joins the threads if the calling thread leaves early by an exception; destroying a joinable
  // std::thread would end the process. It is declared after fetched, next and work, so the threads
  // finish before the objects they refer to are destroyed.
  struct Joined {
    std::vector<std::thread> threads;
    ~Joined() {
      for (std::thread &t : threads) t.join();
    }
  } workers;
  // Without a loaded key there is nothing to hand to further workers, so this thread does the work
  // alone.
  const TevPortalKey *current = keyManager_.getKeys();
  const int count = current ? fetchWorkers(entries.size()) : 1;
  for (int w = 1; w < count; ++w) {
    try {
      // The capture copies the key on the calling thread, before the worker starts.
      workers.threads.emplace_back([this, &work, key = *current] {
        // An exception leaving a thread's function would call std::terminate, so it has to stop
        // here.
        try {
          TevPortalKeyManager keys(keyManager_.password());
          // A worker whose context cannot be set up leaves its share to the others.
          if (keys.initializeRnp(key, true, true).hasErrors()) return;
          TevPortalProtocol protocol(this);
          work(keys, protocol);
        } catch (...) {
          // Out of memory in a worker: the entry it was on is fetched again below.
        }
      });
    } catch (const std::system_error &) {
      break;  // no further thread: the ones started and this one share the entries
    }
  }
  TevPortalProtocol protocol(this);
  work(keyManager_, protocol);
  // Results may be read only after this join, which makes the workers' writes visible here.
  for (std::thread &t : workers.threads) t.join();
  // Emptied so that the destructor of Joined does not join the same threads again, which would
  // throw.
  workers.threads.clear();
  // No entry is skipped: one that a worker did not finish is fetched here.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (fetched[i].done) continue;
    // Drops what an interrupted attempt left behind, so its log entries do not appear twice.
    fetched[i] = Fetched();
    if (entries[i]) fetchEntry(*entries[i], keyManager_, protocol, fetched[i]);
    fetched[i].done = true;
  }
  for (Fetched &f : fetched) {
    protocol_.log().append(f.exchange, true);
    log_.append(f.log, true);
    if (f.undelivered && undelivered) undelivered->push_back(f.did);
    // The list takes over ownership. An entry can give both an id above and a document here, when
    // only its data could not be decrypted.
    if (f.document) result.add(f.document.release());
  }
}

TevPortalDocumentList *TevPortalEasy::getDocuments(int32_t fkn, const std::string &suffix,
                                                   int32_t minDid,
                                                   std::vector<int32_t> *undelivered,
                                                   bool *allRoles) {
  auto *result = new TevPortalDocumentList();
  if (allRoles) *allRoles = true;
  json_error_t error;
  // With suffix "abc" and minDid 100 this builds {"suffixes": ["abc"], "min_did": 100}. The same
  // object serves the request of each role key, so it is released only after the loop.
  json_t *additional = json_pack_ex(&error, 0, "{s[s], si}", "suffixes", suffix.c_str(),
                                    "min_did", minDid);
  TevPortalLog keyLog;
  for (int index : keyManager_.indicesForFkn(std::to_string(fkn))) {
    TevPortalKeyValuesList *afns = ordersWithKey(index, fkn, keyLog);
    if (!afns) {
      if (allRoles) *allRoles = false;
      log_.add(-7, "Orders not received", "role key " + std::to_string(index), time(nullptr),
               TEV_PORTAL_HERE(kFnGet));
      // One failing role costs only its own documents; the remaining keys are still tried.
      continue;
    }
    std::vector<int32_t> orders;
    for (const std::string &name : afns->names()) {
      int32_t number = 0;
      if (readDecimal(name, &number)) orders.push_back(number);
    }
    TevPortalKeyValuesList *keyring = protocol_.getKeyring(&keyManager_, orders, additional);
    if (!keyring) {
      if (allRoles) *allRoles = false;
      log_.add(-7, "Keyring not received", "role key " + std::to_string(index), time(nullptr),
               TEV_PORTAL_HERE(kFnGet));
    } else {
      std::vector<TevPortalKeyValues *> entries;
      for (size_t i = 0; i < keyring->size(); ++i) entries.push_back(keyring->at(i));
      fetchEntries(entries, *result, undelivered);
    }
    // Must come after fetchEntries(), because entries holds pointers into this list. It may be
    // null here, which delete accepts.
    delete keyring;
    delete afns;
  }
  json_decref(additional);
  log_.append(keyLog, false);
  log_.append(protocol_.log());
  return result;
}

TevPortalDocumentList *TevPortalEasy::getDocuments(
    int32_t fkn, const std::string &key, const std::string &value, bool substring,
    bool ignoreCase, std::vector<TevPortalKeyValuesList *> *afnLists, bool afnsOnly,
    std::vector<int32_t> *undelivered) {
  auto *result = new TevPortalDocumentList();
  TevPortalLog keyLog;
  for (int index : keyManager_.indicesForFkn(std::to_string(fkn))) {
    TevPortalKeyValuesList *afns = ordersWithKey(index, fkn, keyLog);
    // A role that fails is passed over, leaving only what the key selection and the protocol
    // logged.
    if (!afns) continue;
    if (!afnsOnly) {
      std::vector<int32_t> orders;
      for (const std::string &name : afns->names()) {
        int32_t number = 0;
        // Narrows the orders before the key ring is requested. The comparison is textual, so value
        // "012" does not match order "12". The ring that comes back still passes through the
        // filter below.
        if (key == "afn" && !value.empty() && name != value) continue;
        if (readDecimal(name, &number)) orders.push_back(number);
      }
      TevPortalKeyValuesList *keyring = protocol_.getKeyring(&keyManager_, orders, nullptr);
      if (keyring) {
        std::vector<TevPortalKeyValues *> entries;
        if (key.empty() || value.empty()) {
          for (size_t i = 0; i < keyring->size(); ++i) entries.push_back(keyring->at(i));
        } else if (key == "did") {
          // A lookup by id ignores substring and ignoreCase.
          if (TevPortalKeyValues *entry = keyring->find(value)) entries.push_back(entry);
        } else {
          TevPortalKeyValuesList *view = keyring->filter(key, value, substring, ignoreCase);
          for (size_t i = 0; i < view->size(); ++i) entries.push_back(view->at(i));
          // The view goes before its entries are used, so the collected pointers rely on keyring,
          // which lives until after the fetch.
          delete view;
        }
        fetchEntries(entries, *result, undelivered);
      }
      delete keyring;
    }
    // The caller gets one list per role key whose orders arrived, even if the key ring request
    // then failed.
    if (afnLists)
      afnLists->push_back(afns);
    else
      delete afns;
  }
  log_.append(keyLog, true);
  log_.append(protocol_.log(), true);
  return result;
}
