#include "message_pump.h"

void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        pumpMessages();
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
