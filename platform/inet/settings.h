// What every request of the process shares: the cookie jar kept for the run,
// and the time limits and trusted certificates (the latter two changed by
// tests only).
#pragma once

#include <curl/curl.h>

#include <string>

struct InetSettings {
  std::string trusted_pem;  // empty: the system's certificate store
  long connect_timeout_ms = 60'000;
  long idle_timeout_ms = 30'000;  // no bytes for this long ends the exchange
  long deadline_ms = 120'000;     // the whole exchange, redirects included, fails past this
};

// A copy of the settings in force.
InetSettings current_settings();
// Replaces the trusted certificates; empty: the system's store.
void set_trusted_certificates(std::string pem);
// Replaces the time-outs; 0 restores a default.
void set_timeouts(long connect_ms, long idle_ms);
// Replaces the deadline; 0 restores the default.
void set_deadline(long deadline_ms);

// Initialises libcurl once for the process; every transfer calls it first.
void ready_curl();

// The process's cookie jar, a curl share that every request with cookies uses.
CURLSH* cookie_jar();
// Empties the jar.
void forget_cookies();
