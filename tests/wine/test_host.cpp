#include "test_host.h"

#include <shellapi.h>

#include <cstdlib>
#include <cstring>

namespace {

const char HOST_WINDOW_CLASS[] = "ZolmirakTestHostMain";
const wchar_t HOST_WINDOW_CLASS_W[] = L"ZolmirakTestHostMainUnicode";

// A host of one buffer answers each text request with that buffer, the
// text of the last one copied into it.
LRESULT textAnswer(TestHost &host, const std::string &text) {
    // The pointer leads into the script's own string, which is why text comes in by reference: a
    // copy would be gone on return. It holds until the test changes that string.
    if (!host.script.oneBuffer) {
        return reinterpret_cast<LRESULT>(text.c_str());
    }
    // lstrcpynA counts the terminator in the size, so at most 4095 characters of a longer text are
    // kept.
    lstrcpynA(host.sharedAnswer, text.c_str(), sizeof host.sharedAnswer);
    return reinterpret_cast<LRESULT>(host.sharedAnswer);
}

LRESULT answerRequest(TestHost &host, WPARAM wParam, LPARAM code) {
    // Runs before the script is read, so a hook that changes the script changes this very answer.
    if (host.insideRequest) {
        host.insideRequest(code);
    }
    switch (code) {
    case IPC_GETLISTPOS:
        return host.script.listPos;
    case IPC_GETPLAYLISTTITLE:
        host.titleRequests.push_back(wParam);
        // A titleAnswer that holds 0 is still an answer; without a value the title's text is
        // given.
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
// A ring: the seventeenth window to end takes the place of the first, whose late messages then go
// unwatched.
EndedWindow endedWindows[16];
size_t nextEnded = 0;
bool makingHostWindow = false;

TestHost *hostOfEndedWindow(HWND hwnd) {
    for (const EndedWindow &ended : endedWindows) {
        // Creation messages arrive before GWLP_USERDATA is set. If the new window has an ended
        // one's handle, a match here would answer its WM_NCCREATE with 0, and that makes
        // CreateWindow fail.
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
    // No host is found while the window is being made, after destroyHostWindow has cut the tie, or
    // once the handle is no longer a window. An ended window that is still watched has the message
    // recorded and answered with 0, since there is no window left for the default procedure.
    if (host == nullptr) {
        if (TestHost *ended = hostOfEndedWindow(hwnd)) {
            ended->afterEnd.push_back({message, wParam, lParam});
            return 0;
        }
        return defaultProcedure(hwnd, message, wParam, lParam);
    }
    // Recorded ahead of the hooks, so that messages sent from inside a hook come after this one in
    // the list, and a hook already finds its own message there.
    host->messages.push_back({message, wParam, lParam});
    if (message == WM_NCDESTROY) {
        endedWindows[nextEnded] = {hwnd, host};
        nextEnded = (nextEnded + 1) % std::size(endedWindows);
    }
    LRESULT answer = 0;
    // A hook that returns true without writing an answer gives 0.
    if (host->firstLook && host->firstLook(hwnd, message, wParam, lParam, &answer)) {
        return answer;
    }
    switch (message) {
    case WM_WA_IPC:
        return answerRequest(*host, wParam, lParam);
    case HOST_ECHO_MESSAGE:
        return HOST_ECHO_RESULT;
    }
    // The number can be changed by the test, so it cannot be a case label. The switch comes first:
    // an actionMessage equal to one of its cases would not run the action.
    if (message == host->actionMessage) {
        if (host->action) {
            host->action();
        }
        return 0;
    }
    return defaultProcedure(hwnd, message, wParam, lParam);
}

// The windows that the later subclass has been put on, and what it found
// on each. An entry stays while its window lives: a procedure that was
// above the subclass when it took itself down may still pass messages on
// to it.
struct Subclassed {
    HWND window;
    WNDPROC below;
    bool swallows;
    bool on;
};
// An entry whose window is NULL is free, so subclassedEntry(nullptr) finds a place for a new
// window.
Subclassed subclassed[8];
void (*laterSubclassWatch)(HWND, UINT, WPARAM, LPARAM) = nullptr;

Subclassed *subclassedEntry(HWND window) {
    for (Subclassed &entry : subclassed) {
        if (entry.window == window) {
            return &entry;
        }
    }
    return nullptr;
}

LRESULT laterSubclassMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool unicode) {
    if (laterSubclassWatch != nullptr) {
        laterSubclassWatch(hwnd, message, wParam, lParam);
    }
    const Subclassed *entry = subclassedEntry(hwnd);
    // HOST_ECHO_MESSAGE, 0x8007, is below the limit and goes down even where the subclass
    // swallows.
    if (entry->swallows && message >= 0xC000) {
        return 0;
    }
    // What SetWindowLong gave back may be a handle for a procedure of the other kind and not an
    // address, so it must go through CallWindowProc. The A or W form has to match the kind of this
    // procedure, or text in messages would be converted wrongly.
    return unicode ? CallWindowProcW(entry->below, hwnd, message, wParam, lParam)
                   : CallWindowProcA(entry->below, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK laterSubclassW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return laterSubclassMessage(hwnd, message, wParam, lParam, true);
}

TestHost *shellCallHost = nullptr;
TestHost *trayCallHost = nullptr;

HINSTANCE WINAPI shellExecuteStandIn(HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT) {
    // Held locally, so the call stays with its host even if insideShell catches calls for another
    // one.
    TestHost *host = shellCallHost;
    host->openedUrls.push_back(file != nullptr ? file : "(null)");
    if (host->insideShell) {
        host->insideShell();
    }
    return reinterpret_cast<HINSTANCE>(33); // above 32: success
}

// The address slot through which module calls dll's function, found by the
// names of the module's import directory; NULL if it has none.
ULONG_PTR *importSlot(HMODULE module, const char *dll, const char *function) {
    // A module's handle is the address it is loaded at, and the offsets in its headers count from
    // there.
    BYTE *base = reinterpret_cast<BYTE *>(module);
    const IMAGE_NT_HEADERS *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    for (const IMAGE_IMPORT_DESCRIPTOR *entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (lstrcmpiA(reinterpret_cast<const char *>(base + entry->Name), dll) != 0) {
            continue;
        }
        // The loader has overwritten FirstThunk with addresses, so the names are read from
        // OriginalFirstThunk. The two arrays run in parallel: the slot for the third name is the
        // third slot, which is why skipped entries must still advance both.
        const IMAGE_THUNK_DATA *names =
            reinterpret_cast<const IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
        IMAGE_THUNK_DATA *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare; its value is a number, not an offset to
            // follow.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const IMAGE_IMPORT_BY_NAME *name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(name->Name), function) == 0) {
                return reinterpret_cast<ULONG_PTR *>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

BOOL WINAPI notifyIconStandIn(DWORD operation, PNOTIFYICONDATAA data) {
    TestHost *host = trayCallHost;
    // Recorded before the refusal below, so countTrayCalls counts refused adds too.
    host->trayCalls.push_back({operation, data->hIcon});
    if (host->insideTrayCall) {
        host->insideTrayCall(operation);
    }
    // With refusedAdds at 2, two adds return FALSE and the third reaches the shell; other
    // operations do not use up the count. insideTrayCall has run by now and may still change it.
    if (operation == NIM_ADD && host->refusedAdds > 0) {
        --host->refusedAdds;
        return FALSE;
    }
    // This goes through the test program's own import, which stays as it was while another
    // module's is replaced. Catching the test program itself would make this call come back here.
    return Shell_NotifyIconA(operation, data);
}

bool replaceImport(HMODULE module, const char *function, ULONG_PTR standIn) {
    ULONG_PTR *slot = importSlot(module, "shell32.dll", function);
    if (slot == nullptr) {
        return false;
    }
    DWORD protection;
    // The import table may lie in read-only pages, so the slot is made writable for the one store
    // and then gets its old protection back. VirtualProtect fails without a place for the old
    // protection, hence the reused variable.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = standIn;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
    return true;
}

} // namespace

bool catchShellCalls(TestHost &host, HMODULE module) {
    shellCallHost = &host;
    // Either module or host.module must be loaded, as importSlot reads headers at that address.
    // The slot is found by name and not by its content, so a second catch finds it again and just
    // changes the host.
    return replaceImport(module != nullptr ? module : host.module, "ShellExecuteA",
                         reinterpret_cast<ULONG_PTR>(shellExecuteStandIn));
}

bool catchTrayCalls(TestHost &host, HMODULE module) {
    trayCallHost = &host;
    return replaceImport(module != nullptr ? module : host.module, "Shell_NotifyIconA",
                         reinterpret_cast<ULONG_PTR>(notifyIconStandIn));
}

UnreadableMemory::UnreadableMemory() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page = info.dwPageSize;
    // With pages of 4096 bytes the text lies at 4086 to 4095, the reserved page begins at 4096,
    // the no-access page at 8192 and the guard page at 12288. Reading on past the text therefore
    // runs straight into memory that is not committed.
    block = static_cast<BYTE *>(VirtualAlloc(nullptr, 4 * page, MEM_RESERVE, PAGE_NOACCESS));
    VirtualAlloc(block, page, MEM_COMMIT, PAGE_READWRITE);
    VirtualAlloc(block + 2 * page, page, MEM_COMMIT, PAGE_NOACCESS);
    VirtualAlloc(block + 3 * page, page, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD);
    std::memset(block, 'a', page);
    std::memcpy(block + page - 10, "Artist - S", 10);
}

UnreadableMemory::~UnreadableMemory() {
    // MEM_RELEASE demands a size of 0 and the address of the whole reservation; it frees the four
    // pages together.
    VirtualFree(block, 0, MEM_RELEASE);
}

LRESULT UnreadableMemory::unterminated() const {
    return reinterpret_cast<LRESULT>(block + page - 10);
}

LRESULT UnreadableMemory::reserved() const {
    return reinterpret_cast<LRESULT>(block + page);
}

LRESULT UnreadableMemory::noAccess() const {
    return reinterpret_cast<LRESULT>(block + 2 * page);
}

LRESULT UnreadableMemory::guard() const {
    return reinterpret_cast<LRESULT>(block + 3 * page);
}

bool UnreadableMemory::guardStillSet() const {
    MEMORY_BASIC_INFORMATION region;
    // VirtualQuery looks at the page's attributes without touching it. An access would raise an
    // exception and clear PAGE_GUARD, so a missing flag shows that something has read there.
    VirtualQuery(block + 3 * page, &region, sizeof region);
    return (region.Protect & PAGE_GUARD) != 0;
}

LRESULT CALLBACK hostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return hostMessage(hwnd, message, wParam, lParam, DefWindowProcA);
}

LRESULT CALLBACK hostWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return hostMessage(hwnd, message, wParam, lParam, DefWindowProcW);
}

WNDPROC windowProcedureOf(HWND window) {
    // The call of the other kind may give a handle in place of the address, and a comparison with
    // a known procedure would then fail. LONG holds a procedure in a 32-bit build only.
    return reinterpret_cast<WNDPROC>(IsWindowUnicode(window) ? GetWindowLongW(window, GWL_WNDPROC)
                                                             : GetWindowLongA(window, GWL_WNDPROC));
}

LRESULT CALLBACK laterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return laterSubclassMessage(hwnd, message, wParam, lParam, false);
}

void subclassOnTop(HWND window, bool swallows) {
    for (Subclassed &gone : subclassed) {
        if (gone.window != nullptr && !IsWindow(gone.window)) {
            gone = Subclassed();
        }
    }
    Subclassed *entry = subclassedEntry(window);
    entry = entry != nullptr ? entry : subclassedEntry(nullptr);
    // Nothing is done when the eight entries are taken or the subclass is already on this window.
    // Putting it on twice would make it its own procedure below, and a message would go round
    // without end.
    if (entry == nullptr || entry->on) {
        return;
    }
    entry->window = window;
    entry->swallows = swallows;
    entry->on = true;
    entry->below = reinterpret_cast<WNDPROC>(
        IsWindowUnicode(window)
            ? SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG>(laterSubclassW))
            : SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(laterSubclass)));
}

