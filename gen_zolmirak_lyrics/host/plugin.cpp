// The module's entry point, its one export and the host's init and quit.
#include "plugin.h"

#include "config_dialog.h"
#include "main_window_hook.h"
#include "run_search.h"
#include "settings.h"
#include "tray_icon.h"

extern "C" IMAGE_DOS_HEADER __ImageBase; // the linker's name for the module's first byte

namespace {

// Whether code of the module may be called that the host does not know
// of: the hook in a window's chain. (The icon's retry timer reaches the
// module only through the hook.)
bool calledUnasked() {
    return pluginState.hookedWindow != nullptr;
}

// Given back only inside init and quit, while the host holds the module
// itself: from any other frame of the module's, a host that has freed it
// already would have it unloaded under the code the call returns to.
void giveBackOwnModule() {
    if (pluginState.ownReference && !calledUnasked()) {
        pluginState.ownReference = false;
        FreeLibrary(ownModule());
    }
}

// A player loads every plug-in file of its kind, and a second copy of the
// DLL under another name would show a second icon, open every search twice
// and save the setting over the first one's. The first copy to start on a
// main window marks it as its own until its quit; a copy that finds the mark
// of another that is still loaded stays stopped. A mark left by a copy that
// was freed without quit counts for nothing.
const char MAIN_WINDOW_CLAIM[] = "ZolmirakLyricsPlugin";

bool claimMainWindow(HWND window) {
    HANDLE claim = GetPropA(window, MAIN_WINDOW_CLAIM);
    HMODULE claimant;
    if (claim != nullptr && claim != ownModule() &&
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(claim), &claimant)) {
        return false;
    }
    SetPropA(window, MAIN_WINDOW_CLAIM, ownModule());
    return true;
}

void releaseMainWindow() {
    if (GetPropA(pluginState.mainWindow, MAIN_WINDOW_CLAIM) == ownModule()) {
        RemovePropA(pluginState.mainWindow, MAIN_WINDOW_CLAIM);
    }
}

// Only a running plug-in has anything to save: a second quit would store
// the flag it already cleared, and a quit before init has no INI path yet,
// nor one during init, which has not read the setting. While the shell
// removes the icon, messages that other threads send are dispatched, and
// the host may call init or quit inside one: both find the plug-in stopping.
void stopPlugin() {
    if (pluginState.stage == STAGE_STARTING) {
        pluginState.enabled = 0;
        pluginState.stage = STAGE_STOPPED;
        releaseMainWindow();
        return;
    }
    if (pluginState.stage != STAGE_RUNNING) {
        return;
    }
    pluginState.stage = STAGE_STOPPING;
    saveSettings();
    // Cleared, the flag also stops a search that the host quits inside of,
    // in its answer to the title requests, before it reaches the shell.
    pluginState.enabled = 0;
    closeTrayMenu();
    closeConfigDialog();
    refreshTrayIcon();
    removeMainWindowHook();
    releaseMainWindow();
    pluginState.stage = STAGE_STOPPED;
}

// A host that reloads its plug-ins, or has faults of its own, may call init
// again: while running that would subclass the window a second time and
// the hook would call itself, and a second window would take the first
// one's icon and hook with it; while quit takes things down, it would leave
// a plug-in running whose hook quit is about to remove. After quit it starts
// afresh. A quit while init waits for the host's answer stops it there,
// before the hook and the icon.
void startPlugin() {
    if (pluginState.stage != STAGE_STOPPED || !claimMainWindow(plugin.hwndParent)) {
        return;
    }
    pluginState.stage = STAGE_STARTING;
    pluginState.mainWindow = plugin.hwndParent;
    pluginState.mainWindowEnded = false;
    loadSettings();
    if (pluginState.stage == STAGE_STARTING) {
        forgetHookOutsideChain();
        detectMaxUrlLength();
        watchForNewTaskbar();
        installMainWindowHook();
        pluginState.stage = STAGE_RUNNING;
        refreshTrayIcon();
    }
}

// A host that freed the module without quit (which keeps it loaded, running)
// and loads it again for a new main window: once the window of the old run
// has ended, nothing serves it any more, and the old run stops, its setting
// saved, to start on the new one. While that window lives, the plug-in goes
// on serving it. Init's frame is on the stack while the shell or the host
// answers, and the host may quit inside: then it does not start.
int pluginInit() {
    ++pluginState.activeFrames;
    const unsigned quits = pluginState.quitCalls;
    if (pluginState.stage == STAGE_RUNNING && mainWindowGone()) {
        stopPlugin();
    }
    if (pluginState.quitCalls == quits) {
        startPlugin();
    }
    --pluginState.activeFrames;
    giveBackOwnModule();
    return 0;
}

// Pins the module for the rest of the process.
void keepModuleLoaded() {
    HMODULE self;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&plugin), &self);
}

// The host may free the module as soon as quit returns. It must not while
// a frame of the module is on the stack: the hook, inside whose call of the
// host's procedure the host quits (on WM_CLOSE, WM_ENDSESSION, its Exit
// command), init waiting for the host's answer, or the menu's, the dialog's
// or the shell's message loop, which are ended here but return only later.
// Nor while the hook stays in the window's chain below another subclass.
// A hook that stays only for the icon's retry timer, which a quit from
// another thread could not stop, leaves the chain at the timer's next tick:
// the module's own reference keeps it until then, and no pin is needed.
void keepLoadedWhileNeeded() {
    if (pluginState.activeFrames > 0 || (calledUnasked() && !pluginState.iconRetrying)) {
        keepModuleLoaded();
    }
}

// Quit's own frame counts too: while the shell removes the icon, messages
// that other threads send the main window are dispatched (another program
// taking the foreground deactivates it), and a host may quit and free the
// module again inside one of them. That quit, which has nothing left to
// stop, still keeps the module while a frame of it is on the stack.
void pluginQuit() {
    ++pluginState.quitCalls;
    ++pluginState.activeFrames;
    stopPlugin();
    --pluginState.activeFrames;
    keepLoadedWhileNeeded();
    giveBackOwnModule();
}

} // namespace

winampGeneralPurposePlugin plugin = {
    GPPHDR_VER, "Zolmirak Lyrics Plugin v0.1", pluginInit, pluginConfig, pluginQuit, nullptr,
    nullptr,
};

PluginState pluginState;

HINSTANCE ownModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

void holdOwnModule() {
    HMODULE self;
    if (!pluginState.ownReference) {
        pluginState.ownReference = GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                                      reinterpret_cast<LPCSTR>(&plugin), &self);
    }
}

bool mainWindowGone() {
    return pluginState.mainWindowEnded || !IsWindow(pluginState.mainWindow);
}

// All start-up work waits for init: the host has not yet filled the record.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" winampGeneralPurposePlugin *winampGetGeneralPurposePlugin() {
    return &plugin;
}
