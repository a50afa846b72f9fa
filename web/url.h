// Taking a web address apart for the HTTP request: plain text cuts that
// recognise "https://" at the start and "http://" anywhere, in any case.
#pragma once

#include "web/text.h"

// The host part of `url` in lower case; without the port unless `keep_port`;
// cut to its last two dot-separated labels when `main_domain_only`.
Text url_host(std::string_view url, bool main_domain_only = false, bool keep_port = false);

// The number after the last ':' of the host part, else 443 for an address
// that begins with "https" and 80 otherwise.
int url_port(std::string_view url);

// The address from the first '/' after the host to its end, in the caller's
// letter case; "/" when there is none.
Text url_path(std::string_view url);
