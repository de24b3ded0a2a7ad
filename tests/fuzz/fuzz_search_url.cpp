// Feeds arbitrary titles and command ids to the URL builder. The URL buffer
// is exactly the plug-in's size and on the heap, so AddressSanitizer sees
// any write past it.
#include "search_commands.h"

#include "query_text.h"
#include "url_form.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // 32779 to 32785: the three commands and their neighbours.
    unsigned short commandId = static_cast<unsigned short>(ID_OFFICIAL_SITE - 2 + data[0] % 7);
    std::string title(reinterpret_cast<const char *>(data + 1), size - 1);

    SearchUrl *url = static_cast<SearchUrl *>(std::malloc(sizeof(SearchUrl)));
    bool known = buildSearchUrl(commandId, queryTextOf(title.c_str()), *url);

    const SearchCommand *command = nullptr;
    for (const SearchCommand &c : searchCommands) {
        if (c.id == commandId) {
            command = &c;
        }
    }
    if (known != (command != nullptr)) {
        std::abort();
    }
    if (known) {
        std::string result(*url, strnlen(*url, URL_BUFFER_SIZE));
        std::string head = std::string(SEARCH_URL_PREFIX) + command->urlText;
        if (result.size() >= URL_BUFFER_SIZE || result.compare(0, head.size(), head) != 0 ||
            !isWellFormedQuery(result.substr(head.size()))) {
            std::abort();
        }
    }
    std::free(url);
    return 0;
}
