#include "search_commands.h"

#include "query_text.h"

const SearchCommand searchCommands[SEARCH_COMMAND_COUNT] = {
    {ID_OFFICIAL_SITE, "Official site", "&btnI=I'm+Feeling+Lucky&q=site:" LYRICS_SITE_DOMAIN "+"},
    {ID_OFFICIAL_SITE_ON_GOOGLE, "Official site on Google", "&q=site:" LYRICS_SITE_DOMAIN "+"},
    {ID_ALL_GOOGLE, "All Google", "&q="},
};

namespace {

const SearchCommand *findSearchCommand(unsigned short commandId) {
    for (const SearchCommand &command : searchCommands) {
        if (command.id == commandId) {
            return &command;
        }
    }
    return nullptr;
}

// Copies text to the start of out. The fixed parts of the URL are far
// shorter than either limit; the bound only keeps that true if they grow.
char *copyText(char *out, const char *end, const char *text) {
    while (*text != '\0' && out < end) {
        *out++ = *text++;
    }
    *out = '\0';
    return out;
}

} // namespace

bool buildSearchUrl(unsigned short commandId, const char *queryText, SearchUrl &out,
                    size_t maxLength) {
    const SearchCommand *command = findSearchCommand(commandId);
    if (command == nullptr) {
        out[0] = '\0';
        return false;
    }
    const char *end = out + (maxLength < MAX_URL_LENGTH ? maxLength : MAX_URL_LENGTH);
    char *p = copyText(out, end, SEARCH_URL_PREFIX);
    p = copyText(p, end, command->urlText);
    encodeQueryText(queryText, p, static_cast<size_t>(end + 1 - p));
    return true;
}
