// A file's version resource as Windows reads it: what its Properties show.
// The version tests and the kit's facts read it alike.
#ifndef ZOLMIRAK_TESTS_FILE_VERSION_H
#define ZOLMIRAK_TESTS_FILE_VERSION_H

#include <windows.h>

#include <string>
#include <vector>

struct VersionInfo {
    bool found = false;
    DWORD fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
    std::vector<unsigned> languages; // LANGID << 16 | code page
    std::vector<char> data;

    // The text of the string name in that language, in UTF-8, read with
    // the W calls, which hand it over as it is stored; "(none)" without it.
    std::string value(unsigned language, const char *name) const;
};

VersionInfo versionOf(const std::wstring &path);

// The language and code page of the plug-in's, the installer's and the
// kit's own string tables: US English, Unicode.
constexpr unsigned US_ENGLISH_UNICODE = 0x040904b0;

#endif
