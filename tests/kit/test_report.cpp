#include "test_report.h"

#include <windows.h>

#include <cstdio>

const wchar_t REPORT_VARIABLE[] = L"ZOLMIRAK_TEST_REPORT";
const char REPORT_FAILURE[] = "failure: ";
const char REPORT_SKIPPED[] = "skipped: ";
const char REPORT_WAITING[] = "waiting: ";
const char REPORT_RESULT[] = "result: ";

// Appends one entry; the lines of a text after its first are indented, so
// that each entry starts a line with its prefix. Opened and closed each time:
// the rows of a test, in processes of their own, write into the same file.
void appendToReport(const char *prefix, const std::string &text) {
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(REPORT_VARIABLE, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    FILE *file = _wfopen(path, L"ab");
    if (file == nullptr) {
        return;
    }
    std::string entry = prefix;
    for (char c : text) {
        entry += c;
        if (c == '\n') {
            entry += "    ";
        }
    }
    std::fprintf(file, "%s\n", entry.c_str());
    std::fclose(file);
}

void noteWaitingFor(const std::string &what) {
    appendToReport(REPORT_WAITING, what);
}
