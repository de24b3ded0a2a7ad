#include "sequence_run.h"

#include "expected_search.h"
#include "modal_driver.h"
#include "plugin_model.h"
#include "resource.h"
#include "search_commands.h"
#include "settings.h"
#include "test_host.h"
#include "tray_notify.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

const char ANSI_CLASS[] = "ZolmirakExplorerHost";
const wchar_t UNICODE_CLASS[] = L"ZolmirakExplorerHostUnicode";
const char FALLBACK_INI[] = "winamp.ini";
const LRESULT LIST_POSITION = 3;
const size_t MOST_WINDOWS = 6;

// Messages the driver sends carry a serial number where the plug-in does not
// look (the high words of an icon event's lParam and of a command's wParam),
// and the host answers each with its own result: so it can tell that each
// reached the host's procedure once, and that the host's answer came back.
const UINT ECHO_MESSAGE = WM_APP + 7;
const LRESULT TAGGED_RESULT = 0x7E000000;

// A menu or dialog left open this long is a hang.
const DWORD MODAL_LIMIT_MS = 4000;

struct HostWindow {
    HWND hwnd;
    bool unicode;
    WNDPROC belowOther; // what the other plug-in's subclass passes messages to
    bool swallows;      // that subclass answers registered messages itself
};

struct Search {
    bool asked = false; // a press or command was sent that may start one
    int window = -1;
    unsigned short command = 0;
    int started = 0; // position requests seen
    bool titleAnswered = false;
    bool mayOpen = false; // running and enabled when the title's answer went back
    std::string url;      // what it must open then
    int opened = 0;
};

// The plug-in under test: its module and record, and its second copy.
struct PluginUnderTest {
    std::wstring dllPath;
    std::wstring dllName;
    HMODULE module = nullptr;
    winampGeneralPurposePlugin *record = nullptr;
    std::wstring secondCopyPath; // the DLL again, under another name
    TestHost shell;              // only its catching of the plug-in's shell calls
};

// What the host answers the plug-in's requests with.
struct HostAnswers {
    const Sequence *sequence = nullptr;
    UnreadableMemory unreadable;
    char sharedAnswer[4096] = ""; // the one buffer of a host that answers from one
    std::string iniPath;
    std::string title;
    uintptr_t titleAnswer = 0; // used instead of the title's address when set
    bool titleIsText = true;
};

// The step under way.
struct StepState {
    const Action *action = nullptr;
    size_t index = 0;
    unsigned messages = 0; // the host's, counted for the quit and init inside them
};

// The host's quit and init inside one of its messages.
struct Injection {
    bool quitInjected = false;
    bool armed = false;          // only while the step's action runs
    bool initInsideQuit = false; // armed by a quit step that calls init inside it
    bool insideQuit = false;     // an injected quit is under way, which the model has already told
};

// The menus and dialogs that opened, and how they were worked.
struct ModalState {
    bool menuAllowed = false;
    int menusOpened = 0;
    int menusWorked = 0;
    DWORD menuSince = 0;
    unsigned short menuChoice = 0;
    int hostCommands = 0; // WM_COMMANDs without a serial: the menu's choices
    HWND dialogWorked = nullptr;
    DWORD dialogSince = 0;
    bool dialogSeen = false;
};

// The serial numbers of the messages sent, and where each arrived.
struct MessageTags {
    uint16_t serial = 0;
    std::map<uint16_t, int> hostSeen;
    std::map<uint16_t, int> otherSeen;
};

struct Run {
    PluginModel model; // what the plug-in must have done by now
    std::vector<HostWindow> windows;
    int current = -1;
    HWND bystander = nullptr;
    UINT taskbarCreated = 0;
    PluginUnderTest plugin;
    HostAnswers answers;
    StepState step;
    Injection injection;
    Search search;
    ModalState modal;
    MessageTags tags;
    std::string failure;
};

Run run;

void fail(const std::string &what) {
    if (run.failure.empty()) {
        run.failure = run.step.action != nullptr
                          ? "step " + std::to_string(run.step.index + 1) + " (" +
                                describe(*run.step.action) + "): " + what
                          : "at the end, after the host's quit and free: " + what;
    }
}

