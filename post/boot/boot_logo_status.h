// Keeping the ACPI boot graphics table truthful once the logo has left the screen.
#pragma once

// Marks the logo as no longer displayed.
void InvalidateBgrtStatus();

// Withdraws the table and frees the logo, which a legacy operating system would not know to reclaim.
void RemoveBgrtTable();
