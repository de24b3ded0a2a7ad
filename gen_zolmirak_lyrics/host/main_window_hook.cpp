#include "main_window_hook.h"

#include "plugin.h"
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
    if (pluginState.handlingEvent || hwnd != pluginState.mainWindow) {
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

void onMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TRAY_NOTIFY:
    case WM_COMMAND:
        onIconEventOrCommand(hwnd, message, wParam, lParam);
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

// Whether messages of the hooked window still reach the hook: it is the
// window's procedure, or a message sent to the window comes through it.
// Sent through the chain, the probe tells apart a hook below another
// subclass from one that a subclass below it cut out when it took itself
// down; the probe is the plug-in's own message, which the host ignores.
bool hookStillCalled() {
    if (windowProcedure() == mainWindowHook) {
        return true;
    }
    if (pluginState.hookProbeMessage == 0) {
        pluginState.hookProbeMessage = RegisterWindowMessageA("ZolmirakLyricsHookProbe");
    }
    if (pluginState.hookProbeMessage == 0) {
        return true; // Cannot tell: subclassing again could make the hook call itself.
    }
    pluginState.hookProbeSeen = false;
    SendMessageA(pluginState.hookedWindow, pluginState.hookProbeMessage, 0, 0);
    return pluginState.hookProbeSeen;
}

} // namespace

// A hook that an earlier quit had to leave below another subclass is still
// in that window's chain, and can serve the same window again: subclassing
// on top would make it call itself. It is of no more use once its window is
// gone (a new main window of a reloaded host's) or once it no longer gets
// the window's messages.
void forgetHookOutsideChain() {
    if (pluginState.prevWndProc == nullptr) {
        return;
    }
    if (!IsWindow(pluginState.hookedWindow) || !hookStillCalled()) {
        pluginState.prevWndProc = nullptr;
    }
}

// A Unicode window subclassed with the A call would have every text message
// translated through the ANSI code page from then on, and the player's title
// would lose each character outside it; so the window keeps its own kind.
// A window whose procedure cannot be replaced (no previous one comes back)
// is left alone, and the hook never runs for it. The hook serves one chain:
// while it is still in another live window's, the new one is left alone.
void installMainWindowHook() {
    if (pluginState.prevWndProc != nullptr) {
        return;
    }
    pluginState.hookedWindow = pluginState.mainWindow;
    pluginState.unicodeWindow = IsWindowUnicode(pluginState.hookedWindow) != FALSE;
    pluginState.prevWndProc = setWindowProcedure(mainWindowHook);
}

// The previous procedure can only be put back while the hook is still the
// window's procedure: someone who subclassed the window after us would be
// cut out otherwise. The hook then stays in the chain, passing messages on,
// and prevWndProc keeps its procedure. A window that the host has already
// destroyed has no chain left to hold the hook.
void removeMainWindowHook() {
    if (pluginState.prevWndProc == nullptr) {
        return;
    }
    if (!IsWindow(pluginState.hookedWindow)) {
        pluginState.prevWndProc = nullptr;
    } else if (windowProcedure() == mainWindowHook) {
        setWindowProcedure(pluginState.prevWndProc);
        pluginState.prevWndProc = nullptr;
    }
}

// The frame count tells quit whether this call is still on the stack, as
// it is when the host quits and frees the module inside the message. The
// procedure is taken on entry: quit may take the hook down meanwhile, and
// this frame still owes the host its message.
LRESULT CALLBACK mainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC next = pluginState.prevWndProc;
    ++pluginState.activeFrames;
    if (pluginState.stage == STAGE_RUNNING) {
        onMessage(hwnd, message, wParam, lParam);
    } else if (message == pluginState.hookProbeMessage) {
        pluginState.hookProbeSeen = true;
    }
    LRESULT result = pluginState.unicodeWindow
                         ? CallWindowProcW(next, hwnd, message, wParam, lParam)
                         : CallWindowProcA(next, hwnd, message, wParam, lParam);
    --pluginState.activeFrames;
    return result;
}
