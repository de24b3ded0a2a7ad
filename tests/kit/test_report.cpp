#include "test_report.h"

#include <windows.h>

const wchar_t REPORT_VARIABLE[] = L"ZOLMIRAK_TEST_REPORT";
const char REPORT_FAILURE[] = "failure: ";
const char REPORT_SKIPPED[] = "skipped: ";
const char REPORT_WAITING[] = "waiting: ";

// Appends one entry; the lines of a text after its first are indented, so
// that each entry starts a line with its prefix. The rows of a test, in
// processes of their own, and the threads of one write into the same file:
// each entry is one write to a handle that may only append, which the
// system puts at the file's end whole, where a C stream's seek to the end
// and its write would let two writers overwrite each other's entry.
void appendToReport(const char *prefix, const std::string &text) {
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(REPORT_VARIABLE, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    std::string entry = prefix;
    for (char c : text) {
        entry += c;
        if (c == '\n') {
            entry += "    ";
        }
    }
    entry += '\n';
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, entry.data(), DWORD(entry.size()), &written, nullptr);
    CloseHandle(file);
}

void noteWaitingFor(const std::string &what) {
    appendToReport(REPORT_WAITING, what);
}
