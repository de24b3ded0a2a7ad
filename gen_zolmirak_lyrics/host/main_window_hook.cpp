#include "main_window_hook.h"

#include "plugin.h"
#include "run_search.h"
#include "search_commands.h"
#include "tray_icon.h"

namespace {

void onTrayNotify(HWND hwnd, UINT event) {
    switch (event) {
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
        showTrayMenu(hwnd);
        break;
    case WM_LBUTTONDOWN:
        runSearch(hwnd, ID_OFFICIAL_SITE);
        break;
    }
}

} // namespace

// A window whose procedure cannot be replaced (SetWindowLongA gives no
// previous one) is left alone, and the hook never runs for it.
void installMainWindowHook() {
    pluginState.prevWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(plugin.hwndParent, GWL_WNDPROC, reinterpret_cast<LONG>(mainWindowHook)));
}

// The previous procedure can only be put back while the hook is still the
// window's procedure: someone who subclassed the window after us would be
// cut out otherwise. In that case the module pins itself in memory, since
// that subclass still calls the hook, which then only passes messages on.
void removeMainWindowHook() {
    if (pluginState.prevWndProc == nullptr) {
        return;
    }
    WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongA(plugin.hwndParent, GWL_WNDPROC));
    if (current == mainWindowHook) {
        SetWindowLongA(plugin.hwndParent, GWL_WNDPROC,
                       reinterpret_cast<LONG>(pluginState.prevWndProc));
        pluginState.prevWndProc = nullptr;
    } else {
        HMODULE self;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCSTR>(mainWindowHook), &self);
    }
}

LRESULT CALLBACK mainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TRAY_NOTIFY:
        onTrayNotify(hwnd, LOWORD(lParam));
        break;
    case WM_COMMAND:
        runSearch(hwnd, LOWORD(wParam));
        break;
    }
    return CallWindowProcA(pluginState.prevWndProc, hwnd, message, wParam, lParam);
}
