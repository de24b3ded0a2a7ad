// The plug-in's side of a run: its module loaded and freed as a host does
// it, its record's init and quit, and its calls of the shell caught.
#include "expected_search.h"
#include "explorer_run.h"
#include "icon_calls.h"
#include "message_pump.h"
#include "search_commands.h"
#include "shell_catch.h"
#include "tray_notify.h"

namespace {

// Inside the shell's call a browser reached through DDE runs a message
// loop, where the next press and command arrive.
void onShellCall() {
    // A window destroyed after the position request gets no title request:
    // no answer is an empty title.
    if (run.search.started > 0 && !run.search.titleAnswered &&
        !run.model.alive(run.search.window)) {
        run.search.answered(run.model, expectedUrl(run.search.command, ""));
    }
    failIfAny(run.search.openedUrl(run.host.openedUrls.back()));
    run.model.nestedBegins();
    sendTagged(run.search.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
    sendTagged(run.search.window, WM_COMMAND, ID_OFFICIAL_SITE_ON_GOOGLE, 0);
    pumpMessages();
    run.model.nestedEnds();
}

// The host's calls of the shell for the icon, and a quit step's init
// inside quit's, as a host calls it in a message of another thread's that
// the shell's call lets in.
void onTrayCall(DWORD operation) {
    // Every call is for the window the plug-in serves, with all that the
    // shell reads, and an add only for one that lives; the delete of an
    // ended window's icon may come from an init that ends its run.
    const TrayCall &call = run.host.trayCalls.back();
    HWND window = run.model.served >= 0 ? run.windows[run.model.served] : nullptr;
    for (size_t w = 0; w < run.windows.size(); ++w) {
        if (operation == NIM_DELETE && call.window == run.windows[w] && !run.model.alive(int(w))) {
            window = call.window;
        }
    }
    const std::string fault = window != nullptr ? iconCallFault(call, window) : "";
    if (!fault.empty()) {
        fail("an icon call with " + fault);
    }
    if (operation == NIM_ADD && !run.model.alive(run.model.served)) {
        fail("an icon was added for a window that has ended");
    }
    if (operation == NIM_DELETE && run.injection.initInsideQuit) {
        run.injection.initInsideQuit = false;
        init();
    }
}

} // namespace

bool catchCallsOf(HMODULE module) {
    run.host.insideShell = onShellCall;
    run.host.insideTrayCall = onTrayCall;
    return catchShellCalls(run.host, module) && catchTrayCalls(run.host, module);
}

bool moduleLoaded() {
    return GetModuleHandleW(run.files.dllName.c_str()) != nullptr;
}

// FreeLibrary by the host, which has quit the plug-in before, or not.
void freeModule() {
    unloadPlugin(run.host);
    run.model.hostFrees();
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
    if (run.model.ownReference && !run.model.mayBePinned) {
        fail("unloaded while it held a reference to itself");
    }
    run.model.unloaded();
}

void injectQuit() {
    run.injection.quitInjected = true;
    if (!run.model.loaded) {
        return;
    }
    run.model.quit(true);
    run.injection.insideQuit = true;
    run.host.plugin->quit();
    run.injection.insideQuit = false;
    freeModule();
}

void injectInit() {
    run.injection.armed = false;
    init();
    run.injection.armed = true;
}

void load() {
    if (run.model.loaded) {
        return;
    }
    if (!loadPlugin(run.host, run.files.dllPath, false)) {
        fail("the DLL does not load or has no record");
        return;
    }
    // A host may leave the module's handle out, or write its own.
    static const HINSTANCE wrongInstances[] = {nullptr, GetModuleHandleA(nullptr)};
    const uint32_t instance = planOf(*run.step.action).instance;
    run.host.plugin->hwndParent = currentHwnd();
    if (instance != 0) {
        run.host.plugin->hDllInstance = wrongInstances[instance - 1];
    }
    if (!catchCallsOf(run.host.module)) {
        fail("the plug-in does not import ShellExecuteA and Shell_NotifyIconA");
    }
    run.model.hostLoads(run.current);
}

// The record names the current window.
void setParent() {
    if (run.model.loaded) {
        run.host.plugin->hwndParent = currentHwnd();
    }
    run.model.hostNames(run.current);
}

// The record's init; only one that begins a run (PluginModel::initBegins)
// ends one.
void init() {
    if (!run.model.loaded) {
        return;
    }
    const bool begins = run.model.initBegins(run.injection.insideQuit);
    if (begins) {
        run.model.beginInit(run.model.alive(run.model.recordParent) &&
                            run.answers.sequence->ini == INI_PATH);
    }
    if (run.host.plugin->init() != 0) {
        fail("init did not return 0");
    }
    if (begins) {
        run.model.endInit();
    }
}

void quit(bool initInside) {
    if (run.model.loaded) {
        run.model.quit(false);
        run.injection.initInsideQuit = initInside;
        run.injection.insideQuit = true;
        run.host.plugin->quit();
        run.injection.insideQuit = false;
        run.injection.initInsideQuit = false;
    }
}

// A host that reloads its plug-ins for a new main window, as a player
// does when it restarts its interface; one with a fault of its own leaves
// the quit out, or its old window alive.
void reload(bool withQuit, bool keepOld) {
    if (run.model.loaded) {
        if (withQuit) {
            run.host.plugin->quit();
            run.model.quit(false);
        }
        freeModule();
        noteUnload();
    }
    if (!keepOld) {
        destroyWindow(run.current);
    }
    newWindow(false);
    load();
    init();
}
