/*
 * Tests the two steps from a title to a query: queryTextOf finds the part after the first hyphen,
 * and encodeQueryText turns its cp1251 bytes into percent-escaped UTF-8. Tables pin known cases,
 * and random titles are decoded again and held against iconv. The last test tries buffers of
 * growing size and measures each cut against the full encoding, which encoded() gives.
 */
#include "query_text.h"

#include "cp1251_iconv.h"
#include "url_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Nine characters for a byte is the most an encoding takes: three UTF-8 bytes, each as %XX. With
// one more for the null any text fits, so the call must return true. The buffer starts zeroed
// because encodeQueryText appends to the string it finds there.
std::string encoded(const std::string &text) {
    std::vector<char> out(text.size() * 9 + 1, '\0');
    EXPECT_TRUE(encodeQueryText(text.c_str(), out.data(), out.size()));
    return out.data();
}

// Lengths of the encodings of text's first 0, 1, ..., n bytes: the only
// places where a cut encoding may end.
std::vector<size_t> characterBoundaries(const std::string &text) {
    // The lengths never fall, as the binary searches in the cut test need, but they may repeat:
    // "a" and 0x98 give 0, 1, 1, since 0x98 encodes to nothing.
    std::vector<size_t> boundaries{0};
    for (size_t n = 1; n <= text.size(); ++n) {
        boundaries.push_back(encoded(text.substr(0, n)).size());
    }
    return boundaries;
}

} // namespace

TEST(QueryTextOf, keeps_what_follows_the_first_hyphen_as_a_view) {
    struct Case {
        const char *title;
        const char *query;
    } cases[] = {
        {"Artist - Song", " Song"},
        {"No hyphen at all", "No hyphen at all"},
        {"A - B - C", " B - C"},
        {"Artist -", ""},
        {"", ""},
        {"-Song", "Song"},
        {"\xC7\xEE\xEB-\xD1\xED", "\xD1\xED"},
    };
    for (const Case &c : cases) {
        const char *query = queryTextOf(c.title);
        EXPECT_STREQ(query, c.query) << c.title;
        // Addresses are compared, not text: for "A - B - C", 9 characters, and its query of 6, the
        // pointer must lie 3 past the title's start.
        EXPECT_EQ(query, c.title + (std::string(c.title).size() - std::string(c.query).size()))
            << "not a view into the title: " << c.title;
    }
}

