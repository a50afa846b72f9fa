// Sockets are non-blocking and every wait polls the socket together with an
// eventfd that the destructor signals, so stopping never waits on a client.
// Any failure to set a server up aborts the run: no test can go on without.
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

// Setup failures abort rather than throw, because the server thread has no test to report to.
void require(bool ok) {
  if (!ok) std::abort();
}

// The value of the header `name` (letter case ignored) in a request head, or "".
std::string header_value(std::string_view head, std::string_view name) {
  // Skips the request line. When no CRLF follows the last header line, `end` is npos, so the
  // substring takes the rest and the loop ends.
  std::size_t start = head.find("\r\n");
  while (start != std::string_view::npos && start + 2 < head.size()) {
    start += 2;
    const std::size_t end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, end - start);
    // Matches only a whole name followed by a colon. For "content-length: 12" with the name
    // "Content-Length" (14 letters), line[14] is ':' and the value "12" starts after the spaces. A
    // header "Content-Length-X" fails at line[14].
    if (line.size() > name.size() && line[name.size()] == ':' &&
        std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string_view::npos ? "" : std::string(line.substr(value));
    }
    start = end;
  }
  return "";
}

// Binds `fd` to 127.0.0.1 on `port` (0: one the system picks), and returns the port.
int bind_loopback(int fd, int port) {
  // SO_REUSEADDR lets a fixed port be bound again while an earlier socket on it is still in
  // TIME_WAIT.
  const int reuse = 1;
  require(setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) == 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // getsockname reads the port back, which is how the system's choice becomes known when `port` is
  // 0.
  require(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0);
  return ntohs(address.sin_port);
}

// A non-blocking socket connected to 127.0.0.1:`port`, or -1.
int connect_loopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  require(fd >= 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The connect blocks, which is brief on loopback; the socket turns non-blocking only afterwards.
  // A refused connection, as on a RefusingPort, gives -1, while a failure to create the socket
  // aborts.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

ssl_ctx_st* new_tls_context(const TestCertificates& identity) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  require(context != nullptr);
  // The generic lambda takes any PEM_read_bio_* function, so one helper reads both the certificate
  // and the key.
  auto read_pem = [](const std::string& pem, auto read) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    require(bio != nullptr);
    auto* object = read(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    require(object != nullptr);
    return object;
  };
  X509* certificate = read_pem(identity.server_certificate_pem, PEM_read_bio_X509);
  EVP_PKEY* key = read_pem(identity.server_key_pem, PEM_read_bio_PrivateKey);
  require(SSL_CTX_use_certificate(context, certificate) == 1);
  require(SSL_CTX_use_PrivateKey(context, key) == 1);
  // The context keeps its own references to the certificate and key, so the local ones are freed
  // here.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return context;
}

// The time between two bytes of a trickle.
constexpr std::chrono::milliseconds trickle_pace{10};

// Lower-case letters, the stuff of every filler.
const std::string& filler_piece() {
  // Built once on first use. Byte i is 'a' + i % 26, so byte 27 is 'b'.
  static const std::string piece = [] {
    std::string letters(64 * 1024, 'a');
    for (std::size_t i = 0; i < letters.size(); ++i) letters[i] = static_cast<char>('a' + i % 26);
    return letters;
  }();
  return piece;
}

}  // namespace

void TlsContextFree::operator()(ssl_ctx_st* context) const { SSL_CTX_free(context); }

Peer::Peer(int fd, int stop_fd, ssl_ctx_st* tls) : fd_(fd), stop_fd_(stop_fd) {
  if (tls != nullptr) {
    ssl_ = SSL_new(tls);
    require(ssl_ != nullptr && SSL_set_fd(ssl_, fd_) == 1);
  }
}

// The Peer owns both the socket and the TLS object; SSL_free accepts null for plain TCP.
Peer::~Peer() {
  SSL_free(ssl_);
  close(fd_);
}

