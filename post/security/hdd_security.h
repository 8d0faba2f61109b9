// Drive passwords: unlocking at POST, freezing before a boot, and the setup's drive-password page.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/protocols/hdd_security.h"
#include "platform/support/bytes.h"

struct CONTROL_INFO;

struct HDD_SECURITY_DEVICE {
  HDD_SECURITY_PROTOCOL* Protocol = nullptr;
  EFI_HII_HANDLE HiiHandle = nullptr;
  EFI_STRING_ID NameToken = 0;
  EFI_STRING_ID PromptToken = 0;
  bool LockedAtDiscovery = false;
  bool UnlockedWithMaster = false;
  bool Prompted = false;
  // The drive wants it again before it gives up its password.
  std::array<char, kHddPasswordLength + 1> Password{};
  EFI_HANDLE Handle = nullptr;

  // As the drive reports them now; 0 when it does not answer.
  uint16_t Status() const;
  uint32_t ExtendedStatus() const;
};

extern std::vector<HDD_SECURITY_DEVICE> gHddSecurityDevices;

// The drive that the setup's page shows.
extern uint16_t gCurrentHddIndex;
extern bool gHddsFrozen;

size_t EnumerateHddSecurityDevices();
// A new start of the driver knows no drive: the list and its passwords go, and nothing is frozen yet.
void ForgetHddSecurityDevices();

// Null when there is no such drive.
HDD_SECURITY_DEVICE* GetHddSecurityDevice(size_t index);

// EFI_SUCCESS or EFI_ACCESS_DENIED.
EFI_STATUS UnlockHdd(std::u16string_view text, HDD_SECURITY_DEVICE& drive, HddPasswordType type);

// An empty text removes the password. False when the drive is missing or locked, or refuses.
bool SetHddPassword(size_t index, std::u16string_view text, HddPasswordType type);

// Once per boot, so that nothing booted can change a drive's password.
void FreezeLockAllHdds();

// Makes the drive the current one and puts its state into a value of "IDESecDev".
void GetHddSecurityStatus(MutableByteSpan status, uint16_t index);

// Does that to the stored variable. Returns the drive's title, or 0 without such a drive.
EFI_STRING_ID UpdateIdeSecDev(uint16_t index);

// Does that to the cached variable, for the current drive.
void RefreshHddSecurityStatus();

// Without `commit`, whether the current drive has the question's password; with it, whether the text unlocks
// the drive. EFI_UNSUPPORTED says no.
EFI_STATUS CheckHddPasswordControl(const CONTROL_INFO& control, std::u16string_view text, bool commit);

// EFI_UNSUPPORTED: this is no drive's password. EFI_ACCESS_DENIED: the drive did not take it, and the user
// has been told.
EFI_STATUS SetHddPasswordControl(const CONTROL_INFO& control, std::u16string_view text);
