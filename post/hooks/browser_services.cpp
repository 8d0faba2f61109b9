#include "engine/text_browser/browser_services.h"

#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"
#include "post/health/driver_health.h"
#include "post/hooks/engine_defaults.h"
#include "post/security/hdd_security.h"
#include "post/security/passwords.h"

const BootManagerServices gBootManagerServices = {
    .ForcedSetup = gForcedSetup,
    .LaunchBootListEntry = [](size_t entry) { return LaunchBootListEntry(entry, BootListOrder::BootOrder); },
    .LaunchFvFile = LaunchFvFile,
    .LaunchFileOnAnyFileSystem = LaunchFileOnAnyFileSystem,
    .IsPasswordControlSet = IsPasswordControlSet,
    .CheckHddPasswordControl = CheckHddPasswordControl,
    .SetHddPasswordControl = SetHddPasswordControl,
    .GetHddSecurityStatus = GetHddSecurityStatus,
    .RefreshHddSecurityStatus = RefreshHddSecurityStatus,
    .RefreshDriverHealthControllers = RefreshDriverHealthControllers,
    .RunDriverHealthAction = RunDriverHealthAction,
    .LoadDefaultsHook = LoadDefaultsHook,
};
