// The query encoder beside a table-free baseline and the plain copy of its
// output, on a typical title and a long one; prints the ratios at the end.
#include "query_text.h"
#include "url_form.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Converts through a buffer sized by the UTF-8 input: a Cyrillic letter shrinks from two bytes to
// one, so the result fits. iconv moves outPtr past the last byte written, and that pointer ends
// the returned string.
std::string cp1251Of(const std::string &utf8) {
    iconv_t converter = iconv_open("CP1251", "UTF-8");
    std::vector<char> in(utf8.begin(), utf8.end());
    std::vector<char> out(utf8.size() + 1);
    char *inPtr = in.data();
    char *outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    return std::string(out.data(), outPtr);
}

// A 40-byte title, and the same words repeated to 1,000 bytes.
std::string typicalTitle() {
    std::string title = cp1251Of(u8"Золмирак - Белый снег над городом");
    // The words take 33 bytes in Windows-1251, so seven spaces pad them to 40.
    title.resize(40, ' ');
    return title;
}

std::string longTitle() {
    std::string title;
    while (title.size() < 1000) {
        title += cp1251Of(u8" Белый снег над тихим городом");
    }
    // Each round adds 29 bytes, so the loop stops after 35 rounds at 1,015 and the cut leaves
    // 1,000. One byte is one character here, so the cut cannot split a letter.
    title.resize(1000);
    return title;
}

// Room for the worst case: a Windows-1251 byte becomes at most three UTF-8 bytes and each of those
// three characters, so 1,000 bytes need at most 9,000 and a terminator.
constexpr size_t OUT_SIZE = 16384;

void encodeWithTable(benchmark::State &state, const std::string &text) {
    static char out[OUT_SIZE];
    for (auto _ : state) {
        // Every iteration starts from an empty string, so none sees the text the last one left.
        out[0] = '\0';
        encodeQueryText(text.c_str(), out, sizeof out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    // Counts the title's bytes, not the longer escaped output.
    state.SetBytesProcessed(state.iterations() * text.size());
}

void encodeWithIconvAndSnprintf(benchmark::State &state, const std::string &text) {
    static char utf8[OUT_SIZE];
    static char out[OUT_SIZE];
    // Opened once outside the timed loop, so the baseline is charged for conversion only, not for
    // setting up the converter.
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    for (auto _ : state) {
        // iconv takes a non-const pointer but does not write to the input. It advances both
        // pointers and lowers both counts, so all four are set afresh in each iteration.
        char *in = const_cast<char *>(text.c_str());
        size_t inLeft = text.size();
        char *utf8End = utf8;
        size_t utf8Left = sizeof utf8;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        iconv(converter, &in, &inLeft, &utf8End, &utf8Left);
        size_t length = 0;
        for (const char *p = utf8; p < utf8End; ++p) {
            // Unsigned, since a negative char would widen to an int that %02X prints with eight
            // digits. The letter Б, bytes D0 91 in UTF-8, becomes %D0%91.
            unsigned char b = static_cast<unsigned char>(*p);
            if (isUnreservedChar(static_cast<char>(b))) {
                out[length++] = static_cast<char>(b);
            } else if (b == ' ') {
                out[length++] = '+';
            } else {
                // The 4 is one escape's three characters and its terminator; the return value of 3
                // leaves length on that terminator, which the next character overwrites.
                length += std::snprintf(out + length, 4, "%%%02X", b);
            }
        }
        out[length] = '\0';
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    iconv_close(converter);
}

void copyEncodedSize(benchmark::State &state, const std::string &text) {
    static char encoded[OUT_SIZE];
    static char out[OUT_SIZE];
    encoded[0] = '\0';
    // Encoded once before timing, so the loop measures only a memcpy of the same output length,
    // without the terminator.
    encodeQueryText(text.c_str(), encoded, sizeof encoded);
    size_t size = std::strlen(encoded);
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoded);
        std::memcpy(out, encoded, size);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

// Keeps each benchmark's median time per call so the ratios can be printed
// after the runs. A reporter of one's own colours always, whatever
// --benchmark_color says: it is told whether its output is a terminal.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            // Single repetitions carry no aggregate name and are passed over. run_name leaves out
            // the median suffix, so the keys equal the names that main registers.
            if (run.aggregate_name == "median") {
                nanoseconds[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    const std::string titles[2][2] = {{"title40", typicalTitle()}, {"title1000", longTitle()}};
    for (const auto &[name, title] : titles) {
        benchmark::RegisterBenchmark(("encodeQueryText/" + name).c_str(), encodeWithTable, title);
        benchmark::RegisterBenchmark(("iconvSnprintf/" + name).c_str(), encodeWithIconvAndSnprintf,
                                     title);
        benchmark::RegisterBenchmark(("memcpyLimit/" + name).c_str(), copyEncodedSize, title);
    }
    // Medians of several repetitions, so one noisy run does not move a ratio.
    std::vector<char *> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    // Placed right after the program name, ahead of the user's own flags, so a repetition count
    // given on the command line is parsed later and wins.
    args.insert(args.begin() + 1, {repetitions, aggregatesOnly});
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\nRatios of median times per call (natively; scripts/bench --shipped measures the\n"
        "encoder as the DLL is built)\n");
    for (const auto &[name, title] : titles) {
        // A name with no recorded median, such as one left out by a benchmark filter, reads as 0
        // here, and the check below keeps zero out of both divisors.
        double encoder = reporter.nanoseconds["encodeQueryText/" + name];
        double baseline = reporter.nanoseconds["iconvSnprintf/" + name];
        double copy = reporter.nanoseconds["memcpyLimit/" + name];
        if (encoder > 0 && copy > 0) {
            std::printf("  %-9s  baseline/encoder %7.1f   encoder/copy %5.2f\n", name.c_str(),
                        baseline / encoder, encoder / copy);
        }
    }
    return 0;
}