// Blocks with no timeout. The result is true only when the stop signal is quiet and the socket
// reported something. POLLERR and POLLHUP count as ready, so the next read or write reports the
// error itself.
bool Peer::wait_for(short events) {
  pollfd fds[] = {{fd_, events, 0}, {stop_fd_, POLLIN, 0}};
  while (poll(fds, 2, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return fds[1].revents == 0 && fds[0].revents != 0;
}

bool Peer::retry_tls(int result) {
  const int error = SSL_get_error(ssl_, result);
  if (error == SSL_ERROR_WANT_READ) return wait_for(POLLIN);
  if (error == SSL_ERROR_WANT_WRITE) return wait_for(POLLOUT);
  // For any other outcome, the thread's OpenSSL error queue is cleared so that a later call on
  // this thread sees no stale error.
  ERR_clear_error();
  return false;
}

bool Peer::handshake() {
  if (ssl_ == nullptr) return true;
  for (;;) {
    const int result = SSL_accept(ssl_);
    if (result == 1) return true;
    if (!retry_tls(result)) return false;
  }
}

// A closed connection gives 0 on both paths. SSL_read_ex fails on a close, retry_tls gives false,
// and recv returns 0. EAGAIN waits for input and then tries again.
std::size_t Peer::receive(char* data, std::size_t size) {
  for (;;) {
    if (ssl_ != nullptr) {
      std::size_t count = 0;
      const int result = SSL_read_ex(ssl_, data, size, &count);
      if (result == 1) return count;
      if (!retry_tls(result)) return 0;
    } else {
      const ssize_t count = recv(fd_, data, size, 0);
      if (count >= 0) return static_cast<std::size_t>(count);
      if ((errno != EAGAIN && errno != EINTR) || !wait_for(POLLIN)) return 0;
    }
  }
}

// `count` stays 0 after a wait, so the same bytes are offered again; OpenSSL requires a retried
// write to use the same buffer.
bool Peer::send(std::string_view data) {
  while (!data.empty()) {
    std::size_t count = 0;
    if (ssl_ != nullptr) {
      const int result = SSL_write_ex(ssl_, data.data(), data.size(), &count);
      if (result != 1 && !retry_tls(result)) return false;
    } else {
      // MSG_NOSIGNAL turns a write to a client that has gone into an EPIPE error instead of a
      // SIGPIPE that would end the test process.
      const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (sent >= 0) {
        count = static_cast<std::size_t>(sent);
      } else if ((errno != EAGAIN && errno != EINTR) || !wait_for(POLLOUT)) {
        return false;
      }
    }
    data.remove_prefix(count);
  }
  return true;
}

// Polls only the stop signal, with the time that is left. A timeout (0) means the full time
// passed. A stop (ready > 0) or an error gives false, and EINTR recomputes the time left.
bool Peer::pause(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd stop{stop_fd_, POLLIN, 0};
    const int ready = poll(&stop, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready == 0) return true;
    if (ready > 0 || errno != EINTR) return false;
  }
}

void Peer::wait_until_closed() {
  char discard[4096];
  while (receive(discard, sizeof discard) > 0) {
  }
}

// If the client closes before the empty line, the bytes read so far are returned, which is empty
// when it sent nothing.
std::string read_request(Peer& peer) {
  std::string request;
  char piece[16 * 1024];
  std::size_t head_end = std::string::npos;
  while (head_end == std::string::npos) {
    const std::size_t count = peer.receive(piece, sizeof piece);
    if (count == 0) return request;
    request.append(piece, count);
    head_end = request.find("\r\n\r\n");
  }
  // Without a Content-Length header, strtoull reads "" as 0, so no body is read.
  const std::size_t body_size = std::strtoull(
      header_value(std::string_view(request).substr(0, head_end), "Content-Length").c_str(),
      nullptr, 10);
  // For example, an empty line at offset 100 and a Content-Length of 12 give 116 bytes in all.
  const std::size_t size = head_end + 4 + body_size;
  while (request.size() < size) {
    // Reads no further than the declared end, so bytes past it stay unread on the socket.
    const std::size_t count = peer.receive(piece, std::min(sizeof piece, size - request.size()));
    if (count == 0) break;
    request.append(piece, count);
  }
  return request;
}

// The listening socket is non-blocking, so accept4 after a poll cannot block if the connection
// vanished in between. The eventfd is the stop signal that every Peer also polls.
LoopbackServer::LoopbackServer(Serve serve, ssl_ctx_st* tls, int port)
    : serve_(std::move(serve)), tls_(tls) {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  stop_fd_ = eventfd(0, EFD_CLOEXEC);
  require(listen_fd_ >= 0 && stop_fd_ >= 0);
  port_ = bind_loopback(listen_fd_, port);
  require(listen(listen_fd_, 16) == 0);
  // The thread starts last, after port_ and the descriptors are set, because run() reads them.
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  const std::uint64_t one = 1;
  // Nothing ever reads the eventfd, so after this write it stays readable, and every current and
  // later poll on it wakes. The join comes before the closes so the thread never polls closed
  // descriptors.
  require(write(stop_fd_, &one, sizeof one) == sizeof one);
  thread_.join();
  close(listen_fd_);
  close(stop_fd_);
}

// Serves one connection at a time on this thread; further clients wait in the backlog of 16. Each
// Peer is destroyed at the end of its iteration, which closes its connection.
void LoopbackServer::run() {
  for (;;) {
    pollfd fds[] = {{listen_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // A failed accept, such as EAGAIN when the client is already gone, just goes back to polling.
    if (fd < 0) continue;
    Peer peer(fd, stop_fd_, tls_);
    if (peer.handshake()) serve_(peer);
  }
}

CannedServer::CannedServer(std::vector<CannedReply> replies)
    : replies_(std::move(replies)),
      secure_(false),
      server_([this](Peer& peer) { serve(peer); }, nullptr) {}

// tls_ is declared before server_ and so is set before the server starts, which lets tls_.get() be
// passed in.
CannedServer::CannedServer(std::vector<CannedReply> replies, const TestCertificates& identity)
    : replies_(std::move(replies)),
      secure_(true),
      tls_(new_tls_context(identity)),
      server_([this](Peer& peer) { serve(peer); }, tls_.get()) {}

std::string CannedServer::url(std::string_view path) const {
  return (secure_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port()) +
         std::string(path);
}

std::vector<std::string> CannedServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void CannedServer::serve(Peer& peer) {
  std::string request = read_request(peer);
  if (request.empty()) return;
  std::size_t index;
  {
    std::lock_guard lock(mutex_);
    // Request n, counted from 0, gets reply n, or the last reply once they run out. With two
    // replies, the third request gets min(2, 1) = 1.
    index = std::min(requests_.size(), replies_.size() - 1);
    requests_.push_back(std::move(request));
  }
  const CannedReply& reply = replies_[index];
  const std::string_view bytes = reply.bytes;
  // With trickle_from at its npos default, every byte goes at once. With 10 bytes and trickle_from
  // 4, four go at once and the other six go one by one, about 60 ms in all.
  const std::size_t at_once = std::min(reply.trickle_from, bytes.size());
  if (!peer.pause(reply.silence) || !peer.send(bytes.substr(0, at_once))) return;
  for (std::size_t at = at_once; at < bytes.size(); ++at) {
    if (!peer.pause(trickle_pace) || !peer.send(bytes.substr(at, 1))) return;
  }
  // Sent in pieces of at most 64 KiB; a filler of 100000 bytes goes as 65536 and then 34464.
  for (std::size_t left = reply.filler; left > 0;) {
    const std::size_t count = std::min(left, filler_piece().size());
    if (!peer.send(std::string_view(filler_piece()).substr(0, count))) return;
    left -= count;
  }
  // Without hold_open, returning lets run() destroy the Peer, which closes the connection after
  // the reply.
  if (reply.hold_open) peer.wait_until_closed();
}

// The socket is bound but never listens, and it holds the port for as long as this object lives,
// so no other socket can take it.
RefusingPort::RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  require(fd_ >= 0);
  port_ = bind_loopback(fd_, 0);
}

RefusingPort::~RefusingPort() { close(fd_); }

ForwardProxy::ForwardProxy() : server_([this](Peer& peer) { serve(peer); }, nullptr) {}

std::string ForwardProxy::address() const { return "127.0.0.1:" + std::to_string(port()); }

std::vector<std::string> ForwardProxy::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Only "http://127.0.0.1:port/..." is served; anything else gets a 502.
void ForwardProxy::serve(Peer& client) {
  const std::string request = read_request(client);
  if (request.empty()) return;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  const std::size_t method_end = request.find(' ');
  const std::string_view prefix = "http://127.0.0.1:";
  const std::size_t address = method_end + 1;
  const std::size_t path = request.find('/', address + prefix.size());
  const int port = std::atoi(request.c_str() + address + prefix.size());
  // Connects only when the address has the exact prefix and a path; anything else gets the 502.
  const int fd = request.compare(address, prefix.size(), prefix) == 0 && path != std::string::npos
                     ? connect_loopback(port)
                     : -1;
  if (fd < 0) {
    client.send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  // The origin connection shares the client's stop signal, so its waits also end when the server
  // stops.
  Peer origin(fd, client.stop_fd(), nullptr);
  if (!origin.send(request.substr(0, address) + request.substr(path))) return;
  char piece[16 * 1024];
  // Relays until the origin closes or fails, or until the client stops taking bytes.
  while (const std::size_t count = origin.receive(piece, sizeof piece)) {
    if (!client.send(std::string_view(piece, count))) return;
  }
}
