// The run options after a control check as a table of counts and choices,
// and the check of the return e-mail address.

#include <string>

#include <gtest/gtest.h>

#include "ke_run_state.h"

namespace {

// Checks two functions against tables of inputs and expected results. Each StateCase row is copied
// into a keRunStateIn, passed to keRunStateOf, and compared field by field with the state that
// comes back. The second table pairs an address with the message keRunMailFault must give, an
// empty message meaning that the address passes. The rows share no state, so their order does not
// matter.
struct StateCase {
  const char *what;
  int hints, errors, allowed;
  bool ignore, finalTicked;
  // Expected: ignore box enabled, options enabled, final enabled,
  // provisional ticked, estimate ticked, estimate enabled, repeat/print enabled.
  bool ign, opts, fin, prov, est, estEn, repeat;
};

TEST(RunState, OptionsFollowTheCheck) {
  // The ignore box opens when there is something to ignore and each error is allowed: 2 errors
  // with 1 allowed keep it shut, 2 with 2 open it. An ignore tick counts only then. Any error
  // rules out the final run, so a ticked final falls back to provisional, and it also clears the
  // estimate. Counts of -1 stand for no check yet and differ from 0, which unlocks the options.
  const StateCase cases[] = {
      {"before the first check", -1, -1, 0, false, false, false, false, false, true, false, false, false},
      {"clean, provisional", 0, 0, 0, false, false, false, true, true, true, true, true, false},
      {"clean, final chosen", 0, 0, 0, false, true, false, true, true, false, false, false, false},
      {"hints, not ignored", 3, 0, 0, false, false, true, false, false, true, true, false, true},
      {"hints ignored, final", 3, 0, 0, true, true, true, true, true, false, false, false, true},
      {"hints ignored, provisional", 3, 0, 0, true, false, true, true, true, true, true, true, true},
      {"errors, none allowed", 0, 2, 0, false, false, false, false, false, true, false, false, true},
      {"errors, none allowed, ignore ticked", 1, 2, 0, true, false, false, false, false, true, false, false, true},
      {"errors partly allowed", 0, 2, 1, true, false, false, false, false, true, false, false, true},
      {"two allowed errors, not ignored", 0, 2, 2, false, false, true, false, false, true, false, false, true},
      {"two allowed errors ignored: only provisional", 0, 2, 2, true, true, true, true, false, true, false, false, true},
      {"allowed errors and hints ignored", 4, 1, 1, true, false, true, true, false, true, false, false, true},
  };
  for (const StateCase &c : cases) {
    SCOPED_TRACE(c.what);
    keRunStateIn in;
    in.hints = c.hints;
    in.errors = c.errors;
    in.allowed = c.allowed;
    in.ignoreHints = c.ignore;
    in.finalTicked = c.finalTicked;
    const keRunState s = keRunStateOf(in);
    EXPECT_EQ(s.ignoreEnabled, c.ign);
    EXPECT_EQ(s.optionsEnabled, c.opts);
    EXPECT_EQ(s.finalEnabled, c.fin);
    EXPECT_EQ(s.provisionalTicked, c.prov);
    EXPECT_EQ(s.estimateTicked, c.est);
    EXPECT_EQ(s.estimateEnabled, c.estEn);
    EXPECT_EQ(s.repeatEnabled, c.repeat);
    // Print has no column of its own: it must follow repeat.
    EXPECT_EQ(s.printEnabled, c.repeat);
  }
}

TEST(RunState, ReturnAddressCheck) {
  // A missing '@' or a missing dot can show only once the whole text is read. Dots before the '@'
  // do not count, so "lohn.x@muster" fails although it has one, and several after it are fine.
  const struct {
    const char *address;
    const char *message;  // empty: passes
  } cases[] = {
      {"", ""},
      {"lohn@muster.de", ""},
      {"a.b@c.d.e", ""},
      {"lohn @muster.de", "Die E-Mail Adresse darf keine Leerzeichen oder Tabs enthalten."},
      {"lohn@mus\tter.de", "Die E-Mail Adresse darf keine Leerzeichen oder Tabs enthalten."},
      {"lohn;x@muster.de", "Die E-Mail Adresse enthält ein unerlaubtes Zeichen: ';'."},
      {"<lohn@muster.de>", "Die E-Mail Adresse enthält ein unerlaubtes Zeichen: '<'."},
      {"lohn@mu@ster.de", "Die E-Mail Adresse darf nur ein '@' enthalten."},
      {"@muster.de", "Die E-Mail Adresse muß mindestens ein Zeichen vor dem '@' Zeichen haben."},
      {"lohn.muster.de", "Die E-Mail Adresse muß genau ein '@' Zeichen enthalten."},
      {"lohn.x@muster", "Die E-Mail Adresse muß mindestens einen Punkt '.' nach dem '@' Zeichen enthalten."},
      // Scanned from the start: the first fault found is the one reported.
      {"a b@@", "Die E-Mail Adresse darf keine Leerzeichen oder Tabs enthalten."},
      {"@a@b.de", "Die E-Mail Adresse muß mindestens ein Zeichen vor dem '@' Zeichen haben."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(keRunMailFault(c.address), c.message);
  }
  // A null address counts as an empty one and passes.
  EXPECT_EQ(keRunMailFault(nullptr), "");
}

}  // namespace
