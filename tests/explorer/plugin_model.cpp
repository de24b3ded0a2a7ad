#include "plugin_model.h"

#include <cstdlib>

namespace {

// GetPrivateProfileInt's reading of an entry, or the default without one.
int readEntry(const std::string &entry, int byDefault) {
    return entry.empty() ? byDefault : std::atoi(entry.c_str());
}

} // namespace

// The chain from the window's procedure down to the host's: the hook is in
// it only while its own window's chain leads to it.
bool PluginModel::hookReached(int w) const {
    if (!alive(w) || w != hooked) {
        return false;
    }
    const WindowModel &window = windows[w];
    if (window.top == PROC_HOOK) {
        return true;
    }
    return window.top == PROC_OTHER && window.belowOther == PROC_HOOK;
}

bool PluginModel::otherReached(int w) const {
    if (!alive(w) || !windows[w].otherOn) {
        return false;
    }
    const WindowModel &window = windows[w];
    return window.top == PROC_OTHER ||
           (window.top == PROC_HOOK && w == hooked && belowHook == PROC_OTHER);
}

bool PluginModel::hookReachedByRegistered(int w) const {
    const WindowModel &window = windows[w];
    const bool swallowedAbove =
        window.top == PROC_OTHER && window.belowOther == PROC_HOOK && window.otherSwallows;
    return hookReached(w) && !swallowedAbove;
}

bool PluginModel::hostReachedByRegistered(int w) const {
    return !(otherReached(w) && windows[w].otherSwallows);
}

bool PluginModel::acts(int w) const {
    return running && nested == 0 && w == served && hookReached(w);
}

void PluginModel::entryWritten(SettingsFile file, const std::string &entry) {
    stored[file] = entry;
}

int PluginModel::newWindow() {
    windows.push_back(WindowModel());
    return int(windows.size()) - 1;
}

void PluginModel::hostLoads(int parent) {
    loaded = true;
    recordParent = parent;
}

void PluginModel::hostNames(int parent) {
    if (loaded) {
        recordParent = parent;
    }
}

void PluginModel::hostFrees() {
    loaded = false;
}

void PluginModel::nestedBegins() {
    ++nested;
}

void PluginModel::nestedEnds() {
    --nested;
}

bool PluginModel::initBegins(bool insideQuit) const {
    return (!running || !alive(served)) && !starting && !insideQuit;
}

// An init for a run whose window has ended (a host that freed the module
// without quit, then loads it again for a new main window) ends that run,
// its flag saved, and starts afresh; while the window lives, init does
// nothing.
void PluginModel::beginInit(bool hostNamesItsFile) {
    if (running && !alive(served)) {
        stopRun();
    }
    if (running || starting) {
        return;
    }
    starting = true;
    served = recordParent;
    settingsFile = hostNamesItsFile ? FILE_HOSTS : FILE_FALLBACK;
}

// A hook kept from an earlier run in a live window's chain is used again,
// whether messages still reach it or not (why: forgetHookOutsideChain in
// the plug-in's main_window_hook.cpp); for a window that is gone, init
// starts afresh. While the hook is still in another live window's chain,
// the new main window is not subclassed.
void PluginModel::endInit() {
    if (!starting) {
        return;
    }
    starting = false;
    enabled = readEntry(stored[settingsFile], enabled);
    if (hooked >= 0 && !alive(hooked)) {
        hooked = -1;
    }
    if (hooked < 0 && alive(served)) {
        hooked = served;
        belowHook = windows[served].top;
        windows[served].top = PROC_HOOK;
    }
    running = true;
    ownReference = hooked >= 0;
    if (alive(served)) {
        windows[served].icon = enabled != 0;
    }
}

// A run ends with its flag saved and its icon removed, and the window's
// procedure put back while the hook is on top; below another subclass the
// hook stays.
void PluginModel::stopRun() {
    stored[settingsFile] = std::to_string(enabled);
    enabled = 0;
    running = false;
    if (alive(served)) {
        windows[served].icon = false;
    }
    if (hooked >= 0 && !alive(hooked)) {
        hooked = -1;
    } else if (hooked >= 0 && windows[hooked].top == PROC_HOOK) {
        windows[hooked].top = belowHook;
        hooked = -1;
    }
    ownReference = hooked >= 0;
}

// Quit ends the run; a hook kept in the chain keeps the module too. Inside a
// message a frame of the plug-in may be on the stack, and the module may
// stay either way. A quit during init stops it with nothing saved.
void PluginModel::quit(bool insideAMessage) {
    if (starting) {
        starting = false;
        enabled = 0;
        mayBePinned = true;
        return;
    }
    if (!running) {
        return;
    }
    stopRun();
    mayBePinned = mayBePinned || hooked >= 0 || insideAMessage;
}

void PluginModel::click(bool checked) {
    if (!running) {
        return;
    }
    enabled = checked ? 1 : 0;
    if (alive(served)) {
        windows[served].icon = enabled != 0;
    }
}

// The shell's broadcast reaches the hook on whichever window holds it, and
// the icon comes back on the window the plug-in serves.
void PluginModel::taskbarCreated(int w) {
    windows[w].icon = false;
    if (running && hookReachedByRegistered(w) && alive(served)) {
        windows[served].icon = enabled != 0;
    }
}

void PluginModel::subclassOn(int w, bool swallows) {
    WindowModel &window = windows[w];
    window.belowOther = window.top;
    window.top = PROC_OTHER;
    window.otherOn = true;
    window.otherSwallows = swallows;
}

// The other plug-in puts back what it found, cutting out whatever
// subclassed the window after it.
void PluginModel::subclassOff(int w) {
    WindowModel &window = windows[w];
    window.top = window.belowOther;
    window.otherOn = false;
}

// The hook lets go of its window at the window's WM_NCDESTROY, where that
// message reaches it; the module keeps its reference until init or quit.
void PluginModel::destroyWindow(int w) {
    if (w == hooked && hookReached(w)) {
        hooked = -1;
    }
    windows[w].alive = false;
    windows[w].icon = false;
}

void PluginModel::unloaded() {
    starting = false;
    running = false;
    enabled = 0;
    served = -1;
    hooked = -1;
    mayBePinned = false;
    ownReference = false;
}

bool PluginModel::chainHoldsHook() const {
    return hooked >= 0 && hookReached(hooked);
}
