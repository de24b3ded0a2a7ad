/*
 * Converts wide text to narrow strings for the tests. Both conversions call the system twice,
 * first to measure and then to fill, with an explicit length, so no terminating null is counted
 * and empty text gives an empty string.
 */
#include "windows_text.h"

std::string utf8Of(const std::wstring &text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                                    nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], bytes, nullptr,
                        nullptr);
    return utf8;
}

std::string systemErrorText(DWORD error) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    // System messages usually end in a full stop and a line break; error 5 becomes "error 5:
    // Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return "error " + std::to_string(error) + (message.empty() ? "" : ": " + message);
}

std::string inAnsiCodePage(const std::wstring &text) {
    const bool utf8 = GetACP() == CP_UTF8; // which takes no flags and no default
    BOOL lost = FALSE;
    // Without this flag a similar-looking character could be substituted without setting lost, and
    // a path would name another file.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL *lostOrNull = utf8 ? nullptr : &lost;
    int length = WideCharToMultiByte(CP_ACP, flags, text.data(), int(text.size()), nullptr, 0,
                                     nullptr, lostOrNull);
    std::string ansi(length, '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), int(text.size()), &ansi[0], length, nullptr,
                        lostOrNull);
    // Under a UTF-8 code page lost stays FALSE, so the converted text is returned.
    return lost ? "" : ansi;
}
