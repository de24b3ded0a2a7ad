// Feeds arbitrary titles and command ids to the URL builder, at the limit of
// Windows and at the shorter one of Wine, and has the oracle check each URL.
#include "search_url_oracle.h"

#include "search_commands.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // 32779 to 32785: the three commands and their neighbours.
    unsigned short commandId = static_cast<unsigned short>(ID_OFFICIAL_SITE - 2 + data[0] % 7);
    // The title as the host gives it: up to the first zero byte.
    std::string title(reinterpret_cast<const char *>(data + 1), size - 1);
    title.resize(std::strlen(title.c_str()));
    checkSearchUrl(commandId, title, MAX_URL_LENGTH);
    checkSearchUrl(commandId, title, MAX_URL_LENGTH_UNDER_WINE);
    return 0;
}
