// The window procedure put in front of the host main window's own.
#ifndef ZOLMIRAK_HOST_MAIN_WINDOW_HOOK_H
#define ZOLMIRAK_HOST_MAIN_WINDOW_HOOK_H

#include <windows.h>

// Lets go of a hook that an earlier run had to leave in a window's chain
// once that window is gone. Sends no message.
void forgetHookOutsideChain();

// Subclasses the plug-in's main window, unless the hook is already in its
// chain. Sends no message.
void installMainWindowHook();
void removeMainWindowHook();
LRESULT CALLBACK mainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
