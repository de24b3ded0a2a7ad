// Another program on the user's desktop while the kit runs: it keeps a
// context menu and a dialog of its own open, each opened again whenever it
// closes, and counts the keys and commands that reach them. A menu or a
// dialog of another program has the same class as the plug-in's, and the
// kit must find, press and close only its own.
//   bystander.exe STOP_FILE RESULT_FILE READY_FILE
// Makes READY_FILE once its menu and its dialog are both open, runs until
// STOP_FILE exists, then writes into RESULT_FILE:
//   menus opened: N
//   dialogs opened: N
//   keys: N       (key presses that reached its menu or its dialog)
//   commands: N   (items chosen from its menu, buttons pressed in its dialog)
#include "other_program.h"
#include "window_classes.h"

#include <windows.h>

#include <cstdio>

namespace {

const UINT ITEM_ID = 101;
const wchar_t *stopFile = nullptr;
const wchar_t *readyFile = nullptr;
DWORD menuThread = 0;
volatile LONG menuUp = 0;   // the menu's loop has run the timer
volatile LONG dialogUp = 0; // and so has the dialog's
volatile LONG readyMade = 0;
volatile LONG keys = 0;
volatile LONG commands = 0;
volatile LONG menusOpened = 0;
volatile LONG dialogsOpened = 0;

bool stopAsked() {
    return GetFileAttributesW(stopFile) != INVALID_FILE_ATTRIBUTES;
}

// Every key that this thread's menu or dialog takes from its queue.
LRESULT CALLBACK countKeys(int code, WPARAM removal, LPARAM data) {
    const MSG *msg = reinterpret_cast<const MSG *>(data);
    if (code == HC_ACTION && removal == PM_REMOVE &&
        (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        InterlockedIncrement(&keys);
    }
    return CallNextHookEx(nullptr, code, removal, data);
}

BOOL CALLBACK endOwnDialog(HWND window, LPARAM) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, DIALOG_WINDOW_CLASS) == 0) {
        EndDialog(window, 0); // not a button: counted as no command
    }
    return TRUE;
}

// The timers run inside the menu's and the message box's loops: each that
// runs says its window is open.
void sayReadyOnceBothAreOpen() {
    InterlockedExchange(GetCurrentThreadId() == menuThread ? &menuUp : &dialogUp, 1);
    if (menuUp != 0 && dialogUp != 0 && InterlockedExchange(&readyMade, 1) == 0) {
        std::printf("menu and dialog open\n");
        std::fflush(stdout);
        CloseHandle(CreateFileW(readyFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
}

void CALLBACK checkStop(HWND, UINT, UINT_PTR, DWORD) {
    sayReadyOnceBothAreOpen();
    if (stopAsked()) {
        EndMenu();
        EnumThreadWindows(GetCurrentThreadId(), endOwnDialog, 0);
    }
}

DWORD WINAPI keepDialogOpen(void *) {
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, countKeys, nullptr, GetCurrentThreadId());
    SetTimer(nullptr, 0, 50, checkStop);
    while (!stopAsked()) {
        InterlockedIncrement(&dialogsOpened);
        int answer = MessageBoxW(nullptr, L"A dialog of another program's.", L"Another program",
                                 MB_OKCANCEL);
        if (answer == IDOK || answer == IDCANCEL) {
            InterlockedIncrement(&commands);
        }
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    OtherProgramFiles files;
    if (!otherProgramFiles(argc, argv, "bystander.exe", &files)) {
        return 2;
    }
    stopFile = files.stop;
    readyFile = files.ready;
    menuThread = GetCurrentThreadId();
    HANDLE dialogThread = CreateThread(nullptr, 0, keepDialogOpen, nullptr, 0, nullptr);

    HWND window = CreateWindowW(L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                640, 420, 300, 150, nullptr, nullptr, nullptr, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, ITEM_ID, L"Delete everything");
    AppendMenuW(menu, MF_STRING, ITEM_ID + 1, L"Rename everything");
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, countKeys, nullptr, GetCurrentThreadId());
    SetTimer(nullptr, 0, 50, checkStop);
    while (!stopAsked()) {
        InterlockedIncrement(&menusOpened);
        if (TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 700, 480, 0, window, nullptr) != 0) {
            InterlockedIncrement(&commands);
        }
        // A menu that closes at once is opened again, but not in a busy loop.
        Sleep(20);
    }
    UnhookWindowsHookEx(hook);
    WaitForSingleObject(dialogThread, 10000);
    DestroyMenu(menu);
    DestroyWindow(window);

    FILE *result = openResultFile(files);
    if (result == nullptr) {
        return 1;
    }
    std::fprintf(result, "menus opened: %ld\ndialogs opened: %ld\nkeys: %ld\ncommands: %ld\n",
                 menusOpened, dialogsOpened, keys, commands);
    std::fclose(result);
    return 0;
}
