// The query encoder as the DLL ships it (i686, the plug-in's own options),
// under Wine or on Windows, beside the plain byte-at-a-time copy of the same
// escapes and the naive way (the system's code page conversions, then
// sprintf per byte), on a 40-byte title and a 1,000-byte one. Prints the
// median time per call of nine repetitions of each, and the ratios.
#include "query_text.h"
#include "url_form.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t OUT_SIZE = 16384;
char out[OUT_SIZE];

// The escapes as the shipped encoder writes them, one byte at a time: the
// plain loop copies these, so that only the loop differs.
struct Escape {
    char text[16];
    unsigned length;
};
Escape plainEscapes[256];

void fillPlainEscapes() {
    for (unsigned byte = 1; byte < 256; ++byte) {
        const char one[2] = {static_cast<char>(byte), '\0'};
        Escape &escape = plainEscapes[byte];
        escape.text[0] = '\0';
        encodeQueryText(one, escape.text, sizeof escape.text);
        escape.length = static_cast<unsigned>(std::strlen(escape.text));
    }
}

void encodePlain(const char *text, char *to, size_t size) {
    char *end = to + size - 1;
    char *p = to;
    for (const unsigned char *t = reinterpret_cast<const unsigned char *>(text); *t != 0; ++t) {
        const Escape &escape = plainEscapes[*t];
        if (escape.length > static_cast<size_t>(end - p)) {
            break;
        }
        for (unsigned i = 0; i < escape.length; ++i) {
            p[i] = escape.text[i];
        }
        p += escape.length;
    }
    *p = '\0';
}

void encodeNaive(const char *text, char *to, size_t) {
    static wchar_t wide[OUT_SIZE];
    static char utf8[OUT_SIZE];
    int wideLength = MultiByteToWideChar(1251, 0, text, -1, wide, OUT_SIZE);
    int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, utf8, OUT_SIZE, nullptr, nullptr);
    size_t length = 0;
    for (int i = 0; i + 1 < utf8Length; ++i) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (isUnreservedChar(static_cast<char>(b))) {
            to[length++] = static_cast<char>(b);
        } else if (b == ' ') {
            to[length++] = '+';
        } else {
            length += std::sprintf(to + length, "%%%02X", b);
        }
    }
    to[length] = '\0';
}

void encodeShipped(const char *text, char *to, size_t size) {
    to[0] = '\0';
    encodeQueryText(text, to, size);
}

using Encoder = void (*)(const char *, char *, size_t);

// The seconds that calls calls of encode take.
double secondsOf(unsigned calls, Encoder encode, const std::string &title) {
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (unsigned i = 0; i < calls; ++i) {
        encode(title.c_str(), out, sizeof out);
    }
    QueryPerformanceCounter(&stop);
    return double(stop.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

// The median over nine repetitions of the time per call, in nanoseconds.
double medianNanoseconds(Encoder encode, const std::string &title) {
    // Enough calls for about 20 ms a repetition.
    unsigned calls = 1;
    while (secondsOf(calls, encode, title) <= 0.02) {
        calls *= 2;
    }
    double times[9];
    for (double &time : times) {
        time = secondsOf(calls, encode, title) * 1e9 / calls;
    }
    std::sort(times, times + 9);
    return times[4];
}

std::string cp1251Title(size_t size) {
    // "Золмирак - Белый снег над городом" in Windows-1251.
    const std::string words = "\xc7\xee\xeb\xec\xe8\xf0\xe0\xea - \xc1\xe5\xeb\xfb\xe9 "
                              "\xf1\xed\xe5\xe3 \xed\xe0\xe4 \xe3\xee\xf0\xee\xe4\xee\xec ";
    std::string title;
    while (title.size() < size) {
        title += words;
    }
    title.resize(size);
    return title;
}

} // namespace

int main() {
    fillPlainEscapes();
    std::printf("Median time per call, nanoseconds (nine repetitions)\n");
    std::printf("  %-9s %12s %12s %12s %14s %14s\n", "title", "shipped", "plain loop", "naive",
                "plain/shipped", "naive/shipped");
    for (size_t size : {40u, 1000u}) {
        const std::string title = cp1251Title(size);
        // The three must agree, or the figures compare different work.
        static char a[OUT_SIZE], b[OUT_SIZE], c[OUT_SIZE];
        encodeShipped(title.c_str(), a, sizeof a);
        encodePlain(title.c_str(), b, sizeof b);
        encodeNaive(title.c_str(), c, sizeof c);
        if (std::strcmp(a, b) != 0 || std::strcmp(a, c) != 0) {
            std::printf("the encoders disagree on the %u-byte title\n", unsigned(size));
            return 1;
        }
        double shipped = medianNanoseconds(encodeShipped, title);
        double plain = medianNanoseconds(encodePlain, title);
        double naive = medianNanoseconds(encodeNaive, title);
        std::printf("  title%-4u %12.0f %12.0f %12.0f %14.2f %14.2f\n", unsigned(size), shipped,
                    plain, naive, plain / shipped, naive / shipped);
    }
    return 0;
}
