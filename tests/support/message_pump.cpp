/*
 * Dispatches queued messages on the calling thread, once or repeatedly until a condition holds or
 * time runs out.
 */
#include "message_pump.h"

void pumpMessages(HWND window) {
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMs, HWND window) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        pumpMessages(window);
        // Tested before the time limit, so even a timeout of 0 pumps and checks once.
        if (done()) {
            return true;
        }
        const ULONGLONG waited = GetTickCount64() - start;
        if (waited >= timeoutMs) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(timeoutMs - waited), QS_ALLINPUT);
    }
}
