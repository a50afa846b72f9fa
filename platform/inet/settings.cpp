// The process-wide state of the HTTP client. Everything here is guarded by a
// mutex, as tests may run requests from several threads.
#include "platform/inet/settings.h"

#include <memory>
#include <mutex>

namespace {

// Guards `settings`; current_settings hands out a copy under this lock, so a caller keeps one
// consistent set even when a test changes it meanwhile.
std::mutex settings_mutex;
InetSettings settings;

// curl's share calls these around every use of the jar.
std::mutex jar_mutex;
// One mutex serves every share lock request whatever the data or access asked for, which suffices
// since only cookies are shared.
void lock_jar(CURL*, curl_lock_data, curl_lock_access, void*) { jar_mutex.lock(); }
void unlock_jar(CURL*, curl_lock_data, void*) { jar_mutex.unlock(); }

struct ShareCleanup {
  void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};

}  // namespace

InetSettings current_settings() {
  std::lock_guard lock(settings_mutex);
  return settings;
}

void set_trusted_certificates(std::string pem) {
  std::lock_guard lock(settings_mutex);
  settings.trusted_pem = std::move(pem);
}

void set_timeouts(long connect_ms, long idle_ms) {
  std::lock_guard lock(settings_mutex);
  // A value of 0 or below restores that field's default: set_timeouts(0, 5000) gives 60000 and
  // 5000.
  settings.connect_timeout_ms = connect_ms > 0 ? connect_ms : InetSettings{}.connect_timeout_ms;
  settings.idle_timeout_ms = idle_ms > 0 ? idle_ms : InetSettings{}.idle_timeout_ms;
}

void set_deadline(long deadline_ms) {
  std::lock_guard lock(settings_mutex);
  settings.deadline_ms = deadline_ms > 0 ? deadline_ms : InetSettings{}.deadline_ms;
}

void ready_curl() {
  // The static makes curl_global_init run on the first call only, even when threads race.
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)result;  // a failure shows again at curl_easy_init
}

CURLSH* cookie_jar() {
  // Built on the first call; if any setopt fails the share is freed, and null is returned from
  // then on.
  static const std::unique_ptr<CURLSH, ShareCleanup> jar = [] {
    ready_curl();
    std::unique_ptr<CURLSH, ShareCleanup> share(curl_share_init());
    if (share == nullptr) return share;
    if (curl_share_setopt(share.get(), CURLSHOPT_LOCKFUNC, lock_jar) != CURLSHE_OK ||
        curl_share_setopt(share.get(), CURLSHOPT_UNLOCKFUNC, unlock_jar) != CURLSHE_OK ||
        curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
      share.reset();
    }
    return share;
  }();
  return jar.get();
}

void forget_cookies() {
  // A throwaway easy handle joined to the jar is the way to reach its cookies; "ALL" clears them.
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return;
  if (curl_easy_setopt(easy, CURLOPT_SHARE, cookie_jar()) == CURLE_OK) {
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
  }
  curl_easy_cleanup(easy);
}
