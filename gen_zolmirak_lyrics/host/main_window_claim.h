// The plug-in's mark on the main window it serves, which keeps a second
// copy of the DLL from serving it too.
#ifndef ZOLMIRAK_HOST_MAIN_WINDOW_CLAIM_H
#define ZOLMIRAK_HOST_MAIN_WINDOW_CLAIM_H

#include <windows.h>

// False where another copy that is still loaded has marked the window.
bool claimMainWindow(HWND window);
void releaseMainWindow(HWND window);

#endif
