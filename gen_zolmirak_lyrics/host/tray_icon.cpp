#include "tray_icon.h"

#include "main_window_hook.h"
#include "plugin.h"
#include "resource.h"
#include "search_commands.h"

#include <shellapi.h>

#include <cstring>

namespace {

// The first version of the structure, which every shell understands.
static_assert(NOTIFYICONDATAA_V1_SIZE == 88);

const char TRAY_TIP[] = "Show Zolmirak Lyrics";

void deleteTrayIcon() {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = plugin.hwndParent;
    data.uID = TRAY_ICON_UID;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

void addTrayIcon() {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = plugin.hwndParent;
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
        pluginState.trayIcon = LoadIconA(plugin.hDllInstance, MAKEINTRESOURCEA(IDI_TRAY));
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
    // Without this the menu stays open when the user clicks elsewhere.
    SetForegroundWindow(hwnd);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
}
