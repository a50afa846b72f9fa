// Host, port and path of a web address, cut as plain text.
#include "web/url.h"

#include "web/markers.h"
#include "web/numbers.h"
#include "web/search.h"

Text url_host(std::string_view url, bool main_domain_only, bool keep_port) {
  Text address = to_lower_case(url);
  // A trailing slash gives text_between a closing '/' to stop at, so "a.com" still yields host
  // "a.com".
  if (text_right(address, 1) != "/") address += "/";
  Text host;
  if (text_left(address, 8) == "https://") {
    host = text_between(address, "https://", "/");
  } else {
    if (find_text(address, "http://", 1) == -1) address = "http://" + address;
    host = text_between(address, "http://", "/");
  }
  if (main_domain_only) {
    const TextList labels = split_text(host, ".");
    if (labels.size() > 1) host = labels[labels.size() - 2] + "." + labels.back();
  }
  if (keep_port) return host;
  const int colon = find_text(host, ":", 1);
  // For "a.com:8080" this keeps "a.com".
  return colon == -1 ? host : text_left(host, colon - 1);
}

int url_port(std::string_view url) {
  const Text host = url_host(url, false, true);
  const int colon = find_text_from_end(host, ":");
  // For host "a.com:8080" this converts "8080", the text after the last ':'.
  if (colon != -1) return to_integer(text_right(host, text_length(host) - colon));
  return text_left(to_lower_case(url), 5) == "https" ? 443 : 80;
}

Text url_path(std::string_view url) {
  const int host_at = find_text(url, url_host(url), 1, true);
  // Searching from the host's position skips the slashes of the scheme; the returned path keeps
  // this '/'.
  const int slash = find_text(url, "/", host_at, true);
  return slash <= 0 ? Text("/") : text_right(url, text_length(url) - slash + 1);
}
