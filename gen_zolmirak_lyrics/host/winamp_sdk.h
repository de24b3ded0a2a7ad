// What the plug-in relies on from the host player: the record it hands out
// and the requests it sends to the player's main window.
#ifndef ZOLMIRAK_HOST_WINAMP_SDK_H
#define ZOLMIRAK_HOST_WINAMP_SDK_H

#include <windows.h>

#define GPPHDR_VER 0x10

// Requests are WM_USER messages to the main window, with the code in lParam.
#define WM_WA_IPC WM_USER
#define IPC_GETLISTPOS 125       // wParam 0: index of the current playlist entry
#define IPC_GETPLAYLISTTITLE 212 // wParam index: address of that entry's title
#define IPC_GETINIFILE 334       // wParam 0: address of the settings file's path

// The general-purpose plug-in record, laid out as the host reads it.
struct winampGeneralPurposePlugin {
    int version;
    const char *description;
    int (*init)();
    void (*config)();
    void (*quit)();
    HWND hwndParent;        // written by the host before init
    HINSTANCE hDllInstance; // written by the host before init
};

#endif
