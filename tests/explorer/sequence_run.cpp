// The steps of a host sequence's run, and what holds after each.
#include "sequence_run.h"

#include "explorer_run.h"
#include "message_pump.h"
#include "search_commands.h"
#include "settings.h"
#include "test_paths.h"
#include "tray_notify.h"
#include "tray_probe.h"
#include "windows_text.h"

#include <algorithm>
#include <cstdio>

// Shared by the steps, the checks and the fault handler. Before each action runSequence renews
// only what belongs to one step; the model, the windows and the failure go on from step to step.
Run run;

namespace {

// The first broken promise, with its step; and a window of another
// program's, which takes the foreground and is a control's window.
std::string firstFailure;
HWND bystander = nullptr;

} // namespace

void fail(const std::string &what) {
    if (firstFailure.empty()) {
        firstFailure = run.step.action != nullptr
                           ? "step " + std::to_string(run.step.index + 1) + " (" +
                                 describe(*run.step.action) + "): " + what
                           : "at the end, after the host's quit and free: " + what;
    }
}

void failIfAny(const std::string &what) {
    if (!what.empty()) {
        fail(what);
    }
}

namespace {

const char FALLBACK_INI[] = "winamp.ini";
// Where a plug-in that is handed no path at all would write.
const char SYSTEM_INI[] = "win.ini";

void press(UINT event) {
    const int w = run.current;
    run.search.expect(event == WM_LBUTTONDOWN, w, ID_OFFICIAL_SITE);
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
    if (event != WM_LBUTTONDOWN && acts && !run.injection.cutShort() &&
        run.modal.menusOpened == 0) {
        fail("a right press showed no menu");
    }
    if (run.modal.menuChoice != 0) {
        run.search.expect(true, w, run.modal.menuChoice);
        const int commandsBefore = run.modal.hostCommands;
        const bool choiceActs = run.model.acts(w);
        pumpMessages();
        // A quit inside the menu ends it, and may take the choice with it.
        const int arrived = run.modal.hostCommands - commandsBefore;
        if (arrived > 1 || (arrived == 0 && !run.injection.cutShort())) {
            fail("the menu's choice did not reach the host once");
        }
        if (choiceActs && !run.injection.cutShort() && run.search.started != 1) {
            fail("the menu's choice did not search");
        }
    }
}

// A control's notification (lParam its window) carries its id, which may
// be one of the commands': only a menu's or an accelerator's searches.
void command(unsigned short id, bool fromControl) {
    const int w = run.current;
    run.search.expect(!fromControl, w, id);
    const bool acts = run.model.acts(w) && !fromControl;
    sendTagged(w, WM_COMMAND, id, fromControl ? reinterpret_cast<LPARAM>(bystander) : 0);
    if (acts && run.search.started != 1) {
        fail("a command did not start its search: no request for the list's position");
    }
}

// A second copy of the DLL, under another name, on the window that the
// plug-in serves: it must stay out of the way, and leave the first copy's
// icon, searches and setting as they were.
void secondCopy() {
    if (!run.model.loaded || !run.model.running || !run.model.alive(run.model.served)) {
        return;
    }
    if (!CopyFileW(run.files.dllPath.c_str(), run.files.secondCopyPath.c_str(), FALSE)) {
        fail("cannot copy the DLL for its second copy: " + systemErrorText(GetLastError()));
        return;
    }
    HMODULE copy = LoadLibraryW(run.files.secondCopyPath.c_str());
    winampGeneralPurposePlugin *record = copy != nullptr ? pluginRecordOf(copy) : nullptr;
    if (record == nullptr) {
        fail("the second copy does not load");
        return;
    }
    record->hwndParent = run.windows[run.model.served];
    record->hDllInstance = copy;
    catchCallsOf(copy);
    record->init();
    const int current = run.current;
    run.current = run.model.served;
    press(WM_LBUTTONDOWN);
    run.current = current;
    record->quit();
    FreeLibrary(copy);
    if (GetModuleHandleW(run.files.secondCopyPath.c_str()) != nullptr) {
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
    run.host.plugin->config();
    pumpMessages();
    if (expected && !run.injection.cutShort() && !run.modal.dialogSeen) {
        fail("config showed no dialog");
    }
}

void taskbarCreated() {
    const int w = run.current;
    if (!run.model.alive(w)) {
        return;
    }
    removeTrayIcon(run.windows[w], TRAY_ICON_UID);
    run.model.taskbarCreated(w);
    sendTagged(w, run.taskbarCreated, 0, 0);
}

// The icon, refused and added again by the plug-in's retry a second later:
// waited for, by a loop of either kind, until it shows as it must. A window
// destroyed before the retry gets none (onTrayCall sees every add), which a
// wait of a retry's second and a half shows.
void shellRefuses(RefusalWait wait) {
    const int w = run.current;
    if (!run.model.alive(w)) {
        return;
    }
    run.host.refusedAdds = 1;
    taskbarCreated();
    const HWND window = run.windows[w];
    const auto shown = [&] {
        return !run.model.alive(w) ||
               (trayIconShown(window, TRAY_ICON_UID) == run.model.windows[w].icon &&
                (run.host.refusedAdds == 0 || !run.model.windows[w].icon));
    };
    switch (wait) {
    case WAIT_ALL_MESSAGES:
        pumpMessagesUntil(shown, 4000);
        break;
    case WAIT_WINDOW_MESSAGES:
        pumpMessagesUntil(shown, 4000, window);
        break;
    case WAIT_WINDOW_DESTROYED:
        destroyWindow(w);
        pumpMessagesUntil([] { return false; }, 1500);
        break;
    case REFUSAL_WAITS:
        break;
    }
    run.host.refusedAdds = 0;
}

// A player that destroys its child windows inside its main window's end may
// quit, and free the plug-in, at a child's WM_DESTROY: after the main
// window's WM_DESTROY and before its WM_NCDESTROY, which the host's
// procedure must still get, as every message of its window's end.
WNDPROC staticProcedure = nullptr;
bool freeAtChildsEnd = false;

LRESULT CALLBACK quittingChild(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && freeAtChildsEnd) {
        injectQuit();
    } else if (message == WM_DESTROY) {
        quit(false);
    }
    return CallWindowProcA(staticProcedure, hwnd, message, wParam, lParam);
}

void endWithChild(bool free) {
    const int w = run.current;
    if (!run.model.alive(w)) {
        return;
    }
    HWND child = CreateWindowExA(WS_EX_NOPARENTNOTIFY, "STATIC", "", WS_CHILD, 0, 0, 1, 1,
                                 run.windows[w], nullptr, nullptr, nullptr);
    staticProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(quittingChild)));
    freeAtChildsEnd = free;
    run.host.messages.clear();
    // The child's quit is this step's own: no other quit, init or end inside.
    run.injection.armed = false;
    destroyWindow(w);
    for (UINT message : {UINT(WM_DESTROY), UINT(WM_NCDESTROY)}) {
        if (countMessages(run.host, message) != 1) {
            fail("the host's procedure got its window's " +
                 std::string(message == WM_DESTROY ? "WM_DESTROY" : "WM_NCDESTROY") + " " +
                 std::to_string(countMessages(run.host, message)) + " times");
        }
    }
}

