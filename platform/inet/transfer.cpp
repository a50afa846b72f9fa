// The exchange runs only inside start() and read(): each waits on curl's
// multi interface until what it needs has arrived, so no thread is started
// and the body is buffered no further than one window ahead of the reader.
#include "platform/inet/transfer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/inet/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// Body bytes the transfer takes in before it waits for the reader.
constexpr std::size_t window_size = 64 * 1024;
constexpr long max_redirects = 10;
// How long one wait lasts before the time-outs are looked at again.
constexpr long wait_slice_ms = 1000;

struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The address joined for curl to parse, which then finds each part where it
// was: the host passes curl's own host-name check, so no byte of it can pass
// for a user, a port or a path, and the target holds no '#'. Empty when the
// host is no host name ("someone@host", "host?"), which then fails like an
// unknown one. Joined rather than handed over in parts because curl's part
// setters rewrite the %-escapes of path and query, which go out as given.
std::string address(const TransferSpec& spec) {
  const std::unique_ptr<CURLU, UrlCleanup> check(curl_url());
  if (check == nullptr ||
      curl_url_set(check.get(), CURLUPART_HOST, spec.host.c_str(), 0) != CURLUE_OK) {
    return "";
  }
  return spec.scheme + "://" + spec.host + ":" + std::to_string(spec.port) + spec.target;
}

}  // namespace

bool Transfer::start(const TransferSpec& spec) {
  deadline_ = Clock::now() + std::chrono::milliseconds(current_settings().deadline_ms);
  ready_curl();
  multi_.reset(curl_multi_init());
  easy_.reset(curl_easy_init());
  if (multi_ == nullptr || easy_ == nullptr || configure(spec) != CURLE_OK ||
      curl_multi_add_handle(multi_.get(), easy_.get()) != CURLM_OK) {
    end(CURLE_FAILED_INIT);
    return false;
  }
  run_until([this] { return window_start_ < window_.size(); });
  return true;
}

CURLcode Transfer::configure(const TransferSpec& spec) {
  InetSettings settings = current_settings();
  idle_timeout_ms_ = settings.idle_timeout_ms;
  for (const std::string& line : spec.header_lines) {
    curl_slist* list = curl_slist_append(header_list_.get(), line.c_str());
    if (list == nullptr) return CURLE_OUT_OF_MEMORY;
    header_list_.release();
    header_list_.reset(list);
  }

  const std::string url = address(spec);
  if (url.empty()) return CURLE_URL_MALFORMAT;

  CURL* easy = easy_.get();
  CURLcode result = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (result == CURLE_OK) result = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PATH_AS_IS, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTP_VERSION, spec.http_version);
  set(CURLOPT_USERAGENT, spec.agent.c_str());
  set(CURLOPT_HTTPHEADER, header_list_.get());
  // An empty proxy and exclusion list keep the environment's proxy settings out.
  set(CURLOPT_PROXY, spec.proxy.c_str());
  set(CURLOPT_NOPROXY, "");
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(CURLOPT_FOLLOWLOCATION, spec.follow_redirects ? 1L : 0L);
  set(CURLOPT_MAXREDIRS, max_redirects);
  set(CURLOPT_REDIR_PROTOCOLS_STR, spec.redirect_protocols.c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.trusted_pem.empty()) {
    curl_blob trusted{settings.trusted_pem.data(), settings.trusted_pem.size(), CURL_BLOB_COPY};
    set(CURLOPT_CAINFO_BLOB, &trusted);
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  if (spec.body) {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body->size()));
    set(CURLOPT_COPYPOSTFIELDS, spec.body->c_str());
  }
  if (spec.verb == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (spec.verb != (spec.body ? "POST" : "GET")) {
    set(CURLOPT_CUSTOMREQUEST, spec.verb.c_str());
  }
  if (spec.cookies) {
    set(CURLOPT_SHARE, cookie_jar());
    set(CURLOPT_COOKIEFILE, "");  // the engine on, reading no file
  }
  set(CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  set(CURLOPT_HEADERDATA, this);
  set(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  set(CURLOPT_WRITEDATA, this);
  set(CURLOPT_PREREQFUNCTION, &Transfer::on_connected);
  set(CURLOPT_PREREQDATA, this);
  return result;
}

std::size_t Transfer::read(char* out, std::size_t size) {
  if (window_start_ == window_.size()) {
    window_.clear();
    window_start_ = 0;
    if (paused_ && !ended_) {
      paused_ = false;
      if (curl_easy_pause(easy_.get(), CURLPAUSE_CONT) != CURLE_OK) end(CURLE_RECV_ERROR);
    }
    run_until([this] { return window_start_ < window_.size(); });
  }
  const std::size_t count = std::min(size, window_.size() - window_start_);
  std::memcpy(out, window_.data() + window_start_, count);
  window_start_ += count;
  return count;
}

// Before the connection stands, curl's connect time-out rules; after it, the
// exchange ends when no byte has passed on its sockets, either way, for the
// idle time-out. A byte of a header line not yet whole counts too (curl hands
// lines over only whole, hence the sockets are watched, not the callbacks): a
// slow but live server is kept, and whatever trickles in, the deadline ends it.
template <class Ready>
void Transfer::run_until(Ready ready) {
  auto last_progress = Clock::now();
  bool connected_before = connected_;
  while (!ended_ && !ready()) {
    int running = 0;
    if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
      end(CURLE_FAILED_INIT);
      return;
    }
    collect_results();
    if (ended_ || ready()) return;

    const auto now = Clock::now();
    if (now >= deadline_) {
      past_deadline_ = true;
      end(CURLE_OPERATION_TIMEDOUT);
      return;
    }
    if (connected_ != connected_before) {
      connected_before = connected_;
      last_progress = now;
    }
    long wait_ms = std::min(
        wait_slice_ms,
        static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now).count()));
    if (connected_) {
      const auto idle =
          std::chrono::duration_cast<std::chrono::milliseconds>(now - last_progress).count();
      if (idle >= idle_timeout_ms_) {
        end(CURLE_OPERATION_TIMEDOUT);
        return;
      }
      wait_ms = std::min(wait_ms, idle_timeout_ms_ - static_cast<long>(idle));
    }
    int stirred = 0;  // sockets with bytes to read, room to write, or a close
    curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(wait_ms), &stirred);
    if (stirred > 0) last_progress = Clock::now();
  }
}

void Transfer::collect_results() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    end(result);
  }
}

void Transfer::end(CURLcode result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (multi_ != nullptr && easy_ != nullptr) curl_multi_remove_handle(multi_.get(), easy_.get());
}

// Each header line of each reply; a status line opens a block, the empty
// line closes it, and lines outside a block (trailers) are dropped.
std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  Transfer& transfer = *static_cast<Transfer*>(self);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    transfer.header_block_.clear();
    transfer.in_header_block_ = true;
  }
  if (!transfer.in_header_block_) return size * count;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  transfer.header_block_.append(line).append("\r\n");
  if (line.empty()) {
    transfer.headers_ = std::move(transfer.header_block_);
    transfer.header_block_.clear();
    transfer.in_header_block_ = false;
  }
  return size * count;
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  Transfer& transfer = *static_cast<Transfer*>(self);
  if (transfer.window_.size() - transfer.window_start_ >= window_size) {
    transfer.paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  transfer.window_.append(data, size * count);
  return size * count;
}

int Transfer::on_connected(void* self, char*, char*, int, int) {
  static_cast<Transfer*>(self)->connected_ = true;
  return CURL_PREREQFUNC_OK;
}
