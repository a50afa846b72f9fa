// One HTTP exchange over libcurl, driven on the caller's thread from the
// calls that wait for it: the body is handed out as it arrives through a
// small window, so the layer never holds it whole.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What one request asks for, in the terms of curl. The address comes in
// parts, so that none of them can be read as another.
struct TransferSpec {
  std::string scheme;  // "http" or "https"
  std::string host;    // a name or an address, an IPv6 one in brackets
  int port = 0;
  // Path and query from the leading '/', in printable ASCII but '#': curl's
  // parser escapes any other byte itself, in lower case and in the path only.
  std::string target;
  std::string verb;  // "GET", "POST", "HEAD" or any other
  long http_version = CURL_HTTP_VERSION_1_1;
  std::string agent;                      // the User-Agent unless a header line gives one
  std::string proxy;                      // "http://host:port"; empty: direct
  std::vector<std::string> header_lines;  // in curl's list syntax
  std::optional<std::string> body;        // none: the request has no body
  bool follow_redirects = true;
  std::string redirect_protocols;  // the schemes a redirect may lead to: "http,https"
  bool cookies = true;             // read and fill the process's cookie jar
};

class Transfer {
 public:
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Starts the exchange and waits until the final reply's body begins or the
  // exchange ends. False when curl refuses the request.
  bool start(const TransferSpec& spec);
  // Copies up to `size` bytes of the body into `out`, waiting for them; 0 at
  // the end of the body or after a failure.
  std::size_t read(char* out, std::size_t size);
  // The last reply header block that arrived whole, lines ended by CR LF, an
  // empty line last; none when no block did.
  const std::optional<std::string>& headers() const { return headers_; }
  // Whether the exchange ended in an error (refused, cut off, timed out...).
  bool failed() const { return ended_ && result_ != CURLE_OK; }
  // Whether it was the deadline that ended the exchange.
  bool past_deadline() const { return past_deadline_; }
  // Whether a request went out on an established connection.
  bool connected() const { return connected_; }

 private:
  struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
  };
  struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };
  struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };

  CURLcode configure(const TransferSpec& spec);
  template <class Ready>
  void run_until(Ready ready);
  void collect_results();
  void end(CURLcode result);

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
  static int on_connected(void* self, char*, char*, int, int);

  // Declared in this order so that the easy handle goes first, then the
  // list it points to, then the multi handle it sits in.
  std::unique_ptr<CURLM, MultiCleanup> multi_;
  std::unique_ptr<curl_slist, ListCleanup> header_list_;
  std::unique_ptr<CURL, EasyCleanup> easy_;

  long idle_timeout_ms_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  bool past_deadline_ = false;
  bool connected_ = false;  // the request went out on an established connection
  std::optional<std::string> headers_;
  std::string header_block_;  // the block being received
  bool in_header_block_ = false;
  std::string window_;  // body bytes not yet read, from window_start_ on
  std::size_t window_start_ = 0;
  bool paused_ = false;  // curl holds back body bytes until the window is read
  bool ended_ = false;
  CURLcode result_ = CURLE_OK;
};
