#include "modal_driver.h"

namespace {

DWORD WINAPI runHelper(void *helper) {
    (*static_cast<const std::function<void()> *>(helper))();
    return 0;
}

} // namespace

void runAlongside(const std::function<void()> &helper, const std::function<void()> &modal) {
    HANDLE thread = CreateThread(nullptr, 0, runHelper,
                                 const_cast<std::function<void()> *>(&helper), 0, nullptr);
    modal();
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
}

HWND waitForWindow(const char *className, const char *title, unsigned timeoutMs) {
    for (unsigned waited = 0; waited <= timeoutMs; waited += 20) {
        HWND window = FindWindowA(className, title);
        if (window != nullptr && IsWindowVisible(window)) {
            return window;
        }
        Sleep(20);
    }
    return nullptr;
}

int countVisibleWindows(const char *className, const char *title) {
    int count = 0;
    for (HWND window = FindWindowExA(nullptr, nullptr, className, title); window != nullptr;
         window = FindWindowExA(nullptr, window, className, title)) {
        count += IsWindowVisible(window) ? 1 : 0;
    }
    return count;
}

bool waitForNoWindow(const char *className, const char *title, unsigned timeoutMs) {
    for (unsigned waited = 0; waited <= timeoutMs; waited += 20) {
        if (countVisibleWindows(className, title) == 0) {
            return true;
        }
        Sleep(20);
    }
    return false;
}

bool closesIfItOpens(const char *className, const char *title, unsigned timeoutMs) {
    bool opened = waitForWindow(className, title, timeoutMs) != nullptr;
    if (opened) {
        pressKey(VK_ESCAPE);
    }
    return opened;
}

void pressKey(WORD virtualKey) {
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = virtualKey;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(50);
}
