// A stand-in for a user who clicks elsewhere while the kit runs: a window of
// another program that takes the foreground back every few milliseconds and
// counts the keys that reach it. Windows gives synthetic input to the
// foreground window, whoever sends it, so keys that the tests sent that way
// would land here instead of in the test's menu or dialog.
//   foreground_thief.exe STOP_FILE RESULT_FILE READY_FILE
// Makes READY_FILE once its window is up and has tried its own key, runs
// until STOP_FILE exists, then writes into RESULT_FILE:
//   input reaches it: yes|no   (a key it sent itself arrived: it works)
//   foreground: N of M         (how often it was the foreground when it looked)
//   keys: N                    (keys that reached it, its own apart)
#include "other_program.h"

#include <windows.h>

#include <cstdio>

namespace {

const WORD OWN_KEY = VK_F24;
bool ownKeyArrived = false;
unsigned keys = 0;

LRESULT CALLBACK thiefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (wParam == OWN_KEY) {
            ownKeyArrived = true;
        } else {
            ++keys;
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void sendOwnKey() {
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = OWN_KEY;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    OtherProgramFiles files;
    if (!otherProgramFiles(argc, argv, "foreground_thief.exe", &files)) {
        return 2;
    }
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = thiefProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZolmirakForegroundThief";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowW(windowClass.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW, 600, 400,
                      300, 150, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    pump();
    for (int waited = 0; waited < 2000 && !ownKeyArrived; waited += 50) {
        if (waited % 500 == 0) {
            SetForegroundWindow(window);
            sendOwnKey();
        }
        Sleep(50);
        pump();
    }
    std::printf("window up, its own key %s\n", ownKeyArrived ? "arrived" : "did not arrive");
    std::fflush(stdout);
    CloseHandle(CreateFileW(files.ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

    unsigned looks = 0, held = 0;
    while (GetFileAttributesW(files.stop) == INVALID_FILE_ATTRIBUTES) {
        SetForegroundWindow(window);
        Sleep(5);
        pump();
        ++looks;
        held += GetForegroundWindow() == window;
    }
    FILE *result = openResultFile(files);
    if (result == nullptr) {
        return 1;
    }
    std::fprintf(result, "input reaches it: %s\nforeground: %u of %u\nkeys: %u\n",
                 ownKeyArrived ? "yes" : "no", held, looks, keys);
    std::fclose(result);
    DestroyWindow(window);
    return 0;
}
