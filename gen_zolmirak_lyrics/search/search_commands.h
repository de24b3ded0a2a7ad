// The plug-in's three searches and the URL each of them opens.
#ifndef ZOLMIRAK_SEARCH_SEARCH_COMMANDS_H
#define ZOLMIRAK_SEARCH_SEARCH_COMMANDS_H

#include "search_config.h"

#include <cstddef>

#define SEARCH_URL_BASE "http://www.google.com"
#define SEARCH_URL_PREFIX SEARCH_URL_BASE "/search?ie=UTF-8&oe=UTF-8"

enum : unsigned short {
    ID_OFFICIAL_SITE = 32781,
    ID_OFFICIAL_SITE_ON_GOOGLE = 32782,
    ID_ALL_GOOGLE = 32783,
};

struct SearchCommand {
    unsigned short id;
    const char *menuLabel;
    const char *urlText; // appended to SEARCH_URL_PREFIX, before the query text
};

// In the order of the icon's pop-up menu.
constexpr size_t SEARCH_COMMAND_COUNT = 3;
extern const SearchCommand searchCommands[SEARCH_COMMAND_COUNT];

constexpr size_t URL_BUFFER_SIZE = 2048;
typedef char SearchUrl[URL_BUFFER_SIZE];

// The longest URL handed to the shell. On Windows it is the whole buffer.
// Wine's shell32 kills the calling process for http URLs of 984 characters
// or more (Wine 8; Wine 10 from 1,550), with the URL's own text on its
// stack; and it reads at most 255 characters of the registered browser's
// command and builds the browser's command line in 1,024, dropping a URL
// that does not fit there (a Windows browser installed per user, under a
// long folder, has a command of 150 to 190 characters). So under Wine the
// URL stops at 768, which fits beside any command it reads.
constexpr size_t MAX_URL_LENGTH = URL_BUFFER_SIZE - 1;
constexpr size_t MAX_URL_LENGTH_UNDER_WINE = 768;

// Writes the search URL of commandId for queryText (the song part of the
// title, not yet encoded) into out, in at most maxLength characters (never
// more than MAX_URL_LENGTH). Returns false, with out empty, for an id that
// is not one of the three commands: the caller opens nothing. A query text too long
// for maxLength is cut at the last whole character that fits.
bool buildSearchUrl(unsigned short commandId, const char *queryText, SearchUrl &out,
                    size_t maxLength);

#endif
