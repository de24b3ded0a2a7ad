// Windows' texts as the tests say them: UTF-8, the ANSI code page's, and a
// system error's.
#ifndef ZOLMIRAK_TESTS_WINDOWS_TEXT_H
#define ZOLMIRAK_TESTS_WINDOWS_TEXT_H

#include <windows.h>

#include <string>

// The text in UTF-8.
std::string utf8Of(const std::wstring &text);

// "error N: " and the system's own text for it, as a failure says it.
std::string systemErrorText(DWORD error);

// The text in the ANSI code page, or empty if a character of it has none
// there (no best-fit stand-ins).
std::string inAnsiCodePage(const std::wstring &text);

#endif
