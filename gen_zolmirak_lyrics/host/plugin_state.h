// The plug-in's one state object, which every part of it reads; it
// includes nothing of the plug-in's own.
#ifndef ZOLMIRAK_HOST_PLUGIN_STATE_H
#define ZOLMIRAK_HOST_PLUGIN_STATE_H

#include <windows.h>

#include <cstddef>

// As long as the search URL's buffer, which run_search.cpp checks.
constexpr size_t TITLE_COPY_SIZE = 2048;

// Where the plug-in stands between the host's init and quit. A quit that
// comes while init waits for the host's answer stops it there; an init that
// comes while quit takes things down finds it stopping and does nothing.
enum PluginStage { STAGE_STOPPED, STAGE_STARTING, STAGE_RUNNING, STAGE_STOPPING };

// Each field answers one question that some decision of the plug-in asks.
struct PluginState {
    int enabled;            // Is the plug-in switched on? Cleared at quit, once saved.
    HICON trayIcon;         // The icon's image, once loaded.
    char iniPath[MAX_PATH]; // Where the setting is kept: the host's path, or the fallback.
    PluginStage stage;      // Started, and running? Only a running plug-in acts.
    HWND mainWindow;        // The window init started on: the icon's, the dialog's owner.
    bool mainWindowEnded;   // Has its WM_NCDESTROY come, whatever window has its handle now?
    HWND hookedWindow;      // The window whose chain holds the hook; null while in none.
    WNDPROC prevWndProc;    // What the hook passes messages to, kept once it is out of a chain.
    bool unicodeWindow;     // Is the hooked window a Unicode one, to be called as such?
    int activeFrames;       // How many calls into the module are on the stack? Quit pins it then.
    bool handlingEvent;     // Is an icon event or command being handled further up the stack?
    bool menuOpen;          // Is the icon's menu in its modal loop, for quit to end?
    HWND configDialog;      // The open dialog, for quit to end and config to bring forward.
    bool iconRetrying;      // Does the hooked window's timer try a refused icon again?
    int iconRetriesLeft;    // And how many more times it may.
    bool ownReference;      // Does the module hold a reference to itself?
    unsigned quitCalls;     // How many quits came? An init learns of one inside it.
    UINT taskbarCreatedMessage;  // The shell's broadcast when its taskbar is new.
    size_t maxUrlLength;         // The longest search URL this system's shell takes.
    char title[TITLE_COPY_SIZE]; // The current title, as far as a search URL can use it.
};

extern PluginState pluginState;

// Whether the window the plug-in runs for has ended: its WM_NCDESTROY came,
// or no window has its handle any more.
inline bool mainWindowGone() {
    return pluginState.mainWindowEnded || !IsWindow(pluginState.mainWindow);
}

#endif
