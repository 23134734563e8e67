#pragma once
// Import of a list package (document "KE_PACK2") into the archive folder of
// its company, period and run: the company gets the package's key (a new
// key-ring entry, or its files re-keyed after env.confirmRekey), the entries
// are named by their type, earlier copies of the same miscellaneous documents
// are removed, and each entry is stored as a whole-file container enciphered
// with the company key. The package was checked when it was opened
// (keImpOpen): every entry names its company, period and run.

#include <string>
#include <vector>

struct keImpEnv;
struct ke_xml_listpack;
struct tev_el_estack;

// Results of imp_listpack besides 0 (done) and 1 (failure, lines pushed).
enum : int {
  KE_IMP_LP_NEED_NAME = 2,  // the company has no key-ring entry and no name was given
  KE_IMP_LP_DECLINED = 3,   // the user declined the change of the company's key
};

// key: the package key (32 hexadecimal digits); name: the company name for a
// new key-ring entry (null or empty: none typed); type "listpack" or
// "listpack_kkpre"; fkn, year, mo, n: the package's company, period and run.
int imp_listpack(const keImpEnv &env, ke_xml_listpack *pack, const char *key, const char *name,
                 const char *type, int fkn, int year, int mo, int n, tev_el_estack *estack);

// The names of the files of dir that hold a miscellaneous document
// ("misc_pdf", "misc_data", "misc_csv") with the same type and first text as
// an entry of the package: the stored copies the package replaces. Nothing is
// removed. A stored list whose USERDATA cannot be read fails the call, or with
// skipUnreadable is taken as one the package does not replace. 0, or 1 with
// lines pushed.
int preImpDel(const ke_xml_listpack *pack, const char *dir, std::vector<std::string> *replaced,
              bool skipUnreadable, tev_el_estack *estack);

// Files the checked package into the existing folder dir: each entry is named
// by its type (a miscellaneous document gets the first free number, a stored
// copy that the package replaces counting as free; skipUnreadable as for
// preImpDel), stored enciphered with key (32 hexadecimal digits), and only
// when every entry is in place are the replaced copies removed. Until then nothing stored is removed. 0, or 1 with
// lines pushed.
int ke_imp_listpack_file(ke_xml_listpack *pack, const char *dir, const char *key,
                         bool skipUnreadable, tev_el_estack *estack);
