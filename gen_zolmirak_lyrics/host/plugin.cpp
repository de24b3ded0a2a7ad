// The module's entry point, its one export and the host's init and quit.
#include "plugin.h"

#include "config_dialog.h"
#include "main_window_hook.h"
#include "run_search.h"
#include "settings.h"
#include "tray_icon.h"

namespace {

// A host that reloads its plug-ins, or has faults of its own, may call init
// again: while running that would subclass the window a second time and
// the hook would call itself, and a second window would take the first
// one's icon and hook with it. After quit it starts afresh. Init's frame is
// on the stack while the host answers its requests, and a quit there stops
// it before the hook and the icon.
int pluginInit() {
    if (pluginState.stage != STAGE_STOPPED) {
        return 0;
    }
    pluginState.stage = STAGE_STARTING;
    ++pluginState.activeFrames;
    pluginState.mainWindow = plugin.hwndParent;
    loadSettings();
    if (pluginState.stage == STAGE_STARTING) {
        forgetHookOutsideChain();
    }
    if (pluginState.stage == STAGE_STARTING) {
        detectMaxUrlLength();
        watchForNewTaskbar();
        installMainWindowHook();
        pluginState.stage = STAGE_RUNNING;
        refreshTrayIcon();
    }
    --pluginState.activeFrames;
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
void keepLoadedWhileNeeded() {
    if (pluginState.activeFrames > 0 || pluginState.prevWndProc != nullptr) {
        keepModuleLoaded();
    }
}

// Only a running plug-in has anything to save: a second quit would store
// the flag it already cleared, and a quit before init has no INI path yet,
// nor one during init, which has not read the setting.
void stopPlugin() {
    if (pluginState.stage == STAGE_STARTING) {
        pluginState.enabled = 0;
        pluginState.stage = STAGE_STOPPED;
        return;
    }
    if (pluginState.stage != STAGE_RUNNING) {
        return;
    }
    saveSettings();
    // Cleared, the flag also stops a search that the host quits inside of,
    // in its answer to the title requests, before it reaches the shell.
    pluginState.enabled = 0;
    pluginState.stage = STAGE_STOPPED;
    closeTrayMenu();
    closeConfigDialog();
    refreshTrayIcon();
    removeMainWindowHook();
}

// Quit's own frame counts too: while the shell removes the icon, messages
// that other threads send the main window are dispatched (another program
// taking the foreground deactivates it), and a host may quit and free the
// module again inside one of them. That quit, which has nothing left to
// stop, still keeps the module while a frame of it is on the stack.
void pluginQuit() {
    ++pluginState.activeFrames;
    stopPlugin();
    --pluginState.activeFrames;
    keepLoadedWhileNeeded();
}

} // namespace

winampGeneralPurposePlugin plugin = {
    GPPHDR_VER, "Zolmirak Lyrics Plugin v0.1", pluginInit, pluginConfig, pluginQuit, nullptr,
    nullptr,
};

PluginState pluginState;

// All start-up work waits for init: the host has not yet filled the record.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" winampGeneralPurposePlugin *winampGetGeneralPurposePlugin() {
    return &plugin;
}
