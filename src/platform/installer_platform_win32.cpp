/*
 * Names the Windows x86-64 MSVC installer build, whose executables end in ".exe".
 */
#include "platform/installer_platform.h"

InstallerPlatform installer_platform() { return {"x86_64-pc-windows-msvc", ".exe"}; }
