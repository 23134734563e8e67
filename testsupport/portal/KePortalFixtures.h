#pragma once
// The portal fixtures: the role keys made once by make_role_keys.sh with
// their password, and document bytes. (The test CA for HTTPS is KeTestCa of
// testsupport/http.)

#include <cstddef>
#include <cstdint>
#include <string>

#include "KePortalStandIn.h"

// The folder of the fixtures (testsupport/portal of the source tree).
std::string kePortalFixtureDir();
// The password of the roles' secret keys (and of the fixture users).
std::string kePortalFixturePassword();
// "role1" or "role2" with its keys, for the company fkn.
KePortalRole kePortalFixtureRole(const std::string &name, int32_t fkn);
// size bytes, the same for the same did, every byte value (NULs too).
std::string kePortalDocumentBytes(int32_t did, size_t size);
