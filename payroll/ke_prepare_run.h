#pragma once
// The run package of the current payroll period (document "KE_PACK"): the
// difference of the company and employee files against the previous period,
// the recalculation and wage-sum entries, the period info with the run
// options and, when the settings ask for it, the company's notes; enciphered
// with an AES key that travels sealed with the service's public key
// "<program directory>/etc/tev.pub". Without a file name only the change
// protocol is computed and no file is written or changed.

struct keRunEnv;
struct tev_el_estack;
struct tev_xml2_diff_prot;
class tevqKesaIf;

// The service's public key in the etc folder of the program directory.
#define KE_RUN_SERVICE_KEY "tev.pub"

// The options a run passes into the package's period info.
struct keRunOptions {
  bool isFinal = false;       // IS_FINAL "1"
  bool preBa = false;         // FL_PRE_BA "1" (provisional run for the contribution estimate)
  bool autoRun = false;       // AUTO_RUN "1"
  const char *message = nullptr;     // TEV_MSG
  bool flReturnMail = false;  // FL_RETURN_MAIL "1"
  const char *returnMail = nullptr;  // RETURN_MAIL
  bool flEil = false;         // FL_EIL "1" (express order)
  bool skipDeleted = false;   // leave out employees marked deleted
};

// path: the package file, or null for the protocol only; prot: the change
// protocol to append to (may be null); protFlags: flags of the protocol
// builder (0x40 also makes an absent field equal "off"). 0, or 1 with lines
// pushed; nothing is written on failure.
int keRunPrepare(const keRunEnv &env, const char *path, struct tev_xml2_diff_prot *prot, int protFlags,
                 const keRunOptions &options, tev_el_estack *estack);

// The same over the main window's working state; failures lie on the
// application's error stack. reserved: not used (0).
int kePrepareRun(tevqKesaIf *mw, const char *path, struct tev_xml2_diff_prot *prot, int protFlags,
                 int reserved, bool isFinal, bool preBa, bool autoRun, const char *message,
                 bool flReturnMail, const char *returnMail, bool flEil, bool skipDeleted);
