/*
 * Loads the plug-in's DLL as plain data and compares its dialog template and icon group, field by
 * field, with the expected design. TemplateReader is a cursor over the raw resource bytes: a read
 * moves it on, so a test must read the fields in their stored order, even those whose values it
 * drops. The pointers lead into the loaded module, so FreeLibrary comes after the last read.
 */
#include "plugin_fixture.h"

#include "resource.h"

#include <cstring>

namespace {

// Reads a dialog template the way the dialog manager does.
struct TemplateReader {
    const BYTE *p;

    WORD word() {
        WORD value;
        // Copying the bytes works at any address, where reading through a WORD pointer would need
        // an aligned one.
        std::memcpy(&value, p, sizeof value);
        p += sizeof value;
        return value;
    }
    DWORD dword() {
        DWORD value;
        std::memcpy(&value, p, sizeof value);
        p += sizeof value;
        return value;
    }
    std::string text() {
        std::string value;
        for (WORD c; (c = word()) != 0;) {
            // Characters outside ASCII all become '?', so only ASCII texts can be compared
            // exactly.
            value += c < 0x80 ? char(c) : '?';
        }
        return value;
    }
    // A string or, after 0xFFFF, an ordinal, written as "#n".
    std::string nameOrOrdinal() {
        WORD first;
        // Looks at the first word without moving on, since in a string that word is already a
        // character or the terminator. The words 0xFFFF, 0x0080 give "#128"; a single 0 gives "".
        std::memcpy(&first, p, sizeof first);
        if (first == 0xFFFF) {
            word();
            return "#" + std::to_string(word());
        }
        return text();
    }
    void alignToDword(const BYTE *start) {
        // Counts from the template's start, not from address 0: an offset of 50 moves on to 52.
        while ((p - start) % 4 != 0) {
            ++p;
        }
    }
};

struct DialogItem {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    std::string windowClass;
    std::string text;
};

HMODULE loadPluginModule() {
    // As a data file the DLL is mapped without running its DllMain or loading its imports, so no
    // host is needed.
    return LoadLibraryExW(pluginDllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

const BYTE *findResource(HMODULE module, LPCSTR type, int id) {
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    return found == nullptr ? nullptr
                            : static_cast<const BYTE *>(LockResource(LoadResource(module, found)));
}

} // namespace

TEST(PluginResources, the_dialog_is_laid_out_as_designed_in_us_english) {
    HMODULE module = loadPluginModule();
    ASSERT_NE(module, nullptr);
    const BYTE *start = findResource(module, RT_DIALOG, IDD_CONFIG);
    ASSERT_NE(start, nullptr) << "no dialog 101 in language 1033";
    TemplateReader in{start};
    // The whole value is compared, so an extra style bit fails too, as would an extended template,
    // which begins with 0xFFFF0001.
    EXPECT_EQ(in.dword(),
              DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
    in.dword(); // extended style
    WORD count = in.word();
    short frame[4];
    for (short &v : frame) {
        v = static_cast<short>(in.word());
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(frame[2], 238);
    EXPECT_EQ(frame[3], 86);
    EXPECT_EQ(in.nameOrOrdinal(), ""); // no menu
    EXPECT_EQ(in.nameOrOrdinal(), ""); // the standard dialog class
    EXPECT_EQ(in.text(), "");          // the caption is set when the dialog opens
    EXPECT_EQ(in.word(), 8);
    EXPECT_EQ(in.text(), "MS Sans Serif");

    std::vector<DialogItem> items;
    for (WORD i = 0; i < count; ++i) {
        // The strings of the header or the item before may end off a DWORD boundary, and each item
        // starts on one.
        in.alignToDword(start);
        DialogItem item;
        item.style = in.dword();
        in.dword();
        item.x = static_cast<short>(in.word());
        item.y = static_cast<short>(in.word());
        item.cx = static_cast<short>(in.word());
        item.cy = static_cast<short>(in.word());
        item.id = in.word();
        item.windowClass = in.nameOrOrdinal();
        item.text = in.nameOrOrdinal();
        // In C++17 the right side of += is evaluated first, so the skip starts after the length
        // word.
        in.p += in.word(); // creation data
        items.push_back(item);
    }
    // Stops the test here if an item is missing, as the checks below index all three.
    ASSERT_EQ(items.size(), 3u);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    EXPECT_EQ(items[0].style, child | BS_DEFPUSHBUTTON | WS_TABSTOP);
    EXPECT_EQ(items[0].id, IDOK);
    EXPECT_EQ(items[0].windowClass, "#128"); // button
    EXPECT_EQ((std::vector<short>{items[0].x, items[0].y, items[0].cx, items[0].cy}),
              (std::vector<short>{96, 65, 49, 14}));
    EXPECT_EQ(items[0].text, "OK");

    EXPECT_EQ(items[1].style, child | BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP);
    EXPECT_EQ(items[1].id, IDC_ENABLED);
    EXPECT_EQ(items[1].windowClass, "#128");
    EXPECT_EQ((std::vector<short>{items[1].x, items[1].y, items[1].cx, items[1].cy}),
              (std::vector<short>{7, 7, 224, 8}));
    EXPECT_EQ(items[1].text, "");

    EXPECT_EQ(items[2].style, child | SS_LEFT | WS_GROUP);
    // This is -1 as a WORD, the usual id of a static control that no code looks up.
    EXPECT_EQ(items[2].id, 0xFFFF);
    EXPECT_EQ(items[2].windowClass, "#130"); // static
    EXPECT_EQ((std::vector<short>{items[2].x, items[2].y, items[2].cx, items[2].cy}),
              (std::vector<short>{39, 44, 159, 12}));
    EXPECT_FALSE(items[2].text.empty()) << "the credit line is missing";
    FreeLibrary(module);
}

TEST(PluginResources, the_icon_group_holds_the_three_images) {
    HMODULE module = loadPluginModule();
    ASSERT_NE(module, nullptr);
    const BYTE *group = findResource(module, RT_GROUP_ICON, IDI_TRAY);
    ASSERT_NE(group, nullptr) << "no icon group 104";
    TemplateReader in{group};
    in.word();
    EXPECT_EQ(in.word(), 1); // icons, not cursors
    WORD count = in.word();
    ASSERT_EQ(count, 3);
    struct Image {
        int width, height, colours, bits;
        bool operator==(const Image &o) const {
            return width == o.width && height == o.height && colours == o.colours && bits == o.bits;
        }
    };
    std::vector<Image> images;
    for (WORD i = 0; i < count; ++i) {
        // An entry has 14 bytes: width, height, colour count, a reserved byte and the planes (6),
        // the bit depth (2), then size and id (6). The colour count is one byte, so the 8-bit
        // image's 256 colours stand as 0.
        Image image{in.p[0], in.p[1], in.p[2], 0};
        in.p += 6;
        image.bits = in.word();
        in.p += 6; // size and id
        images.push_back(image);
    }
    EXPECT_TRUE((images == std::vector<Image>{{32, 32, 16, 4}, {16, 16, 16, 4}, {32, 32, 0, 8}}));
    FreeLibrary(module);
}
