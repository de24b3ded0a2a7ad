// What the plug-in must open here, from the search core itself: the tests'
// and the explorer's measure of every URL.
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

// The URL that the plug-in should open for command id and title here;
// empty for an id that is none of the three commands.
std::string expectedUrl(unsigned short id, const char *title);

#endif
