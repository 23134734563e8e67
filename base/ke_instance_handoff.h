#pragma once
// Files handed from a second start of the main program to the one that runs
// for the same user and computer (the instance lock refuses a second one):
// a spool folder "tevKesaOnlineImport-<host>" beside the lock file, in the
// user's private runtime folder (ke_instance_lock::folder). The second start
// writes one request there, the absolute paths of its files, and waits; the
// running program looks into the folder, claims each request by renaming it
// and imports its files. A request not claimed in time is withdrawn by its
// sender (removed), so each one is either taken by the running program or
// told back to the clerk by the sender, never both and never lost unsaid.
//
// Only this user can enter the folder: it is made 0700 and refused when it
// is a link, another user's or open to others; a request is read only when
// it is a regular file of this user with one name and a size within bounds.

#include <string>
#include <vector>

struct tev_el_estack;

class ke_instance_handoff {
 public:
  // At most this many files in one request, as the import takes them.
  static constexpr size_t kMaxFiles = 30;

  // The folder (made when missing); empty with a line pushed when there is
  // no private folder for it.
  static std::string folder(tev_el_estack *estack);

  // Writes a request with files (absolute paths, none empty and none holding
  // a NUL) into folder; its path in *request. 0, or 1 with a line pushed.
  static int send(const std::string &folder, const std::vector<std::string> &files,
                  std::string *request, tev_el_estack *estack);
  // Waits up to timeoutMs for the request to be claimed: true when the
  // running program took it, false when it was withdrawn unclaimed.
  static bool awaitTaken(const std::string &request, int timeoutMs);

  // Claims every waiting request of folder, oldest first, and gives the
  // files of each. A request that cannot be read as one (a link, another
  // user's file, a fifo, too large, not of this format) is removed and named
  // on estack; *refused counts them (when given).
  static std::vector<std::vector<std::string>> receive(const std::string &folder,
                                                       tev_el_estack *estack,
                                                       int *refused = nullptr);
  // Removes what a running program left claimed but unread (it ended while
  // it read them); for the program that holds the instance lock.
  static void clearClaimed(const std::string &folder);
};
