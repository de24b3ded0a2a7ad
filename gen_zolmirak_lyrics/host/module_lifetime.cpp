#include "module_lifetime.h"

#include "plugin_state.h"

extern "C" IMAGE_DOS_HEADER __ImageBase; // the linker's name for the module's first byte

namespace {

// Whether code of the module may be called that the host does not know
// of: the hook in a window's chain. (The icon's retry timer reaches the
// module only through the hook.)
bool calledUnasked() {
    return pluginState.hookedWindow != nullptr;
}

void pinForTheProcess() {
    HMODULE self;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&__ImageBase), &self);
}

} // namespace

HINSTANCE ownModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

void takeOwnReference() {
    HMODULE self;
    if (!pluginState.ownReference) {
        pluginState.ownReference = GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&__ImageBase), &self);
    }
}

// Given back only inside init and quit, while the host holds the module
// itself: from any other frame of the module's, a host that has freed it
// already would have it unloaded under the code the call returns to.
void giveBackOwnReference() {
    if (pluginState.ownReference && !calledUnasked()) {
        pluginState.ownReference = false;
        FreeLibrary(ownModule());
    }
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
void pinWhileNeeded() {
    if (pluginState.activeFrames > 0 || (calledUnasked() && !pluginState.iconRetrying)) {
        pinForTheProcess();
    }
}
