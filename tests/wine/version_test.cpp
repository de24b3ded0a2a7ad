// The one version of the sources, read back as Windows reads it from the
// built DLL and installer: what the file's Properties show.
#include "file_version.h"
#include "test_host.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The installer, where the suite names it; the test kit carries none.
std::wstring setupExePath() {
    return windowsPathFromEnvironment("ZOLMIRAK_SETUP_EXE");
}

const DWORD VERSION_MS = ZOLMIRAK_VERSION_MAJOR << 16 | ZOLMIRAK_VERSION_MINOR;
const DWORD VERSION_LS = ZOLMIRAK_VERSION_PATCH << 16 | ZOLMIRAK_VERSION_TWEAK;

} // namespace

TEST(Version, the_dll_the_installer_and_the_test_program_carry_the_one_version) {
    const std::wstring files[] = {pluginDllPath(), setupExePath(), programPath()};
    for (const std::wstring &file : files) {
        if (file.empty()) {
            continue;
        }
        SCOPED_TRACE(testing::PrintToString(file));
        VersionInfo info = versionOf(file);
        ASSERT_TRUE(info.found) << "no version resource";
        EXPECT_EQ(info.fileMS, VERSION_MS);
        EXPECT_EQ(info.fileLS, VERSION_LS);
        EXPECT_EQ(info.productMS, VERSION_MS);
        EXPECT_EQ(info.productLS, VERSION_LS);
        // The installer keeps each language's texts in a resource of its
        // own; Windows reads the first one here.
        const unsigned language = info.languages[0];
        EXPECT_EQ(info.value(language, "FileVersion"), ZOLMIRAK_VERSION);
        EXPECT_EQ(info.value(language, "ProductVersion"), ZOLMIRAK_VERSION);
        EXPECT_EQ(info.value(language, "ProductName"), "Zolmirak Lyrics Plugin");
        EXPECT_EQ(info.value(language, "CompanyName"), "The Zolmirak Lyrics developers");
        // The copyright line of LICENSE, and the licence's name.
        EXPECT_EQ(info.value(language, "LegalCopyright"),
                  "Copyright (c) 2026 The Zolmirak Lyrics developers. MIT License.");
    }
}

TEST(Version, the_dll_says_what_it_is_in_its_properties) {
    VersionInfo info = versionOf(pluginDllPath());
    ASSERT_EQ(info.languages, std::vector<unsigned>{US_ENGLISH_UNICODE}) << "US English, Unicode";
    const unsigned english = info.languages[0];
    EXPECT_EQ(info.value(english, "FileDescription"), "Zolmirak Lyrics Plugin for Winamp");
    EXPECT_EQ(info.value(english, "OriginalFilename"), "gen_zolmirak_lyrics.dll");
    EXPECT_EQ(info.value(english, "InternalName"), "gen_zolmirak_lyrics");

    // The name the player lists stays as it was.
    HMODULE module = LoadLibraryW(pluginDllPath().c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(pluginRecordOf(module)->description, "Zolmirak Lyrics Plugin v0.1");
    FreeLibrary(module);
}

TEST(Version, the_installer_has_its_version_in_english_and_russian) {
    if (setupExePath().empty()) {
        GTEST_SKIP() << "no installer here";
    }
    VersionInfo info = versionOf(setupExePath());
    std::vector<unsigned> languages;
    for (unsigned language : info.languages) {
        languages.push_back(language >> 16);
    }
    EXPECT_EQ(languages, (std::vector<unsigned>{0x0409, 0x0419}));
}

// Without a manifest Windows takes the kit's program for a legacy one: its
// results, written under Program Files, would go to the VirtualStore.
TEST(Version, the_test_program_runs_as_the_invoker_on_the_windows_it_names) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no application manifest";
    const char *text = static_cast<const char *>(LockResource(LoadResource(nullptr, found)));
    const std::string manifest(text, SizeofResource(nullptr, found));
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos)
        << "Windows 10 and 11 not named";
    VersionInfo info = versionOf(programPath());
    ASSERT_TRUE(info.found);
    EXPECT_EQ(info.value(info.languages[0], "OriginalFilename"), "plugin_tests.exe");
}
