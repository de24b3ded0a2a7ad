#include "main_window_hook.h"

#include "module_lifetime.h"
#include "plugin_state.h"
#include "run_search.h"
#include "search_commands.h"
#include "tray_icon.h"
#include "tray_notify.h"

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

// The menu's loop, and a shell that reaches the browser through DDE or a
// COM handler, dispatch the main window's messages before they return. An
// icon event or command that arrives then would open a second menu or
// search inside the first, so it only goes on to the host. A hook still in
// an earlier main window's chain serves only the window that the plug-in
// now runs for.
void onIconEventOrCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (pluginState.stage != STAGE_RUNNING || pluginState.handlingEvent ||
        hwnd != pluginState.mainWindow) {
        return;
    }
    pluginState.handlingEvent = true;
    if (message == WM_COMMAND) {
        runSearch(hwnd, LOWORD(wParam));
    } else {
        onTrayNotify(hwnd, LOWORD(lParam));
    }
    pluginState.handlingEvent = false;
}

// The icon's retry timer is the plug-in's, not the player's, and so are its
// ticks. A quit from another thread that could not stop the timer left the
// hook in the chain for this tick, which stops it on the window's thread.
void onRetryTick() {
    onIconRetryTimer();
    if (pluginState.stage == STAGE_STOPPED) {
        removeMainWindowHook();
    }
}

// A command searches only from a menu or an accelerator: a control's
// notification (lParam its window) that happens to carry one of the ids,
// such as an edit box of the player's whose text changes, only goes on to
// the host. The host may destroy its window inside the search, the menu or
// the icon's refresh, at a message they dispatch, and a quit there may have
// taken the hook out of the chain before the window's end came. A procedure
// that freed its window's data at WM_NCDESTROY must not get this message
// after it: so false once the window is gone.
bool onMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam != iconRetryTimerId()) {
            return true;
        }
        onRetryTick();
        return false;
    case WM_COMMAND:
        if (lParam != 0) {
            return true;
        }
        [[fallthrough]];
    case WM_TRAY_NOTIFY:
        onIconEventOrCommand(hwnd, message, wParam, lParam);
        break;
    default:
        // A new taskbar has lost every icon; no registered message is 0.
        if (message != pluginState.taskbarCreatedMessage || message == 0 ||
            pluginState.stage != STAGE_RUNNING) {
            return true;
        }
        refreshTrayIcon();
        break;
    }
    return IsWindow(hwnd) != FALSE;
}

WNDPROC windowProcedure() {
    HWND window = pluginState.hookedWindow;
    return reinterpret_cast<WNDPROC>(pluginState.unicodeWindow
                                         ? GetWindowLongW(window, GWL_WNDPROC)
                                         : GetWindowLongA(window, GWL_WNDPROC));
}

WNDPROC setWindowProcedure(WNDPROC procedure) {
    HWND window = pluginState.hookedWindow;
    LONG value = reinterpret_cast<LONG>(procedure);
    return reinterpret_cast<WNDPROC>(pluginState.unicodeWindow
                                         ? SetWindowLongW(window, GWL_WNDPROC, value)
                                         : SetWindowLongA(window, GWL_WNDPROC, value));
}

// The hook's window is gone, and its chain and timers with it: the hook
// holds no window any more, whatever window Windows later gives the same
// handle.
void letGoOfEndedWindow() {
    pluginState.hookedWindow = nullptr;
    pluginState.iconRetrying = false;
}

void forgetEndedWindow(HWND hwnd) {
    if (hwnd == pluginState.hookedWindow) {
        letGoOfEndedWindow();
    }
    if (hwnd == pluginState.mainWindow) {
        pluginState.mainWindowEnded = true;
    }
}

} // namespace

// A hook that an earlier quit had to leave below another subclass stays in
// that window's chain for as long as the window lives, and init never
// subclasses the window again meanwhile. Whether it is still called cannot
// be told: a message sent to learn it may be swallowed by a subclass above
// it that passes on only what it knows, as much as by one below it that cut
// it out when it took itself down; and a second hook on top of one still in
// the chain would call itself. So the kept hook serves the window again
// where messages still reach it, and the plug-in stays deaf to the window
// where they no longer do. Once the window is gone, its chain is too; the
// hook learns it at the window's WM_NCDESTROY, and from IsWindow where a
// subclass above it kept that message from it.
void forgetHookOutsideChain() {
    if (pluginState.hookedWindow != nullptr && !IsWindow(pluginState.hookedWindow)) {
        letGoOfEndedWindow();
    }
}

// A Unicode window subclassed with the A call would have every text message
// translated through the ANSI code page from then on, and the player's title
// would lose each character outside it; so the window keeps its own kind.
// A window whose procedure cannot be replaced (no previous one comes back)
// is left alone, and the hook never runs for it. The hook serves one chain:
// while it is still in another live window's, the new one is left alone.
void installMainWindowHook() {
    if (pluginState.hookedWindow != nullptr) {
        return;
    }
    pluginState.hookedWindow = pluginState.mainWindow;
    pluginState.unicodeWindow = IsWindowUnicode(pluginState.hookedWindow) != FALSE;
    WNDPROC previous = setWindowProcedure(mainWindowHook);
    if (previous == nullptr) {
        pluginState.hookedWindow = nullptr;
        return;
    }
    pluginState.prevWndProc = previous;
    takeOwnReference();
}

// The previous procedure can only be put back while the hook is still the
// window's procedure: someone who subclassed the window after us would be
// cut out otherwise. The hook then stays in the chain, passing messages on.
// A window that the host has already destroyed has no chain left to hold
// the hook. While the icon's retry timer still runs, its tick needs the hook
// (onRetryTick). prevWndProc keeps its procedure either way: a message that
// another thread's quit finds already inside the hook still goes there.
void removeMainWindowHook() {
    if (pluginState.hookedWindow == nullptr) {
        return;
    }
    if (!IsWindow(pluginState.hookedWindow)) {
        letGoOfEndedWindow();
    } else if (windowProcedure() == mainWindowHook && !pluginState.iconRetrying) {
        setWindowProcedure(pluginState.prevWndProc);
        pluginState.hookedWindow = nullptr;
    }
}

// The frame count tells quit whether this call is still on the stack, as
// it is when the host quits and frees the module inside the message. The
// procedure is taken on entry: quit may take the hook down meanwhile, and
// this frame still owes the host its message.
LRESULT CALLBACK mainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC next = pluginState.prevWndProc;
    ++pluginState.activeFrames;
    LRESULT result = 0;
    if (onMessage(hwnd, message, wParam, lParam)) {
        result = pluginState.unicodeWindow ? CallWindowProcW(next, hwnd, message, wParam, lParam)
                                           : CallWindowProcA(next, hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        forgetEndedWindow(hwnd);
    }
    --pluginState.activeFrames;
    return result;
}
