#include "platform/open_url.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>

#include "common/threads.h"
#include "platform/utf16.h"
#include "platform/windows_error.h"

void open_in_browser(const std::string& address) {
    // Starting a browser can take a while and may go through COM, which the shell wants initialised on the
    // calling thread, so it runs on a thread of its own rather than the window's.
    spawn_detached([address] {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        const std::wstring file = to_utf16(address);
        // The extended form reports its failure in the last error; NOASYNC because this thread ends next.
        SHELLEXECUTEINFOW execute{
            .cbSize = sizeof(SHELLEXECUTEINFOW),
            .fMask = SEE_MASK_NOASYNC,
            .lpVerb = L"open",
            .lpFile = file.c_str(),
            .nShow = SW_SHOWNORMAL,
        };
        if (!ShellExecuteExW(&execute)) {
            const std::string reason = windows_error_text(GetLastError());
            std::fprintf(stderr, "Could not open %s: %s\n", address.c_str(), reason.c_str());
        }
        if (SUCCEEDED(com)) CoUninitialize();
    });
}
