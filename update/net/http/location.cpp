#include "update/net/http/location.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr std::string_view kPlainScheme = "http:";
constexpr std::string_view kSecureScheme = "https:";

char Lower(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), Lower);
  return lowered;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Lowered(text.substr(0, prefix.size())) == prefix;
}

// The path with its "." and ".." segments taken out (RFC 3986, section 5.2.4).
std::string WithoutDotSegments(std::string_view path) {
  const size_t query = std::min(path.find('?'), path.size());
  std::string_view rest = path.substr(0, query);
  std::vector<std::string_view> segments;
  bool ends_in_folder = false;
  while (!rest.empty()) {
    rest.remove_prefix(rest.front() == '/' ? 1 : 0);
    const std::string_view segment = rest.substr(0, rest.find('/'));
    rest.remove_prefix(segment.size());
    ends_in_folder = segment == "." || segment == ".." || (rest.empty() && segment.empty());
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (segment != "." && !(segment.empty() && rest.empty())) {
      segments.push_back(segment);
    }
  }
  std::string result;
  for (const std::string_view segment : segments) result.append("/").append(segment);
  if (result.empty() || ends_in_folder) result += '/';
  return result.append(path.substr(query));
}

// "host[:port]" from behind "//".
std::optional<HttpTarget> ReadAuthority(std::string_view authority) {
  if (authority.find('@') != authority.npos || authority.empty()) return std::nullopt;
  HttpTarget target;
  const size_t colon = authority.find(':');
  target.Host = Lowered(authority.substr(0, colon));
  if (target.Host.empty()) return std::nullopt;
  if (colon != authority.npos) {
    const std::string_view digits = authority.substr(colon + 1);
    const char* end = digits.data() + digits.size();
    const auto [last, error] = std::from_chars(digits.data(), end, target.Port);
    if (digits.empty() || error != std::errc{} || last != end || target.Port == 0) return std::nullopt;
  }
  return target;
}

std::optional<HttpTarget> Refuse(LocationRefusal& refusal, LocationRefusal reason) {
  refusal = reason;
  return std::nullopt;
}

}  // namespace

std::optional<HttpTarget> FollowLocation(const HttpTarget& from, std::string_view location,
                                         LocationRefusal& refusal) {
  refusal = LocationRefusal::None;
  location = location.substr(0, location.find('#'));
  if (StartsWithIgnoringCase(location, kSecureScheme)) return Refuse(refusal, LocationRefusal::Secure);
  if (StartsWithIgnoringCase(location, kPlainScheme)) {
    location.remove_prefix(kPlainScheme.size());
    if (!location.starts_with("//")) return Refuse(refusal, LocationRefusal::Unusable);
  } else if (const size_t colon = location.find(':');
             colon != location.npos && colon < location.find_first_of("/?")) {
    // Another scheme.
    return Refuse(refusal, LocationRefusal::Unusable);
  }
  if (location.empty()) return Refuse(refusal, LocationRefusal::Unusable);

  if (location.starts_with("//")) {
    location.remove_prefix(2);
    const size_t path = std::min(location.find_first_of("/?"), location.size());
    auto target = ReadAuthority(location.substr(0, path));
    if (!target) return Refuse(refusal, LocationRefusal::Unusable);
    const std::string_view rest = location.substr(path);
    target->Path = WithoutDotSegments(rest.starts_with('/') ? std::string(rest) : "/" + std::string(rest));
    return target;
  }
  HttpTarget target = from;
  if (location.starts_with('/')) {
    target.Path = WithoutDotSegments(location);
  } else {
    const std::string_view base = std::string_view(from.Path).substr(0, from.Path.find('?'));
    const std::string folder(base.substr(0, base.rfind('/') + 1));
    target.Path = WithoutDotSegments(location.starts_with('?') ? std::string(base) + std::string(location)
                                                               : folder + std::string(location));
  }
  return target;
}
