#include "tray_icon.h"

#include "plugin.h"
#include "resource.h"
#include "search_commands.h"
#include "tray_notify.h"

#include <shellapi.h>

#include <cstring>

namespace {

// The first version of the structure, which every shell understands.
static_assert(NOTIFYICONDATAA_V1_SIZE == 88);

const char TRAY_TIP[] = "Show Zolmirak Lyrics";

void deleteTrayIcon() {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = pluginState.mainWindow;
    data.uID = TRAY_ICON_UID;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

void addTrayIcon() {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = pluginState.mainWindow;
    data.uID = TRAY_ICON_UID;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = pluginState.trayIcon;
    static_assert(sizeof TRAY_TIP <= sizeof data.szTip);
    memcpy(data.szTip, TRAY_TIP, sizeof TRAY_TIP);
    Shell_NotifyIconA(NIM_ADD, &data);
}

} // namespace

// Deleting first, every time, keeps exactly one icon however often this runs.
void refreshTrayIcon() {
    deleteTrayIcon();
    if (pluginState.enabled == 0) {
        return;
    }
    if (pluginState.trayIcon == nullptr) {
        pluginState.trayIcon = LoadIconA(ownModule(), MAKEINTRESOURCEA(IDI_TRAY));
    }
    addTrayIcon();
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
