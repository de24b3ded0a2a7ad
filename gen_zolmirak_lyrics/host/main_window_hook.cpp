#include "main_window_hook.h"

#include "plugin.h"
#include "run_search.h"
#include "search_commands.h"
#include "tray_icon.h"

namespace {

void onTrayNotify(HWND hwnd, UINT event) {
    // Icon events that arrive inside the menu's own loop would open a
    // second menu on top of the first.
    if (pluginState.menuOpen) {
        return;
    }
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

void onMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TRAY_NOTIFY:
        onTrayNotify(hwnd, LOWORD(lParam));
        break;
    case WM_COMMAND:
        runSearch(hwnd, LOWORD(wParam));
        break;
    default:
        // A new taskbar has lost every icon; no registered message is 0.
        if (message == pluginState.taskbarCreatedMessage && message != 0) {
            refreshTrayIcon();
        }
        break;
    }
}

WNDPROC windowProcedure() {
    HWND window = plugin.hwndParent;
    return reinterpret_cast<WNDPROC>(pluginState.unicodeWindow
                                         ? GetWindowLongW(window, GWL_WNDPROC)
                                         : GetWindowLongA(window, GWL_WNDPROC));
}

WNDPROC setWindowProcedure(WNDPROC procedure) {
    HWND window = plugin.hwndParent;
    LONG value = reinterpret_cast<LONG>(procedure);
    return reinterpret_cast<WNDPROC>(pluginState.unicodeWindow
                                         ? SetWindowLongW(window, GWL_WNDPROC, value)
                                         : SetWindowLongA(window, GWL_WNDPROC, value));
}

} // namespace

// A Unicode window subclassed with the A call would have every text message
// translated through the ANSI code page from then on, and the player's title
// would lose each character outside it; so the window keeps its own kind.
// A window whose procedure cannot be replaced (no previous one comes back)
// is left alone, and the hook never runs for it.
void installMainWindowHook() {
    pluginState.unicodeWindow = IsWindowUnicode(plugin.hwndParent) != FALSE;
    pluginState.prevWndProc = setWindowProcedure(mainWindowHook);
}

// The previous procedure can only be put back while the hook is still the
// window's procedure: someone who subclassed the window after us would be
// cut out otherwise. In that case the module stays loaded, since that
// subclass still calls the hook, which then only passes messages on.
void removeMainWindowHook() {
    if (pluginState.prevWndProc == nullptr) {
        return;
    }
    if (windowProcedure() == mainWindowHook) {
        setWindowProcedure(pluginState.prevWndProc);
        pluginState.prevWndProc = nullptr;
    } else {
        keepModuleLoaded();
    }
}

LRESULT CALLBACK mainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken on entry: quit may take the hook down while a menu of ours runs
    // inside this very call, and this frame still owes the host its message.
    WNDPROC next = pluginState.prevWndProc;
    if (!pluginState.stopped) {
        onMessage(hwnd, message, wParam, lParam);
    }
    if (pluginState.unicodeWindow) {
        return CallWindowProcW(next, hwnd, message, wParam, lParam);
    }
    return CallWindowProcA(next, hwnd, message, wParam, lParam);
}
