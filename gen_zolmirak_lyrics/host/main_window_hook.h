// The window procedure put in front of the host main window's own.
#ifndef ZOLMIRAK_HOST_MAIN_WINDOW_HOOK_H
#define ZOLMIRAK_HOST_MAIN_WINDOW_HOOK_H

#include <windows.h>

// Private message that the notification icon sends to the main window.
#define WM_TRAY_NOTIFY 3731

void installMainWindowHook();
void removeMainWindowHook();
LRESULT CALLBACK mainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
