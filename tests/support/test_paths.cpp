#include "test_paths.h"

#include "windows_text.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

std::wstring windowsPathFromEnvironment(const char *name) {
    wchar_t path[MAX_PATH] = L"";
    const std::wstring wideName(name, name + std::strlen(name));
    DWORD length = GetEnvironmentVariableW(wideName.c_str(), path, MAX_PATH);
    std::wstring result = length < MAX_PATH ? path : L"";
    if (!result.empty() && result[0] == L'/') {
        result = L"Z:" + result; // Wine shows the Unix root as drive Z:
    }
    for (wchar_t &c : result) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return result;
}

std::wstring programPath() {
    wchar_t program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return program;
}

std::wstring programFolder() {
    std::wstring path = programPath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

namespace {

int tempUnfitSwitch() {
    char value[8] = "";
    GetEnvironmentVariableA("ZOLMIRAK_TEST_TEMP_UNFIT", value, sizeof value);
    return std::atoi(value);
}

// Not ZOLMIRAK_TEST_RUN: the Linux test command marks its processes with
// that, a checkout's path, and Wine passes it on into the environment here.
const wchar_t RUN_VARIABLE[] = L"ZOLMIRAK_SETTINGS_RUN";

// The run's process id: the one that a run which started this process
// names in the environment, or else this process's, named there for the
// processes it starts. Only a number is taken: the value names a folder.
std::wstring testRun() {
    wchar_t run[16] = L"";
    const DWORD length = GetEnvironmentVariableW(RUN_VARIABLE, run, 16);
    if (length > 0 && length < 16 && std::wcsspn(run, L"0123456789") == length) {
        return run;
    }
    const std::wstring own = std::to_wstring(GetCurrentProcessId());
    SetEnvironmentVariableW(RUN_VARIABLE, own.c_str());
    return own;
}

} // namespace

std::wstring ownSettingsFolder() {
    wchar_t data[MAX_PATH] = L"";
    DWORD length = GetEnvironmentVariableW(L"ProgramData", data, MAX_PATH);
    return length == 0 || length >= MAX_PATH
               ? L""
               : std::wstring(data) + L"\\Zolmirak Lyrics tests " + testRun() + L"\\";
}

std::string ansiTempFolder() {
    const int unfit = tempUnfitSwitch();
    wchar_t folder[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, folder);
    std::string ansi = unfit != 0 ? "" : inAnsiCodePage(folder);
    if (ansi.empty() && unfit == 0) {
        wchar_t shortName[MAX_PATH + 1] = L"";
        if (GetShortPathNameW(folder, shortName, MAX_PATH + 1) > 0) {
            ansi = inAnsiCodePage(shortName);
        }
    }
    const std::wstring own = ownSettingsFolder();
    if (ansi.empty() && unfit < 2 && !own.empty()) {
        CreateDirectoryW(own.c_str(), nullptr);
        if (GetFileAttributesW(own.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ansi = inAnsiCodePage(own);
        }
    }
    return ansi;
}

void removeOwnSettingsFolder() {
    const std::wstring own = ownSettingsFolder();
    if (!own.empty()) {
        RemoveDirectoryW(own.c_str());
    }
}
