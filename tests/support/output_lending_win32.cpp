#include "support/output_lending.h"

#include <windows.h>

#include "support/fake_script.h"

// Windows puts handles straight into another process, which takes no part in it.
bool accept_lent_outputs(const std::filesystem::path&, const std::string&) { return true; }

// The duplicates live in the holder's handle table, unknown to it, until it ends.
bool lend_outputs(const std::filesystem::path& folder, const std::string& holder) {
    const auto ids = fake_script::read_process_ids(folder, holder);
    if (ids.empty()) return false;
    const HANDLE target = OpenProcess(PROCESS_DUP_HANDLE, FALSE, static_cast<DWORD>(ids.front()));
    if (target == nullptr) return false;
    bool lent = true;
    for (const DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        HANDLE duplicate = nullptr;
        lent = lent && DuplicateHandle(GetCurrentProcess(), GetStdHandle(stream), target, &duplicate, 0, FALSE,
                                       DUPLICATE_SAME_ACCESS);
    }
    CloseHandle(target);
    return lent;
}
