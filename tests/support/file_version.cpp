/*
 * Loads a file's version resource once and answers from that copy. versionOf fills data with the
 * raw block, then takes the fixed numbers and the language list from it; value looks up single
 * strings in the same block later, so data must stay unchanged between the two.
 */
#include "file_version.h"

#include <cwchar>

std::string VersionInfo::value(unsigned language, const char *name) const {
    wchar_t path[128];
    // For 0x040904b0 and "FileVersion" this asks for \StringFileInfo\040904b0\FileVersion.
    std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%hs", language >> 16, language & 0xFFFF,
                  name);
    wchar_t *text = nullptr;
    UINT size = 0;
    void *block = const_cast<char *>(data.data());
    if (data.empty() || !VerQueryValueW(block, path, reinterpret_cast<void **>(&text), &size) ||
        size == 0) {
        return "(none)";
    }
    char utf8[512];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    // The length counts the terminating null, which is dropped; text too long for the buffer gives
    // 0 and so "(none)".
    return length > 0 ? std::string(utf8, length - 1) : "(none)";
}

VersionInfo versionOf(const std::wstring &path) {
    VersionInfo info;
    const wchar_t *wide = path.c_str();
    DWORD size = GetFileVersionInfoSizeW(wide, nullptr);
    if (size == 0) {
        return info;
    }
    info.data.resize(size);
    if (!GetFileVersionInfoW(wide, 0, size, info.data.data())) {
        info.data.clear();
        return info;
    }
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length)) {
        info.fileMS = fixed->dwFileVersionMS;
        info.fileLS = fixed->dwFileVersionLS;
        info.productMS = fixed->dwProductVersionMS;
        info.productLS = fixed->dwProductVersionLS;
    }
    WORD *pairs = nullptr;
    if (VerQueryValueW(info.data.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void **>(&pairs), &length)) {
        // length is in bytes: 8 bytes are four WORDs, so two pairs, and an incomplete last pair is
        // ignored.
        for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
            info.languages.push_back(unsigned(pairs[i]) << 16 | pairs[i + 1]);
        }
    }
    info.found = !info.languages.empty();
    return info;
}
