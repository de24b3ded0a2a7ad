/*
 * Reads back the URLs that reached the browser from a log file, one per line. A mark is the number
 * of lines to skip, so a caller gets only what was logged after it. The waits poll the file and
 * pump messages between reads, so this thread's windows stay served.
 */
#include "url_log.h"

#include "test_host.h"

#include <windows.h>
#include <shellapi.h>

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
        // Only a newline completes an entry: a last line still being written is left out until a
        // later read.
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(file);
    return lines;
}

std::vector<std::string> waitForUrls(size_t mark, size_t count, unsigned timeoutMs) {
    std::vector<std::string> lines;
    for (unsigned waited = 0;; waited += 50) {
        lines = readUrlLog();
        // With mark 2 and count 1 this waits for a third line; a timeout of 0 reads once.
        if (lines.size() >= mark + count || waited >= timeoutMs) {
            break;
        }
        pumpMessages();
        Sleep(50);
    }
    if (lines.size() <= mark) {
        return {};
    }
    return std::vector<std::string>(lines.begin() + mark, lines.end());
}

std::vector<std::string> urlsOpenedSince(size_t mark) {
    static int markers = 0;
    // A new number each call keeps an earlier call's marker from ending this wait.
    std::string marker = "http://marker.invalid/" + std::to_string(++markers);
    ShellExecuteA(nullptr, nullptr, marker.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    std::vector<std::string> urls;
    for (unsigned waited = 0; waited < 30000; waited += 50) {
        urls = waitForUrls(mark, 1, 0);
        for (size_t i = 0; i < urls.size(); ++i) {
            if (urls[i] == marker) {
                // A URL launched before the marker may still be a moment behind it.
                Sleep(300);
                urls = waitForUrls(mark, 0, 0);
                std::vector<std::string> before;
                for (const std::string &url : urls) {
                    if (url != marker) {
                        before.push_back(url);
                    }
                }
                return before;
            }
        }
        pumpMessages();
        Sleep(50);
    }
    // On timeout the extra entry keeps a partial list from passing for a complete one.
    urls.push_back("(the marker URL never reached the browser)");
    return urls;
}
