// Takes over the passwords that earlier firmware left in plain text or within the operating system's reach.
#pragma once

// Encodes them, and takes runtime access from the two variables that hold them. Writes nothing when all is
// as it should be.
void ProtectStoredPasswords();