TEST(EncodeQueryText, encodes_each_byte_class_as_expected) {
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"Song", "Song"},
        {" Song Name", "+Song+Name"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"AZaz09", "AZaz09"},
        {"\x01", "%01"},
        {"\x1F", "%1F"},
        {"\t\r\n", "%09%0D%0A"},
        {" ", "+"},
        {"+", "%2B"},
        {"%", "%25"},
        {"\x7F", "%7F"},
        {"!\"#$&'()*,/:;=?@", "%21%22%23%24%26%27%28%29%2A%2C%2F%3A%3B%3D%3F%40"},
        {"[\\]^`{|}", "%5B%5C%5D%5E%60%7B%7C%7D"},
        {"\x80", "%D0%82"},
        {"\xA0", "%C2%A0"},
        {"\xA8", "%D0%81"},
        {"\xC0", "%D0%90"},
        {"\xFF", "%D1%8F"},
        {"\x82", "%E2%80%9A"},
        {"\x88", "%E2%82%AC"},
        {"\x96", "%E2%80%93"},
        {"\x99", "%E2%84%A2"},
        {"\x9B", "%E2%80%BA"},
        {"\xB9", "%E2%84%96"},
        {"\x98", ""},
        {"a\x98"
         "b",
         "ab"},
        {"\xD1\xED\xE5\xE3 - 2", "%D0%A1%D0%BD%D0%B5%D0%B3+-+2"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(encoded(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(EncodeQueryText, leaves_only_the_unreserved_ascii_bytes_unescaped) {
    const std::string unreserved =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    // Starts at 1, since a zero byte would end the C string that encodeQueryText reads.
    for (int byte = 1; byte < 0x80; ++byte) {
        std::string text(1, char(byte));
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", byte);
        std::string expected = byte == ' '                                        ? "+"
                               : unreserved.find(char(byte)) != std::string::npos ? text
                                                                                  : escape;
        EXPECT_EQ(encoded(text), expected) << "byte " << byte;
    }
}

TEST(EncodeQueryText, appends_to_what_the_buffer_already_holds) {
    char out[32] = "q=";
    EXPECT_TRUE(encodeQueryText(" \xC0", out, sizeof out));
    EXPECT_STREQ(out, "q=+%D0%90");
}

TEST(EncodeQueryText, decodes_back_to_iconvs_utf8_for_random_titles) {
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> length(0, 80);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 5000; ++round) {
        std::string title;
        for (int n = length(random); n > 0; --n) {
            int b = byte(random);
            // iconv rejects 0x98, and with it the whole query, so a hyphen stands in; that also
            // makes more titles that queryTextOf must split.
            title += char(b == 0x98 ? '-' : b);
        }
        std::string query = queryTextOf(title.c_str());
        std::string text = encoded(query);
        ASSERT_TRUE(isWellFormedQuery(text)) << text;
        std::optional<std::string> utf8 = iconvUtf8FromCp1251(query);
        ASSERT_TRUE(utf8);
        ASSERT_EQ(percentDecode(text), *utf8) << "title: " << title;
    }
}

TEST(EncodeQueryText, grows_upper_half_text_six_to_nine_times) {
    std::mt19937 random(866);
    std::uniform_int_distribution<int> byte(0x80, 0xFF);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int n = 1 + round % 50; n > 0; --n) {
            // 0x98 encodes to nothing and would break the lower bound of six; 0x99 in its place
            // takes the full nine, %E2%84%A2.
            int b = byte(random);
            text += char(b == 0x98 ? 0x99 : b);
        }
        size_t size = encoded(text).size();
        EXPECT_GE(size, 6 * text.size());
        EXPECT_LE(size, 9 * text.size());
    }
}

TEST(EncodeQueryText, cuts_a_text_too_long_for_the_buffer_between_characters) {
    // One byte of each width: ASCII, blank, escaped ASCII, two and three UTF-8 bytes.
    const std::string text = "a \x21\xC0\x96z\xFF\x99\x98 b";
    const std::string full = encoded(text);
    const std::vector<size_t> boundaries = characterBoundaries(text);
    // Runs from room for the null alone to one byte more than the 38 characters and the null need.
    for (size_t outSize = 1; outSize <= full.size() + 2; ++outSize) {
        std::vector<char> out(outSize + 16, '#');
        out[0] = '\0';
        bool complete = encodeQueryText(text.c_str(), out.data(), outSize);
        for (size_t i = outSize; i < out.size(); ++i) {
            ASSERT_EQ(out[i], '#') << "wrote past a buffer of " << outSize;
        }
        std::string cut = out.data();
        ASSERT_LT(cut.size(), outSize);
        EXPECT_EQ(full.compare(0, cut.size(), cut), 0) << "not a prefix: " << cut;
        ASSERT_TRUE(std::binary_search(boundaries.begin(), boundaries.end(), cut.size()))
            << "cut inside a character: " << cut;
        EXPECT_EQ(complete, cut.size() == full.size());
        if (!complete) {
            // upper_bound steps over repeated boundaries to the end of the first character left
            // out. With outSize 11 there is room for 10 characters: the boundaries go 0, 1, 2, 5,
            // 11, so the cut falls at 5 and the next, 11, must not fit.
            auto next = std::upper_bound(boundaries.begin(), boundaries.end(), cut.size());
            ASSERT_NE(next, boundaries.end());
            EXPECT_GT(*next, outSize - 1) << "stopped before a character that fit";
        }
    }
}
