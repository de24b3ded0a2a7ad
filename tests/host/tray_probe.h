// What the shell's notification area holds, looked at and changed behind
// the plug-in's back.
#ifndef ZOLMIRAK_TESTS_TRAY_PROBE_H
#define ZOLMIRAK_TESTS_TRAY_PROBE_H

#include <windows.h>

// Whether a notification icon of owner's with this id is in the tray.
bool trayIconShown(HWND owner, UINT id);

// Removes that icon behind its owner's back, as a shell that restarts
// loses every icon.
void removeTrayIcon(HWND owner, UINT id);

#endif