int windowIndex(HWND hwnd) {
    for (size_t i = 0; i < run.windows.size(); ++i) {
        if (run.windows[i].hwnd == hwnd && run.model.windows[i].alive) {
            return int(i);
        }
    }
    return -1;
}

uint16_t serialOf(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TRAY_NOTIFY) {
        return HIWORD(lParam);
    }
    if (message == WM_COMMAND) {
        return HIWORD(wParam);
    }
    if (message == ECHO_MESSAGE || (message == run.taskbarCreated && message != 0)) {
        return uint16_t(wParam);
    }
    // Their lParam's flags are in its high word.
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        return LOWORD(lParam);
    }
    return 0;
}

bool moduleLoaded() {
    return GetModuleHandleW(run.plugin.dllName.c_str()) != nullptr;
}

// FreeLibrary by the host, which has quit the plug-in before.
void freeModule() {
    FreeLibrary(run.plugin.module);
    run.model.loaded = false;
    run.plugin.module = nullptr;
    run.plugin.record = nullptr;
}

// Once the host has freed the module and Windows has unloaded it, its
// state is gone; it must not be while a window's chain leads to its hook.
void noteUnload() {
    if (run.model.loaded || moduleLoaded()) {
        return;
    }
    if (run.model.chainHoldsHook()) {
        fail("unloaded while a window's chain still leads to its hook");
    }
    run.model.unloaded();
}

// The host quits and frees the plug-in inside the message it got.
void injectQuit() {
    run.injection.quitInjected = true;
    if (!run.model.loaded) {
        return;
    }
    run.model.quit(true);
    run.injection.insideQuit = true;
    run.plugin.record->quit();
    run.injection.insideQuit = false;
    freeModule();
}

// A host of one buffer answers each text request with that buffer.
LRESULT textAnswer(const std::string &text) {
    if (!run.answers.sequence->oneBuffer) {
        return reinterpret_cast<LRESULT>(text.c_str());
    }
    lstrcpynA(run.answers.sharedAnswer, text.c_str(), sizeof run.answers.sharedAnswer);
    return reinterpret_cast<LRESULT>(run.answers.sharedAnswer);
}

LRESULT iniAnswer() {
    switch (run.answers.sequence->ini) {
    case INI_SMALL_NUMBER:
        return 1 + LRESULT(run.answers.sequence->seed % 0xFFFF);
    case INI_HIGH_NUMBER:
        return LRESULT(highNumber(run.answers.sequence->seed));
    case INI_RESERVED:
        return run.answers.unreadable.reserved();
    default:
        return textAnswer(run.answers.iniPath);
    }
}

void init();

// The host calls init inside the message it got.
void injectInit() {
    run.injection.armed = false;
    init();
    run.injection.armed = true;
}

LRESULT answerRequest(WPARAM wParam, LPARAM code) {
    switch (code) {
    case IPC_GETINIFILE:
        return iniAnswer();
    case IPC_GETLISTPOS:
        return LIST_POSITION;
    case IPC_GETPLAYLISTTITLE:
        if (wParam != WPARAM(LIST_POSITION)) {
            fail("the title was asked for entry " + std::to_string(wParam));
        }
        run.search.titleAnswered = true;
        run.search.mayOpen = run.model.running && run.model.enabled != 0;
        run.search.url = expectedUrl(run.search.command,
                                     run.answers.titleIsText ? run.answers.title.c_str() : "");
        return run.answers.titleIsText ? textAnswer(run.answers.title)
                                       : LRESULT(run.answers.titleAnswer);
    }
    return 0;
}

// A search starts with the position request, which the host may quit in:
// whether the plug-in may ask at all is told as the request arrives.
void onSearchStart(int w) {
    if (!run.search.asked || run.search.window != w) {
        fail("the plug-in asked for the title when no press or command of its own came");
    } else if (!run.model.acts(w)) {
        fail(std::string("the plug-in asked for the title though it ") +
             (!run.model.running     ? "is not running"
              : run.model.nested > 0 ? "is handling another event"
                                     : "does not serve this window"));
    }
    ++run.search.started;
}

void onMenuOpening() {
    ++run.modal.menusOpened;
    run.modal.menuSince = GetTickCount();
    if (run.model.running && !run.modal.menuAllowed) {
        fail("a menu opened where the plug-in must not act");
    }
}

