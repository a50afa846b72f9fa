// Keys are P-256, certificates X.509 v3 valid from an hour ago for a day;
// any OpenSSL failure aborts the test run, since no test can go on without.
#include "tests/support/test_certificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The overloads let one deleter type serve keys, certificates and memory BIOs.
struct OpenSslFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* certificate) const { X509_free(certificate); }
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using Certificate = std::unique_ptr<X509, OpenSslFree>;

// Every OpenSSL failure ends the run here, with no error to report.
void require(bool ok) {
  if (!ok) std::abort();
}

Key new_key() {
  Key key(EVP_EC_gen("P-256"));
  require(key != nullptr);
  return key;
}

// The context names `issuer` as the signer, which is where the authority key identifier takes its
// key id from.
void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  require(extension != nullptr);
  require(X509_add_ext(certificate, extension, -1) == 1);
  X509_EXTENSION_free(extension);
}

struct Extension {
  int nid;
  std::string value;
};

// A certificate for `key` named `common_name` with `extensions`, signed by
// `issuer_key` as `issuer` (null: by itself).
Certificate new_certificate(EVP_PKEY* key, const char* common_name,
                            const std::vector<Extension>& extensions, X509* issuer,
                            EVP_PKEY* issuer_key, long serial) {
  Certificate certificate(X509_new());
  require(certificate != nullptr);
  X509* c = certificate.get();
  // Version values start at 0, so 2 marks an X.509 v3 certificate, which extensions require.
  require(X509_set_version(c, 2) == 1);
  require(ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1);
  // The certificate is valid from an hour before its creation to a day after it, so it is accepted
  // at once even if the clock is a little behind.
  require(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr);
  require(X509_gmtime_adj(X509_getm_notAfter(c), 86400) != nullptr);
  require(X509_set_pubkey(c, key) == 1);
  X509_NAME* name = X509_get_subject_name(c);
  require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(common_name), -1, -1,
                                     0) == 1);
  // A certificate without an issuer names itself as issuer, which makes it self-signed.
  require(X509_set_issuer_name(c, issuer != nullptr ? X509_get_subject_name(issuer) : name) == 1);
  X509* signer = issuer != nullptr ? issuer : c;
  // The subject key identifier comes first. For a self-signed certificate the signer is the
  // certificate itself, and keyid:always on the next line needs that identifier to exist.
  add_extension(c, signer, NID_subject_key_identifier, "hash");
  add_extension(c, signer, NID_authority_key_identifier, "keyid:always");
  for (const Extension& extension : extensions) {
    add_extension(c, signer, extension.nid, extension.value.c_str());
  }
  // X509_sign returns the signature's size, so any positive value is success.
  require(X509_sign(c, issuer_key, EVP_sha256()) > 0);
  return certificate;
}

template <class Write>
std::string pem_text(Write write) {
  std::unique_ptr<BIO, OpenSslFree> bio(BIO_new(BIO_s_mem()));
  require(bio != nullptr && write(bio.get()) == 1);
  char* data = nullptr;
  // `data` points into the BIO's own memory, so it is copied into a string before the BIO is
  // freed.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string certificate_pem(X509* certificate) {
  return pem_text([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate); });
}

std::string key_pem(EVP_PKEY* key) {
  return pem_text([&](BIO* bio) {
    return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  });
}

std::vector<Extension> server_extensions(std::string_view ip) {
  return {{NID_basic_constraints, "critical,CA:FALSE"},
          {NID_ext_key_usage, "serverAuth"},
          {NID_subject_alt_name, "IP:" + std::string(ip)}};
}

}  // namespace

// A self-signed authority (serial 1) signs a server certificate (serial 2). The result holds the
// authority's certificate, then the server's certificate and key.
TestCertificates make_test_certificates(std::string_view ip) {
  Key authority_key = new_key();
  Certificate authority = new_certificate(authority_key.get(), "Test Authority",
                                          {{NID_basic_constraints, "critical,CA:TRUE"},
                                           {NID_key_usage, "critical,keyCertSign,cRLSign"}},
                                          nullptr, authority_key.get(), 1);
  Key server_key = new_key();
  Certificate server = new_certificate(server_key.get(), "Test Server", server_extensions(ip),
                                       authority.get(), authority_key.get(), 2);
  return {certificate_pem(authority.get()), certificate_pem(server.get()),
          key_pem(server_key.get())};
}

TestCertificates make_self_signed_certificates() {
  Key key = new_key();
  Certificate certificate = new_certificate(key.get(), "127.0.0.1", server_extensions("127.0.0.1"),
                                            nullptr, key.get(), 1);
  const std::string pem = certificate_pem(certificate.get());
  // The same PEM fills both the authority and the server places, so trusting that authority means
  // trusting exactly this one certificate.
  return {pem, pem, key_pem(key.get())};
}
