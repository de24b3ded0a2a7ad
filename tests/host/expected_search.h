// What the plug-in must open here, by the tests' own reckoning, which shares
// no code with the plug-in's search: the URL's texts written out, and the
// song's escapes from Windows' own conversions. The tests', the explorer's
// and the kit's measure of every URL.
#ifndef ZOLMIRAK_TESTS_EXPECTED_SEARCH_H
#define ZOLMIRAK_TESTS_EXPECTED_SEARCH_H

#include <cstddef>
#include <string>

// Wine's version under Wine, found as the plug-in tells Wine from Windows
// (ntdll's wine_get_version); NULL on Windows. Whether the tests run under
// Wine, and the longest URL the plug-in may hand to the shell there.
const char *wineVersion();
bool runningUnderWine();
size_t shellUrlLimit();

// The three commands' ids, in the order of the icon's menu.
extern const unsigned short SEARCH_IDS[3];

// The URL that the plug-in should open for command id and title (in
// Windows-1251) here; empty for an id that is none of the three commands.
std::string expectedUrl(unsigned short id, const char *title);

#endif
