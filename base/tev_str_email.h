#pragma once
// Syntax check of e-mail addresses (RFC 822 specials, quoted local parts).

// 1 when the address passes the check, else 0.
int wd_email_valid(const char *address);
