#!/usr/bin/env bash
# Makes the OpenPGP keys of the two portal roles that the portal tests use:
# per role an armored secret key protected by the portal password and the
# armored public key, plus the primary key's fingerprint. Run it once by hand
# (the outputs are kept beside it); the tests never make keys.
#
#   bash testsupport/portal/make_role_keys.sh [output folder]
#
# ROLES, SIGN_ALGO and ENCR_ALGO choose other roles and algorithms; the fast
# roles of the stand-in tests (an Ed25519 primary with a Curve25519 subkey,
# unlocked without the prime checks an RSA key needs) were made with
#
#   ROLES="role3 role4" SIGN_ALGO=ed25519 ENCR_ALGO=cv25519 bash testsupport/portal/make_role_keys.sh
#
# Each role key is an RSA primary key for signing with an RSA subkey for
# encryption; the self-signatures use SHA-256 (SHA-1 ones are refused by
# librnp). The agent protects the exported secret keys with a low iteration
# count, so that unlocking them in a test is quick.
set -euo pipefail

out="${1:-$(cd "$(dirname "$0")" && pwd)}"
password="${PORTAL_TEST_PASSWORD:-Portal-Test-4711}"
home="$(mktemp -d)"
trap 'gpgconf --homedir "$home" --kill gpg-agent >/dev/null 2>&1 || true; rm -rf "$home"' EXIT
chmod 700 "$home"
echo "s2k-count 65536" >"$home/gpg-agent.conf"
echo "allow-loopback-pinentry" >>"$home/gpg-agent.conf"

g() {
  gpg --homedir "$home" --batch --quiet --pinentry-mode loopback --passphrase "$password" \
    --cert-digest-algo SHA256 --digest-algo SHA256 "$@"
}

for role in ${ROLES:-role1 role2}; do
  g --quick-gen-key "Portal ${role} <${role}@portal.invalid>" "${SIGN_ALGO:-rsa2048}" sign,cert never
  fpr="$(gpg --homedir "$home" --batch --with-colons --list-keys "${role}@portal.invalid" |
    awk -F: '$1 == "fpr" { print $10; exit }')"
  g --quick-add-key "$fpr" "${ENCR_ALGO:-rsa2048}" encr never
  g --armor --export "$fpr" >"$out/${role}.pub.asc"
  g --armor --export-secret-keys "$fpr" >"$out/${role}.sec.asc"
  echo "$fpr" >"$out/${role}.fpr"
done
echo "$password" >"$out/password.txt"
