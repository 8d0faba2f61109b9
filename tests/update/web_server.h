// A download server on the test's machine, behind one adapter: DHCP gives that adapter an address, the name
// server names the server, and the server's TCP answers every request with what the test publishes.
#pragma once

#include <string>
#include <string_view>

#include "platform/uefi/base.h"

class WebServer {
 public:
  // Takes the place of the cable and DNS protocols; HTTP and the download run over the server's TCP.
  WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // The body of the answer to each later request, sent as it stands.
  void Publish(std::string_view body);
  // The whole answer, status line and header included, to a request for this path; the others get the
  // published body.
  void Answer(std::string_view path, std::string_view response);
  // Every request so far, as received.
  const std::string& Requests() const;
};
