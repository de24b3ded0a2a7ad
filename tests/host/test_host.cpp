/*
 * Plays the player for a plug-in: makes a main window, loads the DLL, fills in its record and
 * answers its requests from the host's script. The window's user data points to its TestHost, and
 * through it each message is recorded, offered to firstLook and then answered or given to the
 * default procedure. Create the window before loading the plug-in, whose record takes the window's
 * handle. Messages that still come for an ended window go to the host's afterEnd list.
 */
#include "test_host.h"

#include "test_paths.h"

#include <algorithm>

namespace {

const char HOST_WINDOW_CLASS[] = "ZolmirakTestHostMain";
const wchar_t HOST_WINDOW_CLASS_W[] = L"ZolmirakTestHostMainUnicode";

// A host of one buffer answers each text request with that buffer, the
// text of the last one copied into it.
LRESULT textAnswer(TestHost &host, const std::string &text) {
    if (!host.script.oneBuffer) {
        // The pointer leads into the host's own script, so the answer holds only until the test
        // changes that text.
        return reinterpret_cast<LRESULT>(text.c_str());
    }
    // Each answer overwrites the one before, and a text too long for the buffer is cut to leave
    // room for the terminator.
    lstrcpynA(host.sharedAnswer, text.c_str(), sizeof host.sharedAnswer);
    return reinterpret_cast<LRESULT>(host.sharedAnswer);
}

LRESULT answerRequest(TestHost &host, WPARAM wParam, LPARAM code) {
    // Runs before the answer is chosen, so a hook that changes the script changes this very
    // answer.
    if (host.insideRequest) {
        host.insideRequest(code);
    }
    switch (code) {
    case IPC_GETLISTPOS:
        return host.script.listPos;
    case IPC_GETPLAYLISTTITLE:
        host.titleRequests.push_back(wParam);
        // A titleAnswer, when set, is returned as it stands in place of the scripted title.
        return host.script.titleAnswer ? *host.script.titleAnswer
                                       : textAnswer(host, host.script.title);
    case IPC_GETINIFILE:
        return host.script.iniPath.empty() ? host.script.iniAnswer
                                           : textAnswer(host, host.script.iniPath);
    }
    return 0;
}

// The host's windows that have had their WM_NCDESTROY, and whose host
// watches what still comes for them. While a window of the host's is made,
// a handle that an ended one had is a new window's.
struct EndedWindow {
    HWND window;
    TestHost *host;
};
EndedWindow endedWindows[16];
size_t nextEnded = 0;
bool makingHostWindow = false;

TestHost *hostOfEndedWindow(HWND hwnd) {
    for (const EndedWindow &ended : endedWindows) {
        if (ended.window == hwnd && ended.host != nullptr && !makingHostWindow) {
            return ended.host;
        }
    }
    return nullptr;
}

// What the host does with a message; the rest goes to defaultProcedure,
// DefWindowProc of the window's own kind.
LRESULT hostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                    WNDPROC defaultProcedure) {
    TestHost *host = reinterpret_cast<TestHost *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // There is no host while CreateWindow is still running, nor once destroyHostWindow has cleared
    // the pointer. Messages of those times are not recorded in messages.
    if (host == nullptr) {
        if (TestHost *ended = hostOfEndedWindow(hwnd)) {
            ended->afterEnd.push_back({message, wParam, lParam});
            return 0;
        }
        return defaultProcedure(hwnd, message, wParam, lParam);
    }
    host->messages.push_back({message, wParam, lParam});
    if (message == WM_NCDESTROY) {
        // Noted while the user data still leads to the host; once the window is gone it no longer
        // does. The table is a ring, so a seventeenth ended window replaces the first.
        endedWindows[nextEnded] = {hwnd, host};
        nextEnded = (nextEnded + 1) % std::size(endedWindows);
    }
    LRESULT answer = 0;
    // Sees the message after it is recorded, so counts include what firstLook answers itself. When
    // it returns true, its answer is final and neither the script nor the action is reached.
    if (host->firstLook && host->firstLook(hwnd, message, wParam, lParam, &answer)) {
        return answer;
    }
    switch (message) {
    case WM_WA_IPC:
        return answerRequest(*host, wParam, lParam);
    case HOST_ECHO_MESSAGE:
        return HOST_ECHO_RESULT;
    }
    // The action runs inside the window procedure, on the window's own thread, so a test can have
    // code run there by sending or posting this message.
    if (message == host->actionMessage) {
        if (host->action) {
            host->action();
        }
        return 0;
    }
    return defaultProcedure(hwnd, message, wParam, lParam);
}

// The host's window class of either kind, registered: registering fails
// harmlessly when the class is there already.
template <typename WindowClass, typename Char>
void registerHostClass(ATOM(WINAPI *registerClass)(const WindowClass *), WNDPROC procedure,
                       const Char *name) {
    WindowClass windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    registerClass(&windowClass);
}

} // namespace

