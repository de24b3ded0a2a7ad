/*
 * Tests the URLs that buildSearchUrl writes for a command id and a query: exact text for one
 * Cyrillic title, refusal of unknown ids, and where long titles are cut. A URL is taken as a head,
 * SEARCH_URL_PREFIX and the command's urlText, followed by a tail that must be a prefix of the
 * query's whole encoding. The limit tests write into a larger block filled with #, so that a write
 * past the buffer shows.
 */
#include "search_commands.h"

#include "cyrillic_title.h"
#include "query_text.h"
#include "url_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string urlOf(unsigned short commandId, const char *title) {
    SearchUrl url;
    EXPECT_TRUE(buildSearchUrl(commandId, queryTextOf(title), url, MAX_URL_LENGTH));
    return url;
}

// Whether the encoded character at i begins a character: anything but the
// escape of a UTF-8 continuation byte, or an escape's own hex digits.
bool startsCharacter(const std::string &encoded, size_t i) {
    // A % in an encoding begins an escape, as a literal one is written %25, so going back two
    // places at most tells whether i is one of its digits. In %D0%90, i = 2 leads back to 0 and is
    // inside; i = 3 stays where it is.
    size_t escapeStart = i;
    while (escapeStart > 0 && i - escapeStart < 2 && encoded[escapeStart] != '%') {
        --escapeStart;
    }
    if (encoded[escapeStart] == '%' && escapeStart != i) {
        return false; // inside an escape
    }
    if (encoded[i] != '%') {
        return true;
    }
    // A UTF-8 continuation byte has 10 as its top bits: 0x90 & 0xC0 is 0x80, so %90 goes on with a
    // character, while 0xD0 gives 0xC0 and 0x21 gives 0, so those begin one.
    return (std::stoi(encoded.substr(i + 1, 2), nullptr, 16) & 0xC0) != 0x80;
}

std::string headOf(const SearchCommand &command) {
    return std::string(SEARCH_URL_PREFIX) + command.urlText;
}

} // namespace

TEST(SearchCommands, are_the_three_menu_rows_in_order) {
    EXPECT_EQ(searchCommands[0].id, ID_OFFICIAL_SITE);
    EXPECT_STREQ(searchCommands[0].menuLabel, "Official site");
    EXPECT_EQ(searchCommands[1].id, ID_OFFICIAL_SITE_ON_GOOGLE);
    EXPECT_STREQ(searchCommands[1].menuLabel, "Official site on Google");
    EXPECT_EQ(searchCommands[2].id, ID_ALL_GOOGLE);
    EXPECT_STREQ(searchCommands[2].menuLabel, "All Google");
    EXPECT_EQ(ID_OFFICIAL_SITE, 32781);
    EXPECT_EQ(ID_ALL_GOOGLE, 32783);
}

TEST(BuildSearchUrl, writes_the_three_urls_for_a_cyrillic_title) {
    if (std::strcmp(LYRICS_SITE_DOMAIN, "zolmirak.ru") != 0) {
        GTEST_SKIP() << "the expected URLs are written for the default lyrics site";
    }
    EXPECT_EQ(urlOf(ID_OFFICIAL_SITE, CYRILLIC_TITLE), CYRILLIC_TITLE_OFFICIAL_SITE_URL);
    EXPECT_EQ(urlOf(ID_OFFICIAL_SITE_ON_GOOGLE, CYRILLIC_TITLE),
              "http://www.google.com/search?ie=UTF-8&oe=UTF-8"
              "&q=site:zolmirak.ru++%D0%91%D0%B5%D0%BB%D1%8B%D0%B9+%D1%81%D0%BD%D0%B5%D0%B3");
    EXPECT_EQ(urlOf(ID_ALL_GOOGLE, CYRILLIC_TITLE),
              "http://www.google.com/search?ie=UTF-8&oe=UTF-8"
              "&q=+%D0%91%D0%B5%D0%BB%D1%8B%D0%B9+%D1%81%D0%BD%D0%B5%D0%B3");
}

TEST(BuildSearchUrl, refuses_ids_outside_the_table) {
    for (unsigned short id : {0, 1, 32780, 32784, 65535}) {
        SearchUrl url;
        // Old text in the buffer shows that a refusal empties it rather than leaving it as it was.
        std::strcpy(url, "stale");
        EXPECT_FALSE(buildSearchUrl(id, "Song", url, MAX_URL_LENGTH)) << id;
        EXPECT_STREQ(url, "") << id;
    }
}

