// Running this thread's messages while a test waits.
#ifndef ZOLMIRAK_TESTS_MESSAGE_PUMP_H
#define ZOLMIRAK_TESTS_MESSAGE_PUMP_H

#include <windows.h>

#include <functional>

// Runs each queued message of this thread, so posted input takes effect;
// with a window, only that window's, as a player's loop that reads only its
// main window's messages (PeekMessage with that window) does.
void pumpMessages(HWND window = nullptr);

// Runs this thread's messages (or the window's), its timers' among them, as
// they come until done() holds; false if it still does not after timeoutMs.
bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMs, HWND window = nullptr);

#endif
