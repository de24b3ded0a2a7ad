// A search command carried out against the host and the shell.
#ifndef ZOLMIRAK_SEARCH_RUN_SEARCH_H
#define ZOLMIRAK_SEARCH_RUN_SEARCH_H

#include <windows.h>

// Opens the search URL of commandId for the current playlist entry in the
// default browser, if the plug-in is enabled and the id is one of the three
// commands. The host gets its two requests either way.
void runSearch(HWND hwnd, unsigned short commandId);

// Sets the longest URL that runSearch hands to this system's shell: a
// shorter one under Wine (MAX_URL_LENGTH_UNDER_WINE says why).
void detectMaxUrlLength();

#endif