LRESULT hostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool unicode) {
    const int w = windowIndex(hwnd);
    if (w >= 0) {
        ++run.step.messages;
        if (message == WM_WA_IPC && lParam == IPC_GETLISTPOS) {
            onSearchStart(w);
        }
        if (run.injection.armed && run.step.action->quitAt == run.step.messages &&
            !run.injection.quitInjected) {
            injectQuit();
        } else if (run.injection.armed && initAtOf(*run.step.action) == run.step.messages) {
            injectInit();
        }
        const uint16_t serial = serialOf(message, wParam, lParam);
        if (serial != 0) {
            ++run.tags.hostSeen[serial];
            return TAGGED_RESULT | serial;
        }
        switch (message) {
        case WM_WA_IPC:
            return answerRequest(wParam, lParam);
        case WM_INITMENUPOPUP:
            onMenuOpening();
            break;
        case WM_COMMAND:
            ++run.modal.hostCommands;
            return 0;
        }
    }
    return unicode ? DefWindowProcW(hwnd, message, wParam, lParam)
                   : DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK hostProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return hostMessage(hwnd, message, wParam, lParam, false);
}

LRESULT CALLBACK hostProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return hostMessage(hwnd, message, wParam, lParam, true);
}

// Another plug-in's subclass: it passes messages on, but for registered
// ones where it swallows them.
LRESULT otherMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool unicode) {
    WNDPROC below = nullptr;
    bool swallows = false;
    for (const HostWindow &window : run.windows) {
        below = window.hwnd == hwnd ? window.belowOther : below;
        swallows = window.hwnd == hwnd ? window.swallows : swallows;
    }
    const uint16_t serial = serialOf(message, wParam, lParam);
    if (serial != 0) {
        ++run.tags.otherSeen[serial];
    }
    if (swallows && message >= 0xC000) {
        return serial != 0 ? TAGGED_RESULT | serial : 0;
    }
    return unicode ? CallWindowProcW(below, hwnd, message, wParam, lParam)
                   : CallWindowProcA(below, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK otherProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return otherMessage(hwnd, message, wParam, lParam, false);
}

LRESULT CALLBACK otherProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return otherMessage(hwnd, message, wParam, lParam, true);
}

WNDPROC setProcedure(const HostWindow &window, WNDPROC procedure) {
    const LONG value = reinterpret_cast<LONG>(procedure);
    return reinterpret_cast<WNDPROC>(window.unicode
                                         ? SetWindowLongW(window.hwnd, GWL_WNDPROC, value)
                                         : SetWindowLongA(window.hwnd, GWL_WNDPROC, value));
}

// Sends window w a message with a serial number and checks that it reached
// the host's procedure, and the other plug-in's while it is in the chain,
// exactly once, and that the host's answer came back.
void sendTagged(int w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!run.model.alive(w)) {
        return;
    }
    run.tags.serial = run.tags.serial == 0xFFFF ? 1 : run.tags.serial + 1;
    const uint16_t serial = run.tags.serial;
    if (message == WM_TRAY_NOTIFY) {
        lParam = MAKELPARAM(lParam, serial);
    } else if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        lParam = MAKELPARAM(serial, HIWORD(lParam));
    } else if (message == WM_COMMAND) {
        wParam = MAKEWPARAM(wParam, serial);
    } else {
        wParam = serial;
    }
    const bool otherExpected = run.model.otherReached(w);
    const bool hostExpected = message < 0xC000 || run.model.hostReachedByRegistered(w);
    const LRESULT result = SendMessageA(run.windows[w].hwnd, message, wParam, lParam);
    const std::string name = message == WM_TRAY_NOTIFY ? "an icon event"
                             : message == WM_COMMAND   ? "a command"
                                                       : "a message";
    if (result != (TAGGED_RESULT | serial)) {
        fail(name + " did not bring back the host's result");
    }
    if (run.tags.hostSeen[serial] != (hostExpected ? 1 : 0)) {
        fail(name + " reached the host's procedure " + std::to_string(run.tags.hostSeen[serial]) +
             " times");
    }
    if (otherExpected && run.tags.otherSeen[serial] != 1) {
        fail(name + " did not reach the other plug-in's subclass once");
    }
}

