#include "tray_probe.h"

#include <shellapi.h>

namespace {

// The icon's owner and id, which a call names it by.
NOTIFYICONDATAA iconOf(HWND owner, UINT id) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = id;
    return data;
}

} // namespace

bool trayIconShown(HWND owner, UINT id) {
    NOTIFYICONDATAA data = iconOf(owner, id);
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void removeTrayIcon(HWND owner, UINT id) {
    NOTIFYICONDATAA data = iconOf(owner, id);
    Shell_NotifyIconA(NIM_DELETE, &data);
}
