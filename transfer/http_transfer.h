#pragma once
// The document-server client's file layer: enciphered documents, MD5 digest
// texts and the helpers for its temporary files.
//
// An enciphered document is the 16-byte initialisation vector followed by the
// AES-256-CBC ciphertext (PKCS#7 padding) of the plain bytes; the key is the
// company's 32-byte firm secret as it stands. There is no header and no
// authentication code. Every failure is thrown as a std::string that ends with
// " [http_transfer.cpp#<line>]".

#include <string>

namespace tevDocuments {

class HttpTransfer {
 public:
  // Enciphers source into target. With a digest string, it receives the MD5
  // digest text of the plain bytes. The target is replaced in one step: a
  // failure leaves an existing target as it was and no partial file behind.
  static void encryptFile(const std::string &secret, const std::string &source,
                          const std::string &target, std::string *digest = nullptr);
  // Deciphers an enciphered document; the target is replaced only on success.
  static void decryptFile(const std::string &secret, const std::string &source,
                          const std::string &target);
};

// The MD5 digest of the whole file as 32 lowercase hexadecimal digits.
void md5File(const std::string &path, std::string &digest);
// Removes a file; an empty path, "-" and a missing file are no failure (errno
// is then 0).
void removeFile(const std::string &path);
// Moves source over target, replacing an existing target in one step.
void renameFile(const std::string &source, const std::string &target);
// A fresh initialisation vector from the system's random source.
void randomIv(unsigned char iv[16]);

}  // namespace tevDocuments
