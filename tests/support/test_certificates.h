// Throwaway TLS identities made in memory at test time, for a loopback
// server and for the client that is to trust (or distrust) it.
#pragma once

#include <string>
#include <string_view>

struct TestCertificates {
  std::string authority_pem;  // what a client trusts to accept the server
  std::string server_certificate_pem;
  std::string server_key_pem;
};

// A new certificate authority and a server certificate it signed for the
// address `ip`.
TestCertificates make_test_certificates(std::string_view ip = "127.0.0.1");

// A server certificate for 127.0.0.1 signed by its own key; its authority is
// the certificate itself.
TestCertificates make_self_signed_certificates();