LRESULT CALLBACK hostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return hostMessage(hwnd, message, wParam, lParam, DefWindowProcA);
}

LRESULT CALLBACK hostWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return hostMessage(hwnd, message, wParam, lParam, DefWindowProcW);
}

WNDPROC windowProcedureOf(HWND window) {
    // Asked with the function of the window's own kind, since the other may return a handle that
    // only CallWindowProc understands and that equals no procedure's address.
    return reinterpret_cast<WNDPROC>(IsWindowUnicode(window) ? GetWindowLongW(window, GWL_WNDPROC)
                                                             : GetWindowLongA(window, GWL_WNDPROC));
}

// Clears this host's entries among the ended windows, so a late message does not lead to a
// destroyed object.
TestHost::~TestHost() {
    for (EndedWindow &ended : endedWindows) {
        ended = ended.host == this ? EndedWindow() : ended;
    }
}

bool createHostWindow(TestHost &host, bool unicode, int show) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Creation sends messages before the handle is returned. If Windows reuses an ended window's
    // handle, the flag keeps those messages from being taken for the old window's.
    makingHostWindow = true;
    if (unicode) {
        registerHostClass(RegisterClassW, hostWindowProcW, HOST_WINDOW_CLASS_W);
        host.window = CreateWindowW(HOST_WINDOW_CLASS_W, L"Test player", WS_OVERLAPPEDWINDOW, 40,
                                    40, 320, 120, nullptr, nullptr, instance, nullptr);
    } else {
        registerHostClass(RegisterClassA, hostWindowProc, HOST_WINDOW_CLASS);
        host.window = CreateWindowA(HOST_WINDOW_CLASS, "Test player", WS_OVERLAPPEDWINDOW, 40, 40,
                                    320, 120, nullptr, nullptr, instance, nullptr);
    }
    makingHostWindow = false;
    if (host.window == nullptr) {
        return false;
    }
    // Set before the window is shown, so the messages of showing and painting it are recorded.
    SetWindowLongPtrA(host.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
    ShowWindow(host.window, show);
    UpdateWindow(host.window);
    return true;
}

void destroyHostWindow(TestHost &host) {
    if (host.window != nullptr) {
        // The pointer goes first, so WM_DESTROY and WM_NCDESTROY get default handling here: they
        // are not recorded, and the window does not join the ended ones. A window destroyed in
        // another way keeps its host up to WM_NCDESTROY.
        SetWindowLongPtrA(host.window, GWLP_USERDATA, 0);
        DestroyWindow(host.window);
        host.window = nullptr;
    }
}

winampGeneralPurposePlugin *pluginRecordOf(HMODULE module) {
    typedef winampGeneralPurposePlugin *(*GetPlugin)();
    GetPlugin getPlugin = reinterpret_cast<GetPlugin>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "winampGetGeneralPurposePlugin")));
    return getPlugin == nullptr ? nullptr : getPlugin();
}

bool loadPlugin(TestHost &host, const std::wstring &dllPath, bool callInit) {
    host.module = LoadLibraryW(dllPath.c_str());
    host.plugin = host.module == nullptr ? nullptr : pluginRecordOf(host.module);
    // If the DLL loads but gives no record, host.module stays set, and unloadPlugin can still free
    // it.
    if (host.plugin == nullptr) {
        return false;
    }
    // Both fields are filled before init, which may need the player's window and the module. With
    // callInit false the record is ready and the call is left to the test; init's result is not
    // looked at.
    host.plugin->hwndParent = host.window;
    host.plugin->hDllInstance = host.module;
    if (callInit) {
        host.plugin->init();
    }
    return true;
}

void unloadPlugin(TestHost &host) {
    if (host.module != nullptr) {
        // Gives up one reference and does not call the plug-in's quit. The record belongs to the
        // module, so its pointer is cleared along with the handle.
        FreeLibrary(host.module);
        host.module = nullptr;
        host.plugin = nullptr;
    }
}

size_t countMessages(const TestHost &host, UINT message) {
    return std::count_if(host.messages.begin(), host.messages.end(),
                         [&](const RecordedMessage &m) { return m.message == message; });
}

size_t countRequests(const TestHost &host, LPARAM code) {
    return std::count_if(host.messages.begin(), host.messages.end(), [&](const RecordedMessage &m) {
        // The request's code is in lParam; wParam carries its argument, such as the list position
        // of a title.
        return m.message == WM_WA_IPC && m.lParam == code;
    });
}

size_t countTrayCalls(const TestHost &host, DWORD operation) {
    return std::count_if(host.trayCalls.begin(), host.trayCalls.end(),
                         [&](const TrayCall &call) { return call.operation == operation; });
}

std::wstring pluginDllPath() {
    // The environment variable takes precedence; without it the DLL is looked for in the program's
    // folder.
    std::wstring path = windowsPathFromEnvironment("ZOLMIRAK_PLUGIN_DLL");
    return path.empty() ? programFolder() + L"gen_zolmirak_lyrics.dll" : path;
}
