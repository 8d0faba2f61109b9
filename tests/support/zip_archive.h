// Zip archives as the download server offers them, for tests.
#pragma once

#include "platform/support/bytes.h"

// One entry with its data stored as they are, a central directory and its end record.
ByteVector ZipArchive(std::string_view name, ByteSpan content);
