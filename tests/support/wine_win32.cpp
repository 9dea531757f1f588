#include "support/wine.h"

#include <windows.h>

// Wine's ntdll has exports of its own that Windows' lacks.
bool running_under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
