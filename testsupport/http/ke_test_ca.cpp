/*
 * Runs one chain of openssl commands in a directory held by the object, where the returned paths
 * point; use them only after ok().
 */
#include "ke_test_ca.h"

#include "ke_tempdir.h"

KeTestCa::KeTestCa(const std::string &name) : dir_(std::make_unique<KeTempDir>()) {
  std::string cmd =
      "cd '" + dir_->str() +
      "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout ca.key -out ca.pem -days 2 -subj '/CN=" + name + "' "
      "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign "
      "&& openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
      "-keyout srv.key -out srv.csr -subj '/CN=127.0.0.1' "
      "&& printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n"
      "extendedKeyUsage=serverAuth\\n' > ext.cnf "
      "&& openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
      "-out srv.pem -days 2 -extfile ext.cnf 2>&1";
  // The steps are joined by "&&", since each needs the files of the one before, so the first
  // failure gives the exit status. The brackets send the error output of the whole chain to
  // error_.
  ok_ = ke_run("(" + cmd + ") 2>&1", &error_) == 0;
}

KeTestCa::~KeTestCa() = default;

std::string KeTestCa::caFile() const { return dir_->file("ca.pem"); }
std::string KeTestCa::certFile() const { return dir_->file("srv.pem"); }
std::string KeTestCa::keyFile() const { return dir_->file("srv.key"); }
