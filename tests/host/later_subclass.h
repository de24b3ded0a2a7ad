#ifndef ZOLMIRAK_TESTS_LATER_SUBCLASS_H
#define ZOLMIRAK_TESTS_LATER_SUBCLASS_H

#include <windows.h>

// Another plug-in's subclass, put on the window after the plug-in's, with
// a procedure of the window's own kind: it passes messages on to the
// procedure it found, but where it swallows registered messages (0xC000 and
// up), which it answers with 0 itself, as a plug-in does with messages it
// does not know.
void subclassOnTop(HWND window, bool swallows = false);
// That subclass takes itself down, putting back the procedure it found,
// whatever has subclassed the window since.
void takeSubclassDown(HWND window);
// Its procedure on an ANSI window.
LRESULT CALLBACK laterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Shows that subclass each message first, for a test that counts them.
void watchLaterSubclass(void (*seen)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam));

#endif
