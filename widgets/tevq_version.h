#pragma once
// Compiled-in version data of the programs.

// "YYMMDD.<ten hex digits of the source revision>".
const char *ke_build_id();
// "ke-ke<program version>".
const char *ke_version_tag();
// The program version, "25.0.4".
const char *ke_version();
