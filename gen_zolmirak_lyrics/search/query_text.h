// From a playlist title to the search terms at the end of the search URL.
#ifndef ZOLMIRAK_SEARCH_QUERY_TEXT_H
#define ZOLMIRAK_SEARCH_QUERY_TEXT_H

#include <cstddef>

// The song part of an "Artist - Song" title: what follows the first hyphen,
// or the whole title when it has none. A view into the title, not a copy.
const char *queryTextOf(const char *title);

// Appends text, read as Windows-1251, to the zero-terminated string in out
// (outSize bytes in all) as UTF-8 query-string escapes: unreserved bytes as
// they are, blanks as '+', every other byte as upper-case %XX escapes. Stops
// before the first character whose whole encoding would not fit, so out is
// always a well-formed, zero-terminated prefix of the full result. Returns
// false when it had to stop early.
bool encodeQueryText(const char *text, char *out, size_t outSize);

#endif
