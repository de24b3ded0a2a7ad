// The window procedure put in front of the host main window's own.
#ifndef ZOLMIRAK_HOST_MAIN_WINDOW_HOOK_H
#define ZOLMIRAK_HOST_MAIN_WINDOW_HOOK_H

#include <windows.h>

// Takes a hook that an earlier run had to leave in a window's chain for
// one that init may not use again: its window is gone, or it is cut out of
// the chain. May send the window a message, inside which the host may quit.
void forgetHookOutsideChain();

// Subclasses the plug-in's main window, unless the hook is already in its
// chain. Sends no message.
void installMainWindowHook();
void removeMainWindowHook();
LRESULT CALLBACK mainWindowHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
