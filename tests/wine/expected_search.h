// What the plug-in must open here, from the search core itself: the tests'
// and the explorer's measure of every URL.
#ifndef ZOLMIRAK_TESTS_EXPECTED_SEARCH_H
#define ZOLMIRAK_TESTS_EXPECTED_SEARCH_H

#include <cstddef>
#include <string>

// Whether the tests run under Wine, told apart from Windows as the plug-in
// does it, and the longest URL the plug-in may hand to the shell there.
bool runningUnderWine();
size_t shellUrlLimit();

// The URL that the plug-in should open for command id and title here;
// empty for an id that is none of the three commands.
std::string expectedUrl(unsigned short id, const char *title);

#endif
