// What the shell's notification area holds, looked at and changed behind
// the plug-in's back.
#ifndef ZOLMIRAK_TESTS_TRAY_PROBE_H
#define ZOLMIRAK_TESTS_TRAY_PROBE_H

#include <windows.h>

#include <functional>
#include <string>

// Whether a notification icon of owner's with this id is in the tray.
bool trayIconShown(HWND owner, UINT id);

// Removes that icon behind its owner's back, as a shell that restarts
// loses every icon.
void removeTrayIcon(HWND owner, UINT id);

// Where the shell shows owner's icon: a window of the shell's, and a point
// of its client area over the icon.
struct IconPlace {
    HWND window;
    POINT point;
};

// Finds the icon where the shell shows it, proved by a mouse move sent
// there that the shell passes on to the owner as the icon's message
// (heardMove: whether the owner got one since it was last asked). Under
// Wine its taskbar is searched along its width: in the tests' own desktop
// every icon there is a test's. On Windows only the icon's own place
// (Shell_NotifyIconGetRect) is tried, and only inside the taskbar, so that
// nothing but the icon is touched. An empty text, or why it was not found.
std::string findIconInTaskbar(HWND owner, UINT id, const std::function<bool()> &heardMove,
                              IconPlace *place);

// The left button pressed and let go there, as a user's click.
void pressIcon(const IconPlace &place);

#endif
