// Why a connection, a fetch or a download ended early, as far as the user can tell it to someone or act on
// it. The members of the client leave it where their caller can read it.
#pragma once

#include <cstdint>

#include "update/net/download/unzip.h"

enum class FailureKind {
  // Nothing more is known than the step that failed.
  Unknown,
  AccountRefused,
  NameNotFound,
  // An answer other than the file: `HttpStatus` says which.
  HttpStatus,
  // A redirect to a secure address, which the client cannot follow.
  SecureRedirect,
  // The server, or the link under it, went away in the middle of the body.
  BrokeOff,
  TooLarge,
  Damaged,
  // The archive is whole, but packed in a way that cannot be unpacked here: `Refusal` says how.
  Unpackable,
  Encrypted,
};

struct FailureCause {
  FailureKind Kind = FailureKind::Unknown;
  uint32_t HttpStatus = 0;
  UnzipRefusal Refusal;
};