void takeSubclassDown(HWND window) {
    Subclassed *entry = subclassedEntry(window);
    if (entry == nullptr || !entry->on) {
        return;
    }
    const LONG below = reinterpret_cast<LONG>(entry->below);
    if (IsWindowUnicode(window)) {
        SetWindowLongW(window, GWL_WNDPROC, below);
    } else {
        SetWindowLongA(window, GWL_WNDPROC, below);
    }
    // The entry keeps its window and the procedure below. A second take-down does nothing, and
    // subclassOnTop can put the subclass on again.
    entry->on = false;
}

void watchLaterSubclass(void (*seen)(HWND, UINT, WPARAM, LPARAM)) {
    laterSubclassWatch = seen;
}

TestHost::~TestHost() {
    for (EndedWindow &ended : endedWindows) {
        // Later messages for those windows would otherwise be recorded in a host that is gone.
        // Entries of other hosts stay.
        ended = ended.host == this ? EndedWindow() : ended;
    }
}

bool createHostWindow(TestHost &host, bool unicode, int show) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    makingHostWindow = true;
    // Registering fails harmlessly when the class is there already.
    if (unicode) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = hostWindowProcW;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = HOST_WINDOW_CLASS_W;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&windowClass);
        host.window = CreateWindowW(HOST_WINDOW_CLASS_W, L"Test player", WS_OVERLAPPEDWINDOW, 40,
                                    40, 320, 120, nullptr, nullptr, instance, nullptr);
    } else {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = hostWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = HOST_WINDOW_CLASS;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&windowClass);
        host.window = CreateWindowA(HOST_WINDOW_CLASS, "Test player", WS_OVERLAPPEDWINDOW, 40, 40,
                                    320, 120, nullptr, nullptr, instance, nullptr);
    }
    makingHostWindow = false;
    if (host.window == nullptr) {
        return false;
    }
    // Set after creation, so WM_NCCREATE, WM_CREATE and their like are not in host.messages; the
    // record begins with what showing the window sends.
    SetWindowLongPtrA(host.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
    ShowWindow(host.window, show);
    UpdateWindow(host.window);
    return true;
}

