#include "tray_probe.h"

#include "expected_search.h"
#include "message_pump.h"

#include <shellapi.h>

#include <vector>

namespace {

// The icon's owner and id, which a call names it by.
NOTIFYICONDATAA iconOf(HWND owner, UINT id) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = id;
    return data;
}

// A message to a window of the shell's, which may be busy: never waited for
// long.
void sendToShell(HWND window, UINT message, WPARAM wParam, POINT point) {
    DWORD_PTR result;
    SendMessageTimeoutA(window, message, wParam, MAKELPARAM(point.x, point.y), SMTO_ABORTIFHUNG,
                        2000, &result);
}

bool answersAt(HWND window, POINT point, const std::function<bool()> &heardMove, DWORD waitMs) {
    heardMove();
    sendToShell(window, WM_MOUSEMOVE, 0, point);
    return pumpMessagesUntil(heardMove, waitMs);
}

// A place counts once a move sent there is heard after the moves sent
// before it have all come in: on a busy machine the shell passes one on
// late, while the search has gone further along.
bool confirmedAt(HWND window, POINT point, const std::function<bool()> &heardMove) {
    pumpMessagesUntil([] { return false; }, 150);
    return answersAt(window, point, heardMove, 500);
}

// A window of the shell's searched along its width, its middle line, from
// its right end; a move heard is taken back to the places it may have come
// from, the nearest first, until one of them is confirmed.
bool findAlong(HWND window, const std::function<bool()> &heardMove, IconPlace *place) {
    RECT client;
    if (!GetClientRect(window, &client)) {
        return false;
    }
    const LONG y = (client.top + client.bottom) / 2;
    for (LONG x = client.right - 1; x >= client.left; x -= 2) {
        if (!answersAt(window, {x, y}, heardMove, 0)) {
            continue;
        }
        for (LONG back = x; back < client.right && back <= x + 64; back += 4) {
            if (confirmedAt(window, {back, y}, heardMove)) {
                *place = {window, {back, y}};
                return true;
            }
        }
    }
    return false;
}

BOOL CALLBACK addChild(HWND child, LPARAM children) {
    reinterpret_cast<std::vector<HWND> *>(children)->push_back(child);
    return TRUE;
}

// Wine's taskbar draws its icons in its own window, in a row; Wine 10's may
// give each icon a child window of its own instead.
std::string findUnderWine(const std::function<bool()> &heardMove, IconPlace *place) {
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar == nullptr) {
        return "this Wine desktop has no taskbar (a desktop of its own shows one)";
    }
    std::vector<HWND> windows;
    EnumChildWindows(taskbar, addChild, reinterpret_cast<LPARAM>(&windows));
    windows.push_back(taskbar);
    for (HWND window : windows) {
        if (findAlong(window, heardMove, place)) {
            return "";
        }
    }
    return "no place on Wine's taskbar passed a mouse move on to the icon's window";
}

// On Windows the icon's place comes from the shell (Windows 7 and later);
// it counts only inside the taskbar's own windows, not among the hidden
// icons behind its arrow, whose window may be closed.
std::string findOnWindows(HWND owner, UINT id, const std::function<bool()> &heardMove,
                          IconPlace *place) {
    typedef HRESULT(WINAPI * GetIconRect)(const NOTIFYICONIDENTIFIER *, RECT *);
    GetIconRect getIconRect = reinterpret_cast<GetIconRect>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("shell32.dll"), "Shell_NotifyIconGetRect")));
    NOTIFYICONIDENTIFIER icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = owner;
    icon.uID = id;
    RECT rect;
    if (getIconRect == nullptr || FAILED(getIconRect(&icon, &rect))) {
        return "this Windows does not say where its icons are";
    }
    POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    HWND window = WindowFromPoint(point);
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (window == nullptr || taskbar == nullptr || GetAncestor(window, GA_ROOT) != taskbar) {
        return "the icon is not in view on the taskbar (among the hidden icons, say)";
    }
    ScreenToClient(window, &point);
    if (!answersAt(window, point, heardMove, 1000)) {
        return "this taskbar takes no mouse message sent to it (Windows 11's, say)";
    }
    *place = {window, point};
    return "";
}

} // namespace

std::string findIconInTaskbar(HWND owner, UINT id, const std::function<bool()> &heardMove,
                              IconPlace *place) {
    return runningUnderWine() ? findUnderWine(heardMove, place)
                              : findOnWindows(owner, id, heardMove, place);
}

void pressIcon(const IconPlace &place) {
    sendToShell(place.window, WM_LBUTTONDOWN, MK_LBUTTON, place.point);
    sendToShell(place.window, WM_LBUTTONUP, 0, place.point);
}

bool trayIconShown(HWND owner, UINT id) {
    NOTIFYICONDATAA data = iconOf(owner, id);
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void removeTrayIcon(HWND owner, UINT id) {
    NOTIFYICONDATAA data = iconOf(owner, id);
    Shell_NotifyIconA(NIM_DELETE, &data);
}