void workMenu(HWND menu) {
    const unsigned plan = run.step.action != nullptr && run.step.action->kind == ACT_RIGHT_PRESS
                              ? run.step.action->arg % MENU_PLANS
                              : MENU_DISMISSED;
    if (plan < 3) {
        for (unsigned i = 0; i <= plan; ++i) {
            pressKey(menu, VK_DOWN);
        }
        pressKey(menu, VK_RETURN);
        run.modal.menuChoice = COMMAND_IDS[plan];
        return;
    }
    if (plan == MENU_EVENTS_INSIDE) {
        ++run.model.nested;
        sendTagged(run.current, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
        sendTagged(run.current, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_RBUTTONDOWN);
        sendTagged(run.current, WM_COMMAND, ID_ALL_GOOGLE, 0);
        --run.model.nested;
    }
    pressKey(menu, VK_ESCAPE);
}

void workDialog(HWND dialog) {
    run.modal.dialogSeen = true;
    run.modal.dialogSince = GetTickCount();
    if (!run.model.running) {
        fail("a dialog opened after quit");
    }
    bool checked = IsDlgButtonChecked(dialog, IDC_ENABLED) == BST_CHECKED;
    if (checked != (run.model.enabled != 0)) {
        fail("the dialog's box does not show the flag");
    }
    const uint32_t plan = run.step.action->arg;
    for (uint32_t i = 0; i < plan % 4; ++i) {
        checked = !checked;
        clickDialogButton(dialog, IDC_ENABLED);
        run.model.click(checked);
    }
    if (plan & 8) {
        run.search = Search();
        run.search.asked = true;
        run.search.window = run.current;
        run.search.command = ID_OFFICIAL_SITE;
        sendTagged(run.current, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
    }
    pressKey(dialog, plan & 4 ? VK_RETURN : VK_ESCAPE);
}

// A thread timer, which the menu's and the dialog's loops dispatch like
// the host's own loop: it works each menu and dialog once, and ends one
// that stays open.
void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND menu = ownWindow(MENU_WINDOW_CLASS, nullptr)) {
        if (run.modal.menusWorked < run.modal.menusOpened) {
            run.modal.menusWorked = run.modal.menusOpened;
            if (!run.model.running) {
                fail("a menu is open after quit");
            }
            workMenu(menu);
        } else if (GetTickCount() - run.modal.menuSince > MODAL_LIMIT_MS) {
            fail("a menu stayed open");
            EndMenu();
        }
    }
    if (HWND dialog = ownWindow(DIALOG_WINDOW_CLASS, nullptr)) {
        if (dialog != run.modal.dialogWorked && run.step.action != nullptr &&
            run.step.action->kind == ACT_CONFIG) {
            run.modal.dialogWorked = dialog;
            workDialog(dialog);
        } else if (dialog != run.modal.dialogWorked) {
            run.modal.dialogWorked = dialog;
            run.modal.dialogSince = GetTickCount();
            fail("a dialog opened outside config");
        } else if (GetTickCount() - run.modal.dialogSince > MODAL_LIMIT_MS) {
            fail("a dialog stayed open");
            EndDialog(dialog, 0);
        }
    }
}

