// Servers on 127.0.0.1 that tests start for themselves: one that plays canned
// replies byte for byte and records each request, over plain TCP or TLS, and
// a small forward proxy. Each binds an ephemeral port, serves on its own
// thread, and is stopped and joined when it goes out of scope.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/test_certificates.h"

struct ssl_ctx_st;
struct ssl_st;

// Frees an OpenSSL context.
struct TlsContextFree {
  void operator()(ssl_ctx_st* context) const;
};

// One accepted connection, plain or TLS. Every wait also watches the
// server's stop signal, so a stopping server never hangs on a client.
class Peer {
 public:
  Peer(int fd, int stop_fd, ssl_ctx_st* tls);
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  ~Peer();

  // Completes the TLS handshake (nothing to do for plain TCP); false on failure.
  bool handshake();
  // Up to `size` bytes; 0 when the other side closed, on an error, or on stop.
  std::size_t receive(char* data, std::size_t size);
  // Sends all of `data`; false when that failed or the server stops.
  bool send(std::string_view data);
  // Returns when the other side closes the connection or the server stops.
  void wait_until_closed();
  // Lets `time` pass; false when the server stops meanwhile.
  bool pause(std::chrono::milliseconds time);
  // The server's stop signal, for the sockets a handler opens itself.
  int stop_fd() const { return stop_fd_; }

 private:
  // Waits until the socket is ready for `events`; false on stop or error.
  bool wait_for(short events);
  // After an OpenSSL call that did not finish: waits for what it needs and
  // says whether to call again.
  bool retry_tls(int result);

  int fd_;
  int stop_fd_;
  ssl_st* ssl_ = nullptr;
};

// Reads one request: the head up to its empty line, then as many body bytes
// as its Content-Length names. Empty when the client sent none.
std::string read_request(Peer& peer);

// Accepts connections one after another on its own thread and hands each to
// `serve`; listens on `port`, or on one the system picks when it is 0.
class LoopbackServer {
 public:
  using Serve = std::function<void(Peer&)>;
  LoopbackServer(Serve serve, ssl_ctx_st* tls, int port = 0);
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  int port() const { return port_; }

 private:
  void run();

  Serve serve_;
  ssl_ctx_st* tls_;
  int listen_fd_ = -1;
  int stop_fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// One canned reply: after `silence`, `bytes` as they are (those from
// `trickle_from` on one at a time, 10 ms apart), then `filler` bytes of
// lower-case letters streamed in pieces, then, with `hold_open`, silence on
// an open connection until the client goes or the server stops.
struct CannedReply {
  std::string bytes;
  std::size_t filler = 0;
  bool hold_open = false;
  std::chrono::milliseconds silence{};
  std::size_t trickle_from = std::string::npos;
};

// Answers the n-th request with the n-th reply (the last one again for every
// later request) and closes each connection after its reply.
class CannedServer {
 public:
  explicit CannedServer(std::vector<CannedReply> replies);
  // The same over TLS with the given identity.
  CannedServer(std::vector<CannedReply> replies, const TestCertificates& identity);
  CannedServer(const CannedServer&) = delete;
  CannedServer& operator=(const CannedServer&) = delete;

  int port() const { return server_.port(); }
  // "http://127.0.0.1:port" (https for TLS) followed by `path`.
  std::string url(std::string_view path = "/") const;
  // Each request received so far, head and body, byte for byte.
  std::vector<std::string> requests() const;

 private:
  void serve(Peer& peer);

  const std::vector<CannedReply> replies_;
  const bool secure_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::unique_ptr<ssl_ctx_st, TlsContextFree> tls_;
  LoopbackServer server_;  // last: stopped before the members it uses go
};

// A port on 127.0.0.1 that is bound but not listening, so that every
// connection to it is refused while this lives.
class RefusingPort {
 public:
  RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  ~RefusingPort();

  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A forward proxy for plain http to 127.0.0.1 only: takes a request with an
// absolute address, passes it on with the path alone, and relays the reply
// until the origin closes.
class ForwardProxy {
 public:
  ForwardProxy();

  int port() const { return server_.port(); }
  // "127.0.0.1:port", the form a proxy list names it in.
  std::string address() const;
  // Each request received so far, as the client sent it.
  std::vector<std::string> requests() const;

 private:
  void serve(Peer& peer);

  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  LoopbackServer server_;  // last: stopped before the members it uses go
};
