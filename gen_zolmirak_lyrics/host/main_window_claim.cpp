#include "main_window_claim.h"

#include "module_lifetime.h"

namespace {

// A player loads every plug-in file of its kind, and a second copy of the
// DLL under another name would show a second icon, open every search twice
// and save the setting over the first one's. The first copy to start on a
// main window marks it as its own until its quit; a copy that finds the mark
// of another that is still loaded stays stopped. A mark left by a copy that
// was freed without quit counts for nothing.
const char MAIN_WINDOW_CLAIM[] = "ZolmirakLyricsPlugin";

} // namespace

bool claimMainWindow(HWND window) {
    HANDLE claim = GetPropA(window, MAIN_WINDOW_CLAIM);
    HMODULE claimant;
    if (claim != nullptr && claim != ownModule() &&
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(claim), &claimant)) {
        return false;
    }
    SetPropA(window, MAIN_WINDOW_CLAIM, ownModule());
    return true;
}

void releaseMainWindow(HWND window) {
    if (GetPropA(window, MAIN_WINDOW_CLAIM) == ownModule()) {
        RemovePropA(window, MAIN_WINDOW_CLAIM);
    }
}