// Inside the shell's call a browser reached through DDE runs a message
// loop, where the next press and command arrive.
void onShellCall() {
    const std::string url = run.plugin.shell.openedUrls.back();
    if (!run.search.titleAnswered || !run.search.mayOpen) {
        fail("a URL opened that no running, enabled search asked for: " + url);
    } else if (url != run.search.url) {
        fail("opened " + url + " instead of " + run.search.url);
    }
    ++run.search.opened;
    if (run.search.opened > 1) {
        fail("one search opened two URLs");
    }
    ++run.model.nested;
    sendTagged(run.search.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
    sendTagged(run.search.window, WM_COMMAND, ID_OFFICIAL_SITE_ON_GOOGLE, 0);
    pumpMessages();
    --run.model.nested;
}

void newWindow(bool unicode) {
    if (run.windows.size() >= MOST_WINDOWS) {
        return;
    }
    HWND hwnd =
        unicode ? CreateWindowW(UNICODE_CLASS, L"Explorer's player", WS_OVERLAPPEDWINDOW, 40, 40,
                                320, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)
                : CreateWindowA(ANSI_CLASS, "Explorer's player", WS_OVERLAPPEDWINDOW, 40, 40, 320,
                                120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (hwnd == nullptr) {
        fail("no new main window");
        return;
    }
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    run.windows.push_back({hwnd, unicode, nullptr, false});
    run.model.windows.push_back(WindowModel());
    run.current = int(run.windows.size()) - 1;
}

void destroyWindow(int w) {
    if (!run.model.alive(w)) {
        return;
    }
    DestroyWindow(run.windows[w].hwnd);
    run.model.destroyWindow(w);
    run.current = -1;
    for (size_t i = 0; i < run.windows.size(); ++i) {
        run.current = run.model.alive(int(i)) ? int(i) : run.current;
    }
}

HWND currentHwnd() {
    return run.current >= 0 ? run.windows[run.current].hwnd : nullptr;
}

void load() {
    if (run.model.loaded) {
        return;
    }
    run.plugin.module = LoadLibraryW(run.plugin.dllPath.c_str());
    run.plugin.record = run.plugin.module != nullptr ? pluginRecordOf(run.plugin.module) : nullptr;
    if (run.plugin.record == nullptr) {
        fail("the DLL does not load or has no record");
        return;
    }
    // A host may leave the module's handle out, or write its own.
    static const HINSTANCE wrongInstances[] = {nullptr, GetModuleHandleA(nullptr)};
    run.plugin.record->hwndParent = currentHwnd();
    run.plugin.record->hDllInstance = run.step.action->arg % 3 == 0
                                          ? run.plugin.module
                                          : wrongInstances[run.step.action->arg % 3 - 1];
    run.plugin.shell.module = run.plugin.module;
    if (!catchShellCalls(run.plugin.shell) || !catchTrayCalls(run.plugin.shell)) {
        fail("the plug-in does not import ShellExecuteA and Shell_NotifyIconA");
    }
    run.model.loaded = true;
    run.model.recordParent = run.current;
}

void setParent() {
    if (run.model.loaded) {
        run.plugin.record->hwndParent = currentHwnd();
        run.model.recordParent = run.current;
    }
}

// An init that comes while one is under way, while the plug-in runs, or
// while it stops, changes nothing: only one that begins ends one.
void init() {
    if (!run.model.loaded) {
        return;
    }
    const bool begins = !run.model.running && !run.model.starting && !run.injection.insideQuit;
    if (begins) {
        run.model.beginInit(run.model.alive(run.model.recordParent) &&
                            run.answers.sequence->ini == INI_PATH);
    }
    if (run.plugin.record->init() != 0) {
        fail("init did not return 0");
    }
    if (begins) {
        run.model.endInit();
    }
}

// A host that reloads its plug-ins for a new main window, as a player
// does when it restarts its interface.
void reload() {
    if (run.model.loaded) {
        run.plugin.record->quit();
        run.model.quit(false);
        freeModule();
        noteUnload();
    }
    destroyWindow(run.current);
    newWindow(false);
    load();
    init();
}

void press(UINT event) {
    const int w = run.current;
    run.search.asked = event == WM_LBUTTONDOWN;
    run.search.window = w;
    run.search.command = ID_OFFICIAL_SITE;
    const bool acts = run.model.acts(w);
    run.modal.menuAllowed = acts && event != WM_LBUTTONDOWN;
    sendTagged(w, WM_TRAY_NOTIFY, TRAY_ICON_UID, event);
    if (event == WM_LBUTTONDOWN && acts && run.search.started == 0) {
        fail("a left press did not search");
    }
    if (run.search.started > 1) {
        fail("one press started " + std::to_string(run.search.started) + " searches");
    }
    if (run.modal.menusOpened > 1) {
        fail("one press opened " + std::to_string(run.modal.menusOpened) + " menus");
    }
    if (event != WM_LBUTTONDOWN && acts && !run.injection.quitInjected &&
        run.modal.menusOpened == 0) {
        fail("a right press showed no menu");
    }
    if (run.modal.menuChoice != 0) {
        run.search = Search();
        run.search.asked = true;
        run.search.window = w;
        run.search.command = run.modal.menuChoice;
        const int commandsBefore = run.modal.hostCommands;
        const bool choiceActs = run.model.acts(w);
        pumpMessages();
        // A quit inside the menu ends it, and may take the choice with it.
        const int arrived = run.modal.hostCommands - commandsBefore;
        if (arrived > 1 || (arrived == 0 && !run.injection.quitInjected)) {
            fail("the menu's choice did not reach the host once");
        }
        if (choiceActs && !run.injection.quitInjected && run.search.started != 1) {
            fail("the menu's choice did not search");
        }
    }
}

// A control's notification (lParam its window) carries its id, which may
// be one of the commands': only a menu's or an accelerator's searches.
void command(unsigned short id, bool fromControl) {
    const int w = run.current;
    run.search.asked = !fromControl;
    run.search.window = w;
    run.search.command = id;
    const bool acts = run.model.acts(w) && !fromControl;
    sendTagged(w, WM_COMMAND, id, fromControl ? reinterpret_cast<LPARAM>(run.bystander) : 0);
    if (acts && run.search.started != 1) {
        fail("a command did not ask for the title");
    }
}

// The host's calls of the shell for the icon: each added icon has its
// image, and a quit step may call init inside quit's, as a host does in
// a message of another thread's that the shell's call lets in.
void onTrayCall(DWORD operation) {
    if (operation == NIM_ADD && run.plugin.shell.trayCalls.back().icon == nullptr) {
        fail("an icon was added without an image");
    }
    if (operation == NIM_DELETE && run.injection.initInsideQuit) {
        run.injection.initInsideQuit = false;
        init();
    }
}

// A second copy of the DLL, under another name, on the window that the
// plug-in serves: it must stay out of the way, and leave the first copy's
// icon, searches and setting as they were.
void secondCopy() {
    if (!run.model.loaded || !run.model.running || !run.model.alive(run.model.served)) {
        return;
    }
    HMODULE copy = LoadLibraryW(run.plugin.secondCopyPath.c_str());
    winampGeneralPurposePlugin *record = copy != nullptr ? pluginRecordOf(copy) : nullptr;
    if (record == nullptr) {
        fail("the second copy does not load");
        return;
    }
    record->hwndParent = run.windows[run.model.served].hwnd;
    record->hDllInstance = copy;
    run.plugin.shell.module = copy;
    catchShellCalls(run.plugin.shell);
    catchTrayCalls(run.plugin.shell);
    run.plugin.shell.module = run.plugin.module;
    record->init();
    const int current = run.current;
    run.current = run.model.served;
    press(WM_LBUTTONDOWN);
    run.current = current;
    record->quit();
    FreeLibrary(copy);
    if (GetModuleHandleW(run.plugin.secondCopyPath.c_str()) != nullptr) {
        fail("the second copy stayed loaded");
    }
}

void config() {
    if (!run.model.loaded) {
        return;
    }
    // The dialog is owned by the main window: without it there is none.
    const bool expected = run.model.running && run.model.alive(run.model.served);
    run.modal.dialogWorked = nullptr;
    run.plugin.record->config();
    pumpMessages();
    if (expected && !run.injection.quitInjected && !run.modal.dialogSeen) {
        fail("config showed no dialog");
    }
}

void taskbarCreated() {
    const int w = run.current;
    if (!run.model.alive(w)) {
        return;
    }
    removeTrayIcon(run.windows[w].hwnd, TRAY_ICON_UID);
    run.model.windows[w].icon = false;
    run.model.taskbarCreated(w);
    sendTagged(w, run.taskbarCreated, 0, 0);
}

void setTitle(const Action &action) {
    run.answers.title = titleFor(action, &run.answers.titleAnswer);
    const unsigned kind = action.arg % TITLE_KINDS;
    run.answers.titleIsText = kind == TITLE_SHORT || kind == TITLE_LONG;
    if (kind == TITLE_RESERVED) {
        run.answers.titleAnswer = uintptr_t(run.answers.unreadable.reserved());
    } else if (kind == TITLE_UNTERMINATED) {
        run.answers.titleAnswer = uintptr_t(run.answers.unreadable.unterminated());
    }
}

void perform(const Action &action) {
    switch (action.kind) {
    case ACT_LOAD:
        load();
        break;
    case ACT_FREE:
        // A host quits a plug-in before it frees it.
        if (run.model.loaded && !run.model.running && !run.model.starting) {
            freeModule();
        }
        break;
    case ACT_INIT:
        init();
        break;
    case ACT_QUIT:
        if (run.model.loaded) {
            run.injection.initInsideQuit = action.arg % 2 == 1;
            run.plugin.record->quit();
            run.injection.initInsideQuit = false;
            run.model.quit(false);
        }
        break;
    case ACT_CONFIG:
        config();
        break;
    case ACT_SET_PARENT:
        setParent();
        break;
    case ACT_NEW_WINDOW:
        newWindow(action.arg % 2 == 1);
        if (action.arg & 2) {
            setParent();
        }
        break;
    case ACT_DESTROY_WINDOW:
        destroyWindow(run.current);
        break;
    case ACT_SUBCLASS_ON:
        if (run.model.alive(run.current) && !run.model.windows[run.current].otherOn) {
            HostWindow &window = run.windows[run.current];
            window.swallows = action.arg % 2 == 1;
            window.belowOther = setProcedure(window, window.unicode ? otherProcW : otherProcA);
            run.model.subclassOn(run.current, window.swallows);
        }
        break;
    case ACT_SUBCLASS_OFF:
        if (run.model.alive(run.current) && run.model.windows[run.current].otherOn) {
            setProcedure(run.windows[run.current], run.windows[run.current].belowOther);
            run.model.subclassOff(run.current);
        }
        break;
    case ACT_LEFT_PRESS:
        press(WM_LBUTTONDOWN);
        break;
    case ACT_RIGHT_PRESS:
        press(action.arg & 8 ? WM_CONTEXTMENU : WM_RBUTTONDOWN);
        break;
    case ACT_COMMAND:
        command(COMMAND_IDS[action.arg % 6], (action.arg & 8) != 0);
        break;
    case ACT_TASKBAR_CREATED:
        taskbarCreated();
        break;
    case ACT_FOREGROUND_ELSEWHERE:
        SetForegroundWindow(run.bystander);
        break;
    case ACT_TITLE:
        setTitle(action);
        break;
    case ACT_SECOND_COPY:
        secondCopy();
        break;
    case ACT_RELOAD:
        reload();
        break;
    case ACT_END_SESSION:
        // A player may quit and free the plug-in at either, as the step's
        // injection does.
        sendTagged(run.current, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        sendTagged(run.current, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        break;
    case ACT_KIND_COUNT:
        break;
    }
}

std::string storedIn(const char *file) {
    char value[64] = "";
    GetPrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "", value, sizeof value, file);
    return value;
}

// What holds after every step, whatever happened inside it.
void checkState() {
    if (run.search.titleAnswered && run.search.mayOpen && run.search.opened == 0 &&
        !run.search.url.empty()) {
        fail("a running, enabled search opened nothing");
    }
    if (!run.model.loaded && moduleLoaded() && !run.model.mayBePinned) {
        fail("still loaded after FreeLibrary, with nothing of it on the stack or in a chain");
    }
    noteUnload();
    for (size_t w = 0; w < run.windows.size(); ++w) {
        if (run.model.alive(int(w)) &&
            trayIconShown(run.windows[w].hwnd, TRAY_ICON_UID) != run.model.windows[w].icon) {
            fail(std::string(run.model.windows[w].icon ? "no icon" : "an icon") + " on window " +
                 std::to_string(w + 1));
        }
        sendTagged(int(w), ECHO_MESSAGE, 0, 0);
    }
    if (storedIn(run.answers.iniPath.c_str()) != run.model.stored[FILE_HOSTS]) {
        fail("the host's settings file holds \"" + storedIn(run.answers.iniPath.c_str()) +
             "\", not \"" + run.model.stored[FILE_HOSTS] + "\"");
    }
    if (storedIn(FALLBACK_INI) != run.model.stored[FILE_FALLBACK]) {
        fail("winamp.ini holds \"" + storedIn(FALLBACK_INI) + "\", not \"" +
             run.model.stored[FILE_FALLBACK] + "\"");
    }
}

LONG CALLBACK onFault(EXCEPTION_POINTERS *exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
        code == EXCEPTION_STACK_OVERFLOW) {
        char text[96];
        wsprintfA(text, "a fault 0x%08lX at address 0x%08lX", code,
                  reinterpret_cast<unsigned long>(exception->ExceptionRecord->ExceptionAddress));
        fail(text);
        // Said at once: the fault may end the process before the run does.
        std::printf("FAILED: %s\n", run.failure.c_str());
        std::fflush(stdout);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void registerClasses() {
    WNDCLASSA ansi = {};
    ansi.hInstance = GetModuleHandleA(nullptr);
    ansi.lpfnWndProc = hostProcA;
    ansi.lpszClassName = ANSI_CLASS;
    RegisterClassA(&ansi);
    WNDCLASSW unicode = {};
    unicode.hInstance = GetModuleHandleA(nullptr);
    unicode.lpfnWndProc = hostProcW;
    unicode.lpszClassName = UNICODE_CLASS;
    RegisterClassW(&unicode);
}

// The host, as it ends: quit, the module freed, its windows gone, and
// nothing of the run left in the settings files.
void finish() {
    run.step.action = nullptr;
    if (run.model.loaded) {
        run.plugin.record->quit();
        run.model.quit(false);
        freeModule();
        checkState();
    }
    for (size_t w = 0; w < run.windows.size(); ++w) {
        destroyWindow(int(w));
    }
    DestroyWindow(run.bystander);
    DeleteFileA(run.answers.iniPath.c_str());
    DeleteFileW(run.plugin.secondCopyPath.c_str());
    WritePrivateProfileStringA(SETTINGS_SECTION, nullptr, nullptr, FALLBACK_INI);
}

} // namespace

std::wstring secondCopyPathFor(DWORD processId) {
    wchar_t temp[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temp);
    return std::wstring(temp) + L"gen_zolmirak_lyrics (" + std::to_wstring(processId) + L").dll";
}

bool runSequence(const Sequence &sequence, const std::vector<size_t> &keep,
                 const std::wstring &dllPath, std::string *failure) {
    AddVectoredExceptionHandler(1, onFault);
    run.plugin.dllPath = dllPath;
    run.plugin.dllName = dllPath.substr(dllPath.find_last_of(L"\\/") + 1);
    run.answers.sequence = &sequence;
    run.plugin.secondCopyPath = secondCopyPathFor(GetCurrentProcessId());
    if (!CopyFileW(dllPath.c_str(), run.plugin.secondCopyPath.c_str(), FALSE)) {
        *failure = "cannot copy the DLL for its second copy: " + systemErrorText(GetLastError());
        return false;
    }
    run.taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    run.answers.iniPath =
        ansiTempFolder() + "zolmirak-explorer-" + std::to_string(GetCurrentProcessId()) + ".ini";
    if (run.answers.iniPath.size() < 30) {
        *failure = "the temporary folder has no name in this ANSI code page";
        return false;
    }
    DeleteFileA(run.answers.iniPath.c_str());
    WritePrivateProfileStringA(SETTINGS_SECTION, nullptr, nullptr, FALLBACK_INI);
    if (!sequence.storedBefore.empty()) {
        WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, sequence.storedBefore.c_str(),
                                   run.answers.iniPath.c_str());
    }
    run.model.stored[FILE_HOSTS] = sequence.storedBefore;
    run.answers.title = "Artist - Song";
    registerClasses();
    run.bystander = CreateWindowA("STATIC", "Another program", WS_POPUP | WS_VISIBLE, 600, 40, 200,
                                  80, nullptr, nullptr, nullptr, nullptr);
    newWindow(false);
    run.plugin.shell.insideShell = onShellCall;
    run.plugin.shell.insideTrayCall = onTrayCall;
    SetTimer(nullptr, 0, 10, onTick);

    for (size_t i = 0; i < sequence.actions.size() && run.failure.empty(); ++i) {
        if (!keep.empty() && std::find(keep.begin(), keep.end(), i) == keep.end()) {
            continue;
        }
        run.step.index = i;
        run.step.action = &sequence.actions[i];
        run.step.messages = 0;
        run.injection.quitInjected = false;
        run.search = Search();
        run.modal.menuAllowed = false;
        run.modal.menusOpened = run.modal.menusWorked = 0;
        run.modal.menuChoice = 0;
        run.modal.dialogSeen = false;
        run.injection.armed = true;
        perform(*run.step.action);
        pumpMessages();
        run.injection.armed = false;
        checkState();
    }
    finish();
    *failure = run.failure;
    return run.failure.empty();
}