void destroyHostWindow(TestHost &host) {
    if (host.window != nullptr) {
        // Cutting the tie first keeps WM_DESTROY and WM_NCDESTROY out of the record, and the
        // window out of endedWindows. A test that wants to see a window end has to call
        // DestroyWindow itself.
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
    if (host.plugin == nullptr) {
        // If only the export is missing, host.module stays set and unloadPlugin still has to
        // release it.
        return false;
    }
    // init takes no arguments, so the record must be filled before it. The handle is a copy: a
    // host window made later does not reach the plug-in this way.
    host.plugin->hwndParent = host.window;
    host.plugin->hDllInstance = host.module;
    if (callInit) {
        // The result of init is not looked at; true from loadPlugin does not mean that init
        // succeeded.
        host.plugin->init();
    }
    return true;
}

void unloadPlugin(TestHost &host) {
    if (host.module != nullptr) {
        FreeLibrary(host.module);
        host.module = nullptr;
        host.plugin = nullptr;
    }
}

size_t countMessages(const TestHost &host, UINT message) {
    size_t count = 0;
    for (const RecordedMessage &m : host.messages) {
        count += m.message == message;
    }
    return count;
}

size_t countRequests(const TestHost &host, LPARAM code) {
    size_t count = 0;
    for (const RecordedMessage &m : host.messages) {
        // A request carries its code in lParam. Those that firstLook answered count as well, since
        // they were recorded before it.
        count += m.message == WM_WA_IPC && m.lParam == code;
    }
    return count;
}

std::wstring windowsPathFromEnvironment(const char *name) {
    wchar_t path[MAX_PATH] = L"";
    const std::wstring wideName(name, name + std::strlen(name));
    DWORD length = GetEnvironmentVariableW(wideName.c_str(), path, MAX_PATH);
    // On success the length leaves out the terminator; for a buffer too small it is the size
    // needed, with it. A path of 259 characters gives 259 and is kept, one of 260 gives 261 and
    // becomes empty, as does an unset variable.
    std::wstring result = length < MAX_PATH ? path : L"";
    if (!result.empty() && result[0] == L'/') {
        result = L"Z:" + result; // Wine shows the Unix root as drive Z:
    }
    for (wchar_t &c : result) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return result;
}

std::wstring programPath() {
    wchar_t program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return program;
}

std::wstring programFolder() {
    std::wstring path = programPath();
    // For C:\t\a.exe the last backslash is at 4, so five characters are kept: C:\t\. Without a
    // backslash npos + 1 is 0 and the folder is empty.
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::string utf8Of(const std::wstring &text) {
    // The first call measures, the second writes. As the length is given, no terminator is
    // counted; an empty text makes both calls return 0 and stays empty.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                                    nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], bytes, nullptr,
                        nullptr);
    return utf8;
}

std::string systemErrorText(DWORD error) {
    char text[512] = "";
    // Without IGNORE_INSERTS a system text that holds %1 would ask for arguments that are not
    // given.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    // System texts end in a full stop and a line break: error 5 becomes "error 5: Access is
    // denied". A number without a text gives just "error N".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return "error " + std::to_string(error) + (message.empty() ? "" : ": " + message);
}

std::wstring pluginDllPath() {
    std::wstring path = windowsPathFromEnvironment("ZOLMIRAK_PLUGIN_DLL");
    return path.empty() ? programFolder() + L"gen_zolmirak_lyrics.dll" : path;
}

std::string inAnsiCodePage(const std::wstring &text) {
    const bool utf8 = GetACP() == CP_UTF8; // which takes no flags and no default
    BOOL lost = FALSE;
    // Best fit would turn some letters into similar ones, such as a letter with a macron into the
    // plain one, without setting lost, and the path would name something else.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL *lostOrNull = utf8 ? nullptr : &lost;
    int length = WideCharToMultiByte(CP_ACP, flags, text.data(), int(text.size()), nullptr, 0,
                                     nullptr, lostOrNull);
    std::string ansi(length, '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), int(text.size()), &ansi[0], length, nullptr,
                        lostOrNull);
    return lost ? "" : ansi;
}

namespace {

int tempUnfitSwitch() {
    char value[8] = "";
    GetEnvironmentVariableA("ZOLMIRAK_TEST_TEMP_UNFIT", value, sizeof value);
    return std::atoi(value);
}

std::wstring ownSettingsFolder() {
    wchar_t data[MAX_PATH] = L"";
    DWORD length = GetEnvironmentVariableW(L"ProgramData", data, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? L""
                                             : std::wstring(data) + L"\\Zolmirak Lyrics tests\\";
}

} // namespace

std::string ansiTempFolder() {
    const int unfit = tempUnfitSwitch();
    wchar_t folder[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, folder);
    // With the switch at 0 the long name is tried, then the short one, then the tests' own folder;
    // at 1 only the last; at 2 nothing is tried and the result is empty.
    std::string ansi = unfit != 0 ? "" : inAnsiCodePage(folder);
    if (ansi.empty() && unfit == 0) {
        wchar_t shortName[MAX_PATH + 1] = L"";
        if (GetShortPathNameW(folder, shortName, MAX_PATH + 1) > 0) {
            ansi = inAnsiCodePage(shortName);
        }
    }
    const std::wstring own = ownSettingsFolder();
    if (ansi.empty() && unfit < 2 && !own.empty()) {
        CreateDirectoryW(own.c_str(), nullptr);
        // CreateDirectoryW also fails when the folder is there already, so its presence decides
        // and not that call's result.
        if (GetFileAttributesW(own.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ansi = inAnsiCodePage(own);
        }
    }
    return ansi;
}

void removeOwnSettingsFolder() {
    const std::wstring own = ownSettingsFolder();
    if (!own.empty()) {
        RemoveDirectoryW(own.c_str());
    }
}

bool trayIconShown(HWND owner, UINT id) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = id;
    // With no uFlags set the call changes nothing, and it succeeds only for an icon that the shell
    // knows. It goes through this program's own import, so it is not among the caught calls.
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void removeTrayIcon(HWND owner, UINT id) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = id;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

void pumpMessages() {
    MSG msg;
    // Runs until the queue is empty. A WM_QUIT is taken out like the rest and does not end the
    // loop.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        // Messages run before the first look at done(), and done() is asked at least once even
        // with a timeout of 0.
        pumpMessages();
        if (done()) {
            return true;
        }
        const ULONGLONG waited = GetTickCount64() - start;
        if (waited >= timeoutMs) {
            return false;
        }
        // Sleeps until a message comes or the rest of the time is up: with 1000 allowed and 300
        // gone, at most 700. A condition that changes without a message may be noticed only at the
        // end of that wait.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(timeoutMs - waited), QS_ALLINPUT);
    }
}

size_t countTrayCalls(const TestHost &host, DWORD operation) {
    size_t count = 0;
    for (const TrayCall &call : host.trayCalls) {
        count += call.operation == operation;
    }
    return count;
}
