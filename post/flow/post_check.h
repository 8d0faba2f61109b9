// The platform's last word before the boot.
#pragma once

// Runs the platform's own checks and, when they find fault, its prompt, which may lead into setup.
void RunPlatformPostCheck();
