// The fuzzer's oracle for the URL builder. It is built without the
// fuzzer's coverage hooks, which would otherwise spend most of each run on
// the oracle's own comparisons.
#ifndef ZOLMIRAK_TESTS_SEARCH_URL_ORACLE_H
#define ZOLMIRAK_TESTS_SEARCH_URL_ORACLE_H

#include <cstddef>
#include <string>

// Builds the URL of commandId for title (as the host gives it) within limit
// characters, and aborts unless it is right: the command's head, then a
// tail that decodes to the UTF-8 form of the song part, whole when it fits,
// and otherwise its longest prefix that ends between characters and fits.
// The URL buffer is exactly the plug-in's size and on the heap, so
// AddressSanitizer sees any write past it.
void checkSearchUrl(unsigned short commandId, const std::string &title, size_t limit);

#endif
