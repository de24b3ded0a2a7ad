// What the shell must read in each of the plug-in's calls for its icon,
// written out here rather than taken from the plug-in, so that a wrong
// field in the plug-in is a wrong field here too.
#ifndef ZOLMIRAK_TESTS_ICON_CALLS_H
#define ZOLMIRAK_TESTS_ICON_CALLS_H

#include "test_host.h"

#include <string>

// The icon's id and the message that the shell sends the main window for it.
const UINT ICON_ID = 1024;
const UINT ICON_CALLBACK_MESSAGE = 3731;

// Every call names the icon by the player's main window and the id 1024, in
// the structure's first version (88 bytes); an add gives the shell the
// callback message 3731, an image and the tip, with the three flags that
// say so. What is wrong with the call, or an empty text.
std::string iconCallFault(const TrayCall &call, HWND window);

#endif
