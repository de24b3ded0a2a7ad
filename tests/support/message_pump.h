// Running this thread's messages while a test waits.
#ifndef ZOLMIRAK_TESTS_MESSAGE_PUMP_H
#define ZOLMIRAK_TESTS_MESSAGE_PUMP_H

#include <windows.h>

#include <functional>

// Runs each queued message of this thread, so posted input takes effect.
void pumpMessages();

// Runs this thread's messages, its timers' among them, as they come until
// done() holds; false if it still does not after timeoutMs.
bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMs);

#endif
