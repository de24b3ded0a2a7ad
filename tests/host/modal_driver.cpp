/*
 * Finds the test thread's visible windows by class and title, waits for them by polling, and works
 * them with posted keys and sent commands. runAlongside starts the helper that does this on a
 * second thread, while the modal call keeps the first one busy. The waits for a window and for a
 * menu loop first note what they wait for, so a test that hangs can be told by its last note.
 */
#include "modal_driver.h"

#include "test_report.h"

#include <string>

namespace {

// Static initialisation runs on the program's main thread, where the tests
// run and so the plug-in's menu and dialog.
const DWORD TEST_THREAD = GetCurrentThreadId();

struct WindowSearch {
    const char *className;
    const char *title;
    HWND first;
    int count;
};

// The title as the window keeps it, without the WM_GETTEXT that
// GetWindowText sends: the test's thread may be waiting for this one.
bool titled(HWND window, const char *title) {
    wchar_t wanted[256] = L"";
    wchar_t text[256] = L"";
    MultiByteToWideChar(CP_ACP, 0, title, -1, wanted, 256);
    InternalGetWindowText(window, text, 256);
    return lstrcmpW(text, wanted) == 0;
}

BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
    WindowSearch *search = reinterpret_cast<WindowSearch *>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, search->className) == 0 && IsWindowVisible(window) &&
        (search->title == nullptr || titled(window, search->title))) {
        // Keeps the first match but goes on counting, so one pass serves both ownWindow and
        // countVisibleWindows.
        search->first = search->first != nullptr ? search->first : window;
        ++search->count;
    }
    return TRUE;
}

WindowSearch searchOwnWindows(const char *className, const char *title) {
    WindowSearch search = {className, title, nullptr, 0};
    EnumThreadWindows(TEST_THREAD, matchWindow, reinterpret_cast<LPARAM>(&search));
    return search;
}

// Checks done every 20 ms until it holds; false once timeoutMs have passed.
bool pollFor(unsigned timeoutMs, const std::function<bool()> &done) {
    // Time is counted in sleeps, not read from a clock, so the real wait is somewhat longer. A
    // timeout of 100 checks at 0, 20, 40, 60, 80 and 100, six times; a timeout of 0 still checks
    // once.
    for (unsigned waited = 0; waited <= timeoutMs; waited += 20) {
        if (done()) {
            return true;
        }
        Sleep(20);
    }
    return false;
}

DWORD WINAPI runHelper(void *helper) {
    (*static_cast<const std::function<void()> *>(helper))();
    return 0;
}

} // namespace

void runAlongside(const std::function<void()> &helper, const std::function<void()> &modal) {
    // Noted before the helper starts, which notes what it waits for next.
    noteWaitingFor("the plug-in's call on the test's thread to return (a menu or dialog to close)");
    // The thread gets the address of the caller's function, not a copy. The modal call has to stay
    // on this thread, as the searches look only at TEST_THREAD's windows.
    HANDLE thread = CreateThread(nullptr, 0, runHelper,
                                 const_cast<std::function<void()> *>(&helper), 0, nullptr);
    modal();
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
}

HWND ownWindow(const char *className, const char *title) {
    return searchOwnWindows(className, title).first;
}

HWND waitForWindow(const char *className, const char *title, unsigned timeoutMs) {
    noteWaitingFor(std::string("a window of class ") + className +
                   (title != nullptr ? std::string(" titled \"") + title + "\"" : ""));
    HWND window = nullptr;
    pollFor(timeoutMs, [&] { return (window = ownWindow(className, title)) != nullptr; });
    return window;
}

HWND waitForMenuLoop(unsigned timeoutMs) {
    noteWaitingFor("a pop-up menu of the test's thread in its loop");
    HWND menu = nullptr;
    // The menu's window can be visible before its loop reads keys, so both are asked for. As menu
    // may be set while the second condition still fails, the result below depends on inLoop and
    // not on menu alone.
    const bool inLoop = pollFor(timeoutMs, [&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        menu = ownWindow(MENU_WINDOW_CLASS, nullptr);
        return menu != nullptr && GetGUIThreadInfo(TEST_THREAD, &info) &&
               (info.flags & GUI_INMENUMODE) != 0;
    });
    return inLoop ? menu : nullptr;
}

bool waitUntilClosed(HWND window, unsigned timeoutMs) {
    // IsWindowVisible is also false for a handle whose window has been destroyed.
    return pollFor(timeoutMs, [&] { return !IsWindowVisible(window); });
}

int countVisibleWindows(const char *className, const char *title) {
    return searchOwnWindows(className, title).count;
}

bool waitForNoWindow(const char *className, const char *title, unsigned timeoutMs) {
    return pollFor(timeoutMs, [&] { return countVisibleWindows(className, title) == 0; });
}

bool closesIfItOpens(const char *className, const char *title, unsigned timeoutMs) {
    HWND window = waitForWindow(className, title, timeoutMs);
    if (window != nullptr) {
        pressKey(window, VK_ESCAPE);
    }
    // Tells that the window opened, not that it has closed: Esc is only posted, and the window may
    // still be there on return.
    return window != nullptr;
}

void pressKey(HWND window, WORD virtualKey) {
    UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    // The low word is the repeat count, 1, and the scan code starts at bit 16. The release also
    // sets bits 30 and 31, for a key that was down and is going up. Esc, with scan code 1, gives
    // 0x00010001 and then 0xC0010001.
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | 0xC0000000);
}

void clickDialogButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // The box changes before the dialog hears of the click, so a handler that reads its state
    // finds the new one.
    if ((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        const bool checked = SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SendMessageA(button, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}
