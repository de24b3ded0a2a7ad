/*
 * Puts a second subclass on a window and takes it off again, with a small table that holds the
 * procedure found below it for each window. Both window procedures look their window up there,
 * show the message to the watcher, then swallow it or pass it down. All of this is unlocked static
 * state.
 */
#include "later_subclass.h"

namespace {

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
Subclassed subclassed[8];
void (*laterSubclassWatch)(HWND, UINT, WPARAM, LPARAM) = nullptr;

// Called with nullptr it finds a free entry, since an unused one has a null window.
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
    if (entry->swallows && message >= 0xC000) {
        return 0;
    }
    return unicode ? CallWindowProcW(entry->below, hwnd, message, wParam, lParam)
                   : CallWindowProcA(entry->below, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK laterSubclassW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return laterSubclassMessage(hwnd, message, wParam, lParam, true);
}

} // namespace

LRESULT CALLBACK laterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return laterSubclassMessage(hwnd, message, wParam, lParam, false);
}

void subclassOnTop(HWND window, bool swallows) {
    // Frees the entries of destroyed windows first, so that they neither fill the table nor pass
    // for a new window that got the same handle.
    for (Subclassed &gone : subclassed) {
        if (gone.window != nullptr && !IsWindow(gone.window)) {
            gone = Subclassed();
        }
    }
    Subclassed *entry = subclassedEntry(window);
    entry = entry != nullptr ? entry : subclassedEntry(nullptr);
    // With the table full, or the subclass already on the window, nothing changes: a second call
    // does not alter swallows either.
    if (entry == nullptr || entry->on) {
        return;
    }
    entry->window = window;
    entry->swallows = swallows;
    entry->on = true;
    // The call must match the window's kind: setting a procedure with the other one would change
    // whether Windows treats the window as Unicode. What it returns may be a handle and not an
    // address, which is why messages go down through CallWindowProc.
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
    entry->on = false;
}

void watchLaterSubclass(void (*seen)(HWND, UINT, WPARAM, LPARAM)) {
    laterSubclassWatch = seen;
}
