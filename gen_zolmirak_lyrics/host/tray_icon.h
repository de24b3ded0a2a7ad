// The notification-area icon and its pop-up menu.
#ifndef ZOLMIRAK_HOST_TRAY_ICON_H
#define ZOLMIRAK_HOST_TRAY_ICON_H

#include <windows.h>

// Shows the icon while the plug-in is enabled and removes it otherwise.
void refreshTrayIcon();

// The icon's retry: the id of its timer on the main window, whose ticks the
// hook hands here.
UINT_PTR iconRetryTimerId();
void onIconRetryTimer();

// The three searches at the mouse position; a choice comes back to hwnd as
// WM_COMMAND.
void showTrayMenu(HWND hwnd);

// Ends the menu's modal loop if it is open.
void closeTrayMenu();

// Registers the shell's message for a new taskbar, on which the hook shows
// the icon again.
void watchForNewTaskbar();

#endif
