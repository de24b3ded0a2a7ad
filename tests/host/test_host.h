// A stand-in for the player: a main window that answers the plug-in's
// requests from a script and records every message it gets, and the loading
// of the plug-in through its export, as the player does it.
#ifndef ZOLMIRAK_TESTS_TEST_HOST_H
#define ZOLMIRAK_TESTS_TEST_HOST_H

#include "winamp_sdk.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct HostScript {
    std::string title = "Artist - Song"; // the current entry's title, in Windows-1251
    std::optional<LRESULT> titleAnswer;  // IPC_GETPLAYLISTTITLE's answer instead of the title
    int listPos = 3;
    std::string iniPath;    // the settings file the host names; empty: answer iniAnswer
    LRESULT iniAnswer = 0;  // what a host that does not know IPC_GETINIFILE answers
    bool oneBuffer = false; // each text answer copied into the same buffer, as some hosts do
};

// A call of Shell_NotifyIconA that the plug-in made, with every field of it
// that the shell reads.
struct TrayCall {
    DWORD operation; // NIM_ADD, NIM_DELETE...
    DWORD size;      // cbSize
    HWND window;
    UINT id;
    UINT flags;
    UINT callbackMessage;
    HICON icon;
    std::string tip; // up to its terminator, within its 64 bytes
};

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A message the host answers itself, to prove the plug-in passes results on.
const UINT HOST_ECHO_MESSAGE = WM_APP + 7;
const LRESULT HOST_ECHO_RESULT = 0x5EA7;

// A message on which the host runs its action: what a player does when a
// message makes it act (close at logoff, open the preferences) while a modal
// loop of the plug-in's is running.
const UINT HOST_ACTION_MESSAGE = WM_APP + 8;

struct TestHost {
    HostScript script;
    HWND window = nullptr;
    HMODULE module = nullptr;
    winampGeneralPurposePlugin *plugin = nullptr;
    std::vector<RecordedMessage> messages;
    std::vector<WPARAM> titleRequests; // the index of each IPC_GETPLAYLISTTITLE
    UINT actionMessage = HOST_ACTION_MESSAGE;
    std::function<void()> action;        // run on actionMessage, which the host then answers 0
    std::vector<std::string> openedUrls; // what the plug-in handed to the shell, once caught
    std::function<void()> insideShell;   // run inside each caught shell call
    std::function<void(LPARAM code)> insideRequest; // run inside each request, before the answer
    std::vector<TrayCall> trayCalls;                // what the plug-in asked the shell, once caught
    std::function<void(DWORD operation)> insideTrayCall; // run inside each, before the shell
    int refusedAdds = 0; // of the next NIM_ADDs, refused without the shell, as a shell does
                         // whose taskbar is not ready or that does not answer in time
    // What reached the host's procedure for a window of the host's after that
    // window's WM_NCDESTROY, where a player has freed the window's data.
    std::vector<RecordedMessage> afterEnd;
    char sharedAnswer[4096] = ""; // the one buffer of script.oneBuffer
    // Sees each message of the host's windows first, once it is recorded;
    // true: its answer is the host's, and the host does nothing more with it.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT *answer)> firstLook;

    TestHost() = default;
    TestHost(const TestHost &) = delete;
    ~TestHost(); // its ended windows are no longer watched
};

// The host's own window procedures, as the plug-in finds them: one for an
// ANSI main window, one for a Unicode one.
LRESULT CALLBACK hostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK hostWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window's procedure, read with the call of its own kind.
WNDPROC windowProcedureOf(HWND window);

// A main window of the host's, registered with RegisterClassW if unicode:
// host.window from then on. A host that makes a new one, as a player does
// when it restarts its interface, keeps its other windows. Shown as show
// says (ShowWindow's SW_).
bool createHostWindow(TestHost &host, bool unicode = false, int show = SW_SHOW);
void destroyHostWindow(TestHost &host);

// The record that a loaded plug-in module hands out, or NULL without the export.
winampGeneralPurposePlugin *pluginRecordOf(HMODULE module);

// Loads the DLL, asks for its record, fills hwndParent and hDllInstance and
// calls init unless told not to. False if the module or its export is missing.
bool loadPlugin(TestHost &host, const std::wstring &dllPath, bool callInit = true);
void unloadPlugin(TestHost &host); // FreeLibrary only: call quit first

size_t countMessages(const TestHost &host, UINT message);
size_t countRequests(const TestHost &host, LPARAM code);
// How many calls of that operation the plug-in made, once caught.
size_t countTrayCalls(const TestHost &host, DWORD operation);

// The plug-in DLL under test: ZOLMIRAK_PLUGIN_DLL, or the one beside this
// program.
std::wstring pluginDllPath();

#endif
