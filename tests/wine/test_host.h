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

// A call of Shell_NotifyIconA that the plug-in made.
struct TrayCall {
    DWORD operation; // NIM_ADD, NIM_DELETE...
    HICON icon;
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

// Another plug-in's subclass, put on the window after the plug-in's, with
// a procedure of the window's own kind: it passes messages on to the
// procedure it found, but where it swallows registered messages (0xC000 and
// up), which it answers with 0 itself, as a plug-in does with messages it
// does not know.
void subclassOnTop(HWND window, bool swallows = false);
// That subclass takes itself down, putting back the procedure it found,
// whatever has subclassed the window since.
void takeSubclassDown(HWND window);
// Its procedure on an ANSI window.
LRESULT CALLBACK laterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Shows that subclass each message first, for a test that counts them.
void watchLaterSubclass(void (*seen)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam));

// Memory that a host's answer may point into and that cannot be read, in
// four ways, with one readable page in front of them whose last bytes are
// text without a terminator.
class UnreadableMemory {
  public:
    UnreadableMemory();
    ~UnreadableMemory();
    LRESULT unterminated() const;
    LRESULT reserved() const; // reserved, not committed
    LRESULT noAccess() const; // committed, PAGE_NOACCESS
    LRESULT guard() const;    // a guard page
    bool guardStillSet() const;

  private:
    BYTE *block;
    DWORD page;
};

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

// Catches the loaded plug-in's calls of ShellExecuteA in this process by
// replacing its import, as a test double of the shell: each URL goes into
// host.openedUrls, and host.insideShell runs before the call returns, as a
// message loop runs inside a shell that reaches the browser through DDE.
// With module given, that module's calls (a second copy's) are caught
// instead of host.module's; every caught call goes to the host of the last
// catch. False if the module does not import the function.
bool catchShellCalls(TestHost &host, HMODULE module = nullptr);

// The same for Shell_NotifyIconA, which still reaches the shell: each call
// goes into host.trayCalls, and host.insideTrayCall runs before it, as the
// messages that other threads send are dispatched while the shell works.
bool catchTrayCalls(TestHost &host, HMODULE module = nullptr);

size_t countMessages(const TestHost &host, UINT message);
size_t countRequests(const TestHost &host, LPARAM code);

// The test program's own paths go through the W functions: its folder may
// hold characters that the ANSI code page cannot name (a Cyrillic user name
// on an English Windows). Only what the plug-in itself is handed is ANSI.

// A path from the environment, as Windows sees it; Unix paths are mapped
// to Wine's drive Z:.
std::wstring windowsPathFromEnvironment(const char *name);

// This program's own path, and its folder, ending in a backslash.
std::wstring programPath();
std::wstring programFolder();

// The text in UTF-8.
std::string utf8Of(const std::wstring &text);

// "error N: " and the system's own text for it, as a failure says it.
std::string systemErrorText(DWORD error);

// The plug-in DLL under test: ZOLMIRAK_PLUGIN_DLL, or the one beside this
// program.
std::wstring pluginDllPath();

// The text in the ANSI code page, or empty if a character of it has none
// there (no best-fit stand-ins).
std::string inAnsiCodePage(const std::wstring &text);

// A folder for the settings files that the plug-in reads with the A
// functions, ending in a backslash, as the ANSI code page writes it: the
// temporary folder, by its short name where its long one does not fit that
// code page, or else a folder of the tests' own whose name is ASCII
// (ProgramData's "Zolmirak Lyrics tests", made if need be). Empty where none
// of them can be had. ZOLMIRAK_TEST_TEMP_UNFIT=1 takes the temporary folder
// for one that neither name fits, as a Cyrillic user name on an English
// Windows without short names gives; =2 takes the tests' own folder away too.
std::string ansiTempFolder();

// The tests' own folder of ansiTempFolder(), removed once empty.
void removeOwnSettingsFolder();

// Whether a notification icon of owner's with this id is in the tray.
bool trayIconShown(HWND owner, UINT id);

// Removes that icon behind its owner's back, as a shell that restarts
// loses every icon.
void removeTrayIcon(HWND owner, UINT id);

// Runs each queued message of this thread, so posted input takes effect.
void pumpMessages();

// Runs this thread's messages, its timers' among them, as they come until
// done() holds; false if it still does not after timeoutMs.
bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMs);

// How many calls of that operation the plug-in made, once caught.
size_t countTrayCalls(const TestHost &host, DWORD operation);

#endif
