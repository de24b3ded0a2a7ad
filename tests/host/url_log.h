// The URLs that reached the browser: Wine's winebrowser runs the first
// xdg-open on PATH, and the tests' stub of it appends each URL to a file.
#ifndef ZOLMIRAK_TESTS_URL_LOG_H
#define ZOLMIRAK_TESTS_URL_LOG_H

#include <string>
#include <vector>

std::vector<std::string> readUrlLog();

// Waits for the browser to get count more URLs than the log held at mark,
// and returns the URLs that came after mark (fewer if time ran out).
std::vector<std::string> waitForUrls(size_t mark, size_t count, unsigned timeoutMs = 30000);

#endif
