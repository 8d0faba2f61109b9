// Where a redirect leads: its Location against the address of the request that it answers (RFC 9110,
// section 10.2.2, and RFC 3986, section 5).
#pragma once

#include <optional>
#include <string>

struct HttpTarget {
  std::string Host;
  uint16_t Port = 80;
  // From its "/", with the query if there is one.
  std::string Path;
};

enum class LocationRefusal { None, Secure, Unusable };

// Nothing for a Location that this client cannot follow: a secure one, another scheme, one with a user's name
// or an unreadable port. `refusal` says which.
std::optional<HttpTarget> FollowLocation(const HttpTarget& from, std::string_view location,
                                         LocationRefusal& refusal);
