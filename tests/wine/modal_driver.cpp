/*
 * Drives menus and dialogs that hold the test's thread in a message loop of their own. While that
 * thread sits in the modal call, runAlongside has a second one find the window and press its keys.
 * The finders poll the visible top-level windows every 20 ms, and keys are posted, so that the
 * modal loop itself takes them from the queue.
 */
#include "modal_driver.h"

#include "test_report.h"

#include <string>

namespace {

DWORD WINAPI runHelper(void *helper) {
    (*static_cast<const std::function<void()> *>(helper))();
    return 0;
}

} // namespace

void runAlongside(const std::function<void()> &helper, const std::function<void()> &modal) {
    // The thread gets the address of helper, not a copy, so the object has to outlive the thread's
    // work.
    HANDLE thread = CreateThread(nullptr, 0, runHelper,
                                 const_cast<std::function<void()> *>(&helper), 0, nullptr);
    noteWaitingFor("the plug-in's call on the test's thread to return (a menu or dialog to close)");
    modal();
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
}

HWND waitForWindow(const char *className, const char *title, unsigned timeoutMs) {
    noteWaitingFor(std::string("a window of class ") + className +
                   (title != nullptr ? std::string(" titled \"") + title + "\"" : ""));
    // The limit is inclusive: a timeout of 0 still looks once, and 1500 looks up to 76 times.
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
    HWND window = waitForWindow(className, title, timeoutMs);
    if (window != nullptr) {
        pressKey(window, VK_ESCAPE);
    }
    return window != nullptr;
}

void pressKey(HWND window, WORD virtualKey) {
    UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    // Bit 0 is a repeat count of 1 and the scan code starts at bit 16; the release adds bits 30
    // and 31 (was down, going up). Esc, scan code 1, gives 0x00010001, then 0xC0010001.
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | 0xC0000000);
    Sleep(50);
}
