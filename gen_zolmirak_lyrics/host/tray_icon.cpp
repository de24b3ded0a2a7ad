#include "tray_icon.h"

#include "module_lifetime.h"
#include "plugin_state.h"
#include "resource.h"
#include "search_commands.h"
#include "tray_notify.h"

#include <shellapi.h>

#include <cstring>

namespace {

// The first version of the structure, which every shell understands.
static_assert(NOTIFYICONDATAA_V1_SIZE == 88);

const char TRAY_TIP[] = "Show Zolmirak Lyrics";

// What names the icon in every call: the main window and our id.
NOTIFYICONDATAA iconOfOurs() {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = pluginState.mainWindow;
    data.uID = TRAY_ICON_UID;
    return data;
}

void deleteTrayIcon() {
    NOTIFYICONDATAA data = iconOfOurs();
    Shell_NotifyIconA(NIM_DELETE, &data);
}

bool addTrayIcon() {
    NOTIFYICONDATAA data = iconOfOurs();
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = pluginState.trayIcon;
    static_assert(sizeof TRAY_TIP <= sizeof data.szTip);
    memcpy(data.szTip, TRAY_TIP, sizeof TRAY_TIP);
    return Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

// A shell refuses an icon while its taskbar is not ready (a player started
// at logon) or when it does not answer in time (a busy shell, whose every
// refusal has already kept the player waiting): a few more tries, a second
// apart.
const UINT ICON_RETRY_INTERVAL = 1000; // milliseconds
const int ICON_RETRIES = 5;

// The retry is a timer of the hooked main window's, so that every loop that
// serves that window delivers it, even one that reads only its messages,
// and it ends with the window. The hook takes its ticks; the window's
// procedure never sees them. Only while running: a refusal that comes back
// to a quit that happened inside the shell's call has nothing to show.
void retryIconLater() {
    HWND window = pluginState.hookedWindow;
    if (!pluginState.iconRetrying && pluginState.stage == STAGE_RUNNING &&
        window == pluginState.mainWindow &&
        SetTimer(window, iconRetryTimerId(), ICON_RETRY_INTERVAL, nullptr) != 0) {
        pluginState.iconRetriesLeft = ICON_RETRIES;
        pluginState.iconRetrying = true;
    }
}

// Another thread's quit may not be allowed to stop a timer of this window's
// (Windows wants the window's own thread): the timer then still runs, and
// its next tick, on that thread, stops it.
void stopIconRetries() {
    HWND window = pluginState.hookedWindow;
    if (pluginState.iconRetrying && (KillTimer(window, iconRetryTimerId()) || !IsWindow(window))) {
        pluginState.iconRetrying = false;
    }
}

} // namespace

// The window's own id cannot be the player's: an address in this module.
UINT_PTR iconRetryTimerId() {
    return reinterpret_cast<UINT_PTR>(&pluginState.iconRetriesLeft);
}

void onIconRetryTimer() {
    if (pluginState.iconRetrying && pluginState.stage == STAGE_RUNNING &&
        pluginState.iconRetriesLeft > 0) {
        --pluginState.iconRetriesLeft;
        refreshTrayIcon();
    } else {
        stopIconRetries();
    }
}

// Deleting first, every time, keeps exactly one icon however often this
// runs, and a refused add that in truth reached the shell shows one too. An
// icon of a window that has ended would send its events to a dead handle,
// or to whatever window gets that handle next.
void refreshTrayIcon() {
    deleteTrayIcon();
    if (pluginState.enabled == 0 || mainWindowGone()) {
        stopIconRetries();
        return;
    }
    if (pluginState.trayIcon == nullptr) {
        pluginState.trayIcon = LoadIconA(ownModule(), MAKEINTRESOURCEA(IDI_TRAY));
    }
    if (addTrayIcon()) {
        stopIconRetries();
    } else {
        retryIconLater();
    }
}

void showTrayMenu(HWND hwnd) {
    POINT cursor;
    GetCursorPos(&cursor);
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return;
    }
    for (const SearchCommand &command : searchCommands) {
        InsertMenuA(menu, 0xFFFFFFFF, MF_BYPOSITION | MF_STRING, command.id, command.menuLabel);
    }
    // Without this the menu stays open when the user clicks elsewhere. It
    // activates a window that is not in front, as the host's is at every
    // click on the icon, and the host may quit at one of the messages that
    // this sends it: no menu then.
    SetForegroundWindow(hwnd);
    if (pluginState.stage != STAGE_RUNNING) {
        DestroyMenu(menu);
        return;
    }
    pluginState.menuOpen = true;
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, hwnd, nullptr);
    pluginState.menuOpen = false;
    // Without this the menu, opened the next time, can vanish at once.
    PostMessageA(hwnd, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

// Called by quit from inside the menu's loop (a player closing at logoff,
// say): the loop ends once the current message returns.
void closeTrayMenu() {
    if (pluginState.menuOpen) {
        EndMenu();
    }
}

// The shell broadcasts this when its taskbar is made anew (a restarted
// Explorer, or a player started before the taskbar at logon). An elevated
// player gets it only through the message filter, which Vista brought: it
// is looked up, so the module still loads on XP. The filter is the
// process's and the player's own icon needs the same message, so it stays.
void watchForNewTaskbar() {
    pluginState.taskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
    typedef BOOL(WINAPI * ChangeFilter)(UINT message, DWORD flag);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    ChangeFilter changeFilter = reinterpret_cast<ChangeFilter>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "ChangeWindowMessageFilter")));
    if (changeFilter != nullptr && pluginState.taskbarCreatedMessage != 0) {
        changeFilter(pluginState.taskbarCreatedMessage, MSGFLT_ADD);
    }
}
