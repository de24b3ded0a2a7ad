/*
 * Reads the log whole at each poll, pumping messages in between, until enough lines have come or
 * time is up.
 */
#include "url_log.h"

#include "message_pump.h"
#include "test_paths.h"

#include <windows.h>

#include <cstdio>

std::vector<std::string> readUrlLog() {
    std::vector<std::string> lines;
    std::wstring path = windowsPathFromEnvironment("ZOLMIRAK_URL_LOG");
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return lines;
    }
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // A last line still without its newline is left out.
    std::fclose(file);
    return lines;
}

std::vector<std::string> waitForUrls(size_t mark, size_t count, unsigned timeoutMs) {
    std::vector<std::string> lines;
    for (unsigned waited = 0;; waited += 50) {
        lines = readUrlLog();
        // With mark 2 and count 1, the third line ends the wait.
        if (lines.size() >= mark + count || waited >= timeoutMs) {
            break;
        }
        pumpMessages();
        Sleep(50);
    }
    // Past this check, begin() + mark lies within the lines.
    if (lines.size() <= mark) {
        return {};
    }
    return std::vector<std::string>(lines.begin() + mark, lines.end());
}