// Titles whose URLs pass either limit, in each width of character, cut at
// the whole buffer (Windows) and at the shorter limit (Wine).
TEST(BuildSearchUrl, cuts_a_long_title_between_characters_and_stays_within_the_limit) {
    std::vector<std::string> titles = {
        "Artist - " + std::string(3000, 'a'),   "Artist - " + std::string(400, '\xC0'),
        "Artist - " + std::string(300, '\x96'), "Artist - " + std::string(500, ' '),
        "Artist - " + std::string(2000, '%'),
    };
    std::string mixed = "Artist -";
    while (mixed.size() < 1200) {
        mixed += " \xD1\xED\xE5\xE3\x96x\x98!";
    }
    titles.push_back(mixed);
    for (size_t limit : {MAX_URL_LENGTH, MAX_URL_LENGTH_UNDER_WINE}) {
        // A b stays one character, so n moves the URL's length by single steps. All Google's head
        // has 49 characters: n = limit - 60 ends 11 short of the limit, limit - 49 fills it
        // exactly, and one more must be cut.
        for (size_t n = limit - 60; n < limit + 10; ++n) {
            titles.push_back("A-" + std::string(n, 'b')); // every cut point near the end
        }
    }
    for (size_t limit : {MAX_URL_LENGTH, MAX_URL_LENGTH_UNDER_WINE}) {
        SCOPED_TRACE(limit);
        for (const std::string &title : titles) {
            for (const SearchCommand &command : searchCommands) {
                const char *query = queryTextOf(title.c_str());
                std::vector<char> guarded(URL_BUFFER_SIZE + 64, '#');
                SearchUrl &url = *reinterpret_cast<SearchUrl *>(guarded.data());
                ASSERT_TRUE(buildSearchUrl(command.id, query, url, limit));
                ASSERT_EQ(guarded[URL_BUFFER_SIZE], '#') << "wrote past the URL buffer";

                std::string head = headOf(command);
                std::string result = url;
                ASSERT_LE(result.size(), limit);
                ASSERT_EQ(result.compare(0, head.size(), head), 0);
                std::string tail = result.substr(head.size());
                EXPECT_TRUE(isWellFormedQuery(tail)) << tail;

                std::vector<char> whole(std::strlen(query) * 9 + 1, '\0');
                encodeQueryText(query, whole.data(), whole.size());
                std::string full = whole.data();
                EXPECT_EQ(full.compare(0, tail.size(), tail), 0)
                    << "not a prefix of the whole query";
                if (tail.size() < full.size()) {
                    EXPECT_TRUE(startsCharacter(full, tail.size())) << "cut inside a character";
                    // Looks for the end of the first character left out. If that is %D0%90, next
                    // stops 6 past the tail, skipping the % of the continuation byte at 3; with 5
                    // places left before the limit the cut is right, with 6 it came too early.
                    size_t next = tail.size() + 1;
                    while (next < full.size() && !startsCharacter(full, next)) {
                        ++next;
                    }
                    EXPECT_GT(head.size() + next, limit) << "cut too early";
                }
            }
        }
    }
}

TEST(BuildSearchUrl, never_passes_the_buffer_whatever_limit_it_is_given) {
    std::string title = "A - " + std::string(3000, '\xC0');
    // The second limit would let through all 18,001 characters of this query, so what stops the
    // writing has to be the buffer's own size.
    for (size_t limit : {MAX_URL_LENGTH + 1, size_t(100000)}) {
        std::vector<char> guarded(URL_BUFFER_SIZE + 64, '#');
        SearchUrl &url = *reinterpret_cast<SearchUrl *>(guarded.data());
        ASSERT_TRUE(buildSearchUrl(ID_ALL_GOOGLE, queryTextOf(title.c_str()), url, limit));
        EXPECT_EQ(guarded[URL_BUFFER_SIZE], '#') << limit;
        EXPECT_LE(std::strlen(url), MAX_URL_LENGTH) << limit;
    }
}

TEST(BuildSearchUrl, gives_the_same_query_to_every_command_and_site_only_to_two) {
    std::string query =
        urlOf(ID_ALL_GOOGLE, CYRILLIC_TITLE).substr(headOf(searchCommands[2]).size());
    for (const SearchCommand &command : searchCommands) {
        std::string url = urlOf(command.id, CYRILLIC_TITLE);
        EXPECT_EQ(url.substr(headOf(command).size()), query);
        // The first + closes the command's own text, the second is the blank after the title's
        // hyphen; All Google has just the second.
        bool restricted = url.find("site:" LYRICS_SITE_DOMAIN "++") != std::string::npos;
        EXPECT_EQ(restricted, command.id != ID_ALL_GOOGLE) << url;
    }
}