// The host's settings entry as the run starts, or as the user or another
// program writes it while the plug-in runs.
void store(const char *entry) {
    WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, *entry != '\0' ? entry : nullptr,
                               run.answers.iniPath.c_str());
    run.model.entryWritten(FILE_HOSTS, entry);
}

void perform(const Action &action) {
    const StepPlan plan = planOf(action);
    switch (action.kind) {
    case ACT_LOAD:
        load();
        break;
    case ACT_FREE:
        // A host quits a plug-in before it frees it, or it has a fault.
        if (run.model.loaded && (plan.whenever || (!run.model.running && !run.model.starting))) {
            freeModule();
        }
        break;
    case ACT_INIT:
        init();
        break;
    case ACT_QUIT:
        quit(plan.initInside);
        break;
    case ACT_CONFIG:
        config();
        break;
    case ACT_SET_PARENT:
        setParent();
        break;
    case ACT_NEW_WINDOW:
        newWindow(plan.unicode);
        if (plan.named) {
            setParent();
        }
        break;
    case ACT_DESTROY_WINDOW:
        destroyWindow(run.current);
        break;
    case ACT_SUBCLASS_ON:
        subclassOn(plan.swallows);
        break;
    case ACT_SUBCLASS_OFF:
        subclassOff();
        break;
    case ACT_LEFT_PRESS:
        press(WM_LBUTTONDOWN);
        break;
    case ACT_RIGHT_PRESS:
        press(plan.contextMenu ? WM_CONTEXTMENU : WM_RBUTTONDOWN);
        break;
    case ACT_COMMAND:
        command(COMMAND_IDS[plan.command], plan.fromControl);
        break;
    case ACT_TASKBAR_CREATED:
        taskbarCreated();
        break;
    case ACT_FOREGROUND_ELSEWHERE:
        SetForegroundWindow(bystander);
        break;
    case ACT_TITLE:
        setTitle(action);
        break;
    case ACT_SECOND_COPY:
        secondCopy();
        break;
    case ACT_RELOAD:
        reload(!plan.withoutQuit, plan.keepsOld);
        break;
    case ACT_END_SESSION:
        // A player may quit and free the plug-in at either, as the step's
        // injection does.
        sendTagged(run.current, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        sendTagged(run.current, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        break;
    case ACT_SHELL_REFUSES:
        shellRefuses(plan.refusalWait);
        break;
    case ACT_END_WITH_CHILD:
        endWithChild(plan.freeing);
        break;
    case ACT_STORE:
        store(STORED_ENTRIES[plan.entry]);
        break;
    case ACT_KIND_COUNT:
        break;
    }
}

std::string storedIn(const char *file) {
    char value[64] = "";
    // A missing file, section or entry reads as an empty text, which is also how the model writes
    // that nothing is stored.
    GetPrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "", value, sizeof value, file);
    return value;
}

// What holds after every step, whatever happened inside it.
void checkState() {
    failIfAny(run.search.afterStep());
    if (!run.host.afterEnd.empty()) {
        fail("message " + std::to_string(run.host.afterEnd.front().message) +
             " reached the host's procedure after its window's WM_NCDESTROY");
    }
    if (!run.model.loaded && moduleLoaded() && !run.model.mayBePinned && !run.model.ownReference) {
        fail("still loaded after FreeLibrary, with nothing of it on the stack or in a chain");
    }
    noteUnload();
    for (size_t w = 0; w < run.windows.size(); ++w) {
        if (run.model.alive(int(w)) &&
            trayIconShown(run.windows[w], TRAY_ICON_UID) != run.model.windows[w].icon) {
            fail(std::string(run.model.windows[w].icon ? "no icon" : "an icon") + " on window " +
                 std::to_string(w + 1));
        }
        sendTagged(int(w), HOST_ECHO_MESSAGE, 0, 0);
    }
    if (storedIn(run.answers.iniPath.c_str()) != run.model.stored[FILE_HOSTS]) {
        fail("the host's settings file holds \"" + storedIn(run.answers.iniPath.c_str()) +
             "\", not \"" + run.model.stored[FILE_HOSTS] + "\"");
    }
    if (storedIn(FALLBACK_INI) != run.model.stored[FILE_FALLBACK]) {
        fail("winamp.ini holds \"" + storedIn(FALLBACK_INI) + "\", not \"" +
             run.model.stored[FILE_FALLBACK] + "\"");
    }
    if (storedIn(SYSTEM_INI) != run.answers.systemIniEntry) {
        fail("wrote into the system's win.ini");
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
        std::printf("FAILED: %s\n", firstFailure.c_str());
        std::fflush(stdout);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// The host, as it ends: quit, the module freed, its windows gone, and
// nothing of the run left in the settings files.
void finish() {
    run.step.action = nullptr;
    if (!run.model.loaded && moduleLoaded() && loadPlugin(run.host, run.files.dllPath, false)) {
        // Freed without quit and kept: the host takes it again to end it.
        run.model.hostLoads(run.model.recordParent);
    }
    if (run.model.loaded) {
        quit(false);
        freeModule();
        checkState();
    }
    for (size_t w = 0; w < run.windows.size(); ++w) {
        destroyWindow(int(w));
    }
    DestroyWindow(bystander);
    DeleteFileA(run.answers.iniPath.c_str());
    DeleteFileW(run.files.secondCopyPath.c_str());
    // The Windows folder's file may be a user's: written only to undo the
    // run's change.
    const std::string &before = run.answers.fallbackEntry;
    if (storedIn(FALLBACK_INI) != before) {
        WritePrivateProfileStringA(SETTINGS_SECTION, before.empty() ? nullptr : ENABLED_KEY,
                                   before.empty() ? nullptr : before.c_str(), FALLBACK_INI);
    }
}

} // namespace

std::wstring secondCopyPathFor(DWORD processId) {
    wchar_t temp[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW ends the folder with a backslash, so the name follows directly. The process id
    // keeps runs side by side apart, and lets another process work out the name.
    return std::wstring(temp) + L"gen_zolmirak_lyrics (" + std::to_wstring(processId) + L").dll";
}

std::string settingsPathFor(DWORD processId) {
    const std::string folder = ansiTempFolder();
    if (folder.empty()) {
        return "";
    }
    return folder + "zolmirak-explorer-" + std::to_string(processId) + ".ini";
}

bool runSequence(const Sequence &sequence, const std::vector<size_t> &keep,
                 const std::wstring &dllPath, const std::string &iniPath, std::string *failure) {
    AddVectoredExceptionHandler(1, onFault);
    run.files.dllPath = dllPath;
    run.files.dllName = dllPath.substr(dllPath.find_last_of(L"\\/") + 1);
    run.answers.sequence = &sequence;
    run.files.secondCopyPath = secondCopyPathFor(GetCurrentProcessId());
    run.answers.iniPath = iniPath;
    DeleteFileA(run.answers.iniPath.c_str());
    store(sequence.storedBefore.c_str());
    run.answers.fallbackEntry = storedIn(FALLBACK_INI);
    run.answers.systemIniEntry = storedIn(SYSTEM_INI);
    run.model.entryWritten(FILE_FALLBACK, run.answers.fallbackEntry);
    startHost(sequence);
    bystander = CreateWindowA("STATIC", "Another program", WS_POPUP | WS_VISIBLE, 600, 40, 200, 80,
                              nullptr, nullptr, nullptr, nullptr);
    newWindow(false);
    startWorkingModals();

    for (size_t i = 0; i < sequence.actions.size() && firstFailure.empty(); ++i) {
        if (!keep.empty() && std::find(keep.begin(), keep.end(), i) == keep.end()) {
            continue;
        }
        run.step.index = i;
        run.step.action = &sequence.actions[i];
        run.step.messages = 0;
        run.injection.quitInjected = false;
        run.injection.windowDestroyed = false;
        run.search = SearchWatch();
        run.host.messages.clear();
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
    *failure = firstFailure;
    return firstFailure.empty();
}
