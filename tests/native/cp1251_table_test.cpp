/*
 * Checks cp1251ToUnicode against iconv one byte at a time, then pins the gap at 0x98 and the list
 * of bytes whose code points need three bytes of UTF-8.
 */
#include "cp1251.h"
#include "cp1251_iconv.h"

#include <gtest/gtest.h>

TEST(Cp1251Table, every_assigned_byte_maps_as_glibc_iconv_maps_it) {
    EXPECT_EQ(cp1251ToUnicode[0], 0u);
    for (unsigned byte = 1; byte < 256; ++byte) {
        if (byte == 0x98) {
            continue;
        }
        std::optional<std::string> utf8 = iconvUtf8FromCp1251(std::string(1, char(byte)));
        ASSERT_TRUE(utf8) << "iconv rejects byte " << byte;
        EXPECT_EQ(cp1251ToUnicode[byte], decodeSingleUtf8(*utf8)) << "byte 0x" << std::hex << byte;
    }
}

TEST(Cp1251Table, the_unassigned_byte_0x98_is_marked_zero) {
    EXPECT_FALSE(iconvUtf8FromCp1251("\x98")) << "iconv now assigns 0x98; revisit the table";
    EXPECT_EQ(cp1251ToUnicode[0x98], 0u);
}

TEST(Cp1251Table, exactly_the_expected_bytes_need_three_utf8_bytes) {
    std::string above07FF;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (cp1251ToUnicode[byte] > 0x7FF) {
            above07FF += char(byte);
        }
    }
    // UTF-8 needs a third byte from U+0800 up, hence the 0x7FF. The string was filled in byte
    // order, so the expected bytes must ascend too.
    EXPECT_EQ(above07FF,
              "\x82\x84\x85\x86\x87\x88\x89\x8B\x91\x92\x93\x94\x95\x96\x97\x99\x9B\xB9");
    EXPECT_EQ(cp1251ToUnicode[0x99], 0x2122u);
}
