/*
 * Gathers the facts that identify a kit run's machine and binaries, and strips the user's folder
 * paths from text that will be shared. The helpers return UTF-8 or plain ASCII, and a failed
 * lookup mostly becomes a phrase in parentheses instead of an error, so a report still gets its
 * row. The path replacement works on the finished text by exact, case-sensitive matching, which
 * makes the order of its replacements matter.
 */
#include "kit_facts.h"

#include "expected_search.h"
#include "file_version.h"
#include "test_host.h"
#include "test_paths.h"
#include "windows_text.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// The file's SHA-256 in hexadecimal, through the system's own provider.
std::string sha256Of(const std::wstring &path) {
    // Without FILE_SHARE_WRITE the open fails while another handle can write to the file, and none
    // can be opened for writing until the hash is done.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "(cannot be read: " + systemErrorText(GetLastError()) + ")";
    }
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    std::string hex;
    // CRYPT_VERIFYCONTEXT asks for no stored key container, which hashing doesn't need. If either
    // call fails, its handle stays 0 and the cleanup below skips it.
    if (CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
        CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash)) {
        BYTE buffer[65536];
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
            CryptHashData(hash, buffer, read, 0);
        }
        BYTE digest[32];
        DWORD size = sizeof digest;
        if (CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0)) {
            for (DWORD i = 0; i < size; ++i) {
                // Two digits and the terminating null: byte 10 becomes "0a", its leading zero kept
                // so that the digest always has 64 digits.
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02x", digest[i]);
                hex += pair;
            }
        }
    }
    if (hash != 0) {
        CryptDestroyHash(hash);
    }
    if (provider != 0) {
        CryptReleaseContext(provider, 0);
    }
    CloseHandle(file);
    // Even an empty file has a digest, so an empty string here means that a provider or hash call
    // failed.
    return hex.empty() ? "(no SHA-256 provider)" : hex;
}

std::string fileVersionOf(const std::wstring &path) {
    const std::string version = versionOf(path).value(US_ENGLISH_UNICODE, "FileVersion");
    return version == "(none)" ? "(no version)" : version;
}

std::string fileFact(const std::wstring &path) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return "(not found)";
    }
    return fileVersionOf(path) + ", SHA-256 " + sha256Of(path);
}

// As RtlGetVersion gives it: GetVersionEx answers what the program's
// manifest names, not what runs.
std::string windowsVersion() {
    typedef LONG(WINAPI * GetVersion)(OSVERSIONINFOW *);
    GetVersion getVersion = reinterpret_cast<GetVersion>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info = {};
    // RtlGetVersion needs the structure's size filled in beforehand; it returns 0 for success.
    info.dwOSVersionInfoSize = sizeof info;
    if (getVersion == nullptr || getVersion(&info) != 0) {
        return "(unknown)";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%lu.%lu build %lu", info.dwMajorVersion, info.dwMinorVersion,
                  info.dwBuildNumber);
    std::string version = text;
    if (info.szCSDVersion[0] != L'\0') {
        version += ", " + utf8Of(info.szCSDVersion);
    }
    return version;
}

std::string bitness() {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return wow64 ? "64-bit (the tests run through WoW64)" : "32-bit";
}

std::string language() {
    const LANGID id = GetUserDefaultUILanguage();
    wchar_t name[128] = L"";
    GetLocaleInfoW(MAKELCID(id, SORT_DEFAULT), LOCALE_SENGLANGUAGE, name, 128);
    char hex[16];
    // US English, for example, gives "0x0409 (English)"; without a name only the number is left.
    std::snprintf(hex, sizeof hex, "0x%04X", unsigned(id));
    return std::string(hex) + (name[0] != L'\0' ? " (" + utf8Of(name) + ")" : "");
}

void replaceAll(std::string &text, const std::string &from, const std::string &to) {
    // An empty search text would match at every position, and a bare "C:" from a drive's root
    // would rewrite every path on that drive.
    if (from.size() < 4) {
        return;
    }
    // Continues after the inserted text, so a replacement is never searched again.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

std::wstring environment(const wchar_t *name) {
    wchar_t value[MAX_PATH] = L"";
    DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    // A value that doesn't fit makes the call return the size it needs, at least MAX_PATH, so it
    // counts as unset instead of being cut short.
    return length > 0 && length < MAX_PATH ? value : L"";
}

// A folder's path without its last backslash, as it appears in text.
std::string trimmed(const std::wstring &folder) {
    std::string path = utf8Of(folder);
    while (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    return path;
}

} // namespace

std::vector<std::pair<std::string, std::string>> kitFacts() {
    std::vector<std::pair<std::string, std::string>> facts = {
        {"Kit", "plugin_tests.exe " + fileFact(programPath())},
        {"Plug-in", "gen_zolmirak_lyrics.dll " + fileFact(pluginDllPath())},
        {"Windows", windowsVersion() + ", " + bitness()},
        {"Code pages", "ANSI " + std::to_string(GetACP()) + ", OEM " + std::to_string(GetOEMCP())},
        {"Language", language()},
    };
    if (const char *wine = wineVersion()) {
        facts.push_back({"Wine", wine});
    }
    return facts;
}

// The kit's folder first: it may lie in the user's profile or temporary
// folder, and is the more telling name there.
std::string withoutUserPaths(std::string text) {
    wchar_t temp[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, temp);
    wchar_t shortTemp[MAX_PATH + 1] = L"";
    // The same folder can appear in text in its 8.3 form, such as C:\Users\LONGNA~1, which the
    // long path wouldn't match.
    GetShortPathNameW(temp, shortTemp, MAX_PATH + 1);
    replaceAll(text, trimmed(programFolder()), "(the kit's folder)");
    replaceAll(text, trimmed(temp), "%TEMP%");
    replaceAll(text, trimmed(shortTemp), "%TEMP%");
    // Comes last because the temporary folder usually lies in the profile: replaced earlier, it
    // would leave %USERPROFILE%\AppData\Local\Temp, where the search for the temporary path finds
    // nothing.
    replaceAll(text, trimmed(environment(L"USERPROFILE")), "%USERPROFILE%");
    return text;
}
