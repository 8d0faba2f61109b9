// A decoder of raw DEFLATE data (RFC 1951), from one buffer into another.
#pragma once

#include "platform/support/bytes.h"

enum class InflateResult {
  Done = 0,
  OutputFull = 1,
  InputEnded = 2,
  BadBlockType = -1,
  BadStoredLength = -2,
  TooManyCodes = -3,
  IncompleteCodeLengthCode = -4,
  RepeatWithoutLength = -5,
  RepeatTooLong = -6,
  BadLiteralLengths = -7,
  BadDistanceLengths = -8,
  BadSymbol = -9,
  DistanceTooFar = -10,
};

// Shortens the two spans to the bytes written and consumed, except when one of them ran out.
InflateResult puff(MutableByteSpan& destination, ByteSpan& source);
