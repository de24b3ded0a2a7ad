#include "kit_runner.h"

#include "child_result.h"
#include "kit_facts.h"
#include "own_process.h"
#include "plugin_fixture.h"
#include "test_host.h"
#include "test_paths.h"
#include "test_report.h"
#include "windows_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Well below the limits of whatever runs the kit: a test takes seconds, one
// that waits for a menu or dialog that never closes is stopped here and
// reported, with what it was waiting for.
const DWORD TEST_TIME_LIMIT_MS = 90000;

// With this variable set, the runner runs only the tests that go wrong on
// purpose, with a shorter limit: the kit's own test of the runner.
const wchar_t SELF_CHECK_VARIABLE[] = L"ZOLMIRAK_KIT_SELF_CHECK";
const char SELF_CHECK_NAME[] = "KitSelfCheck";
const DWORD SELF_CHECK_TIME_LIMIT_MS = 5000;

bool selfCheck() {
    return GetEnvironmentVariableW(SELF_CHECK_VARIABLE, nullptr, 0) > 0;
}

DWORD timeLimitMs() {
    return selfCheck() ? SELF_CHECK_TIME_LIMIT_MS : TEST_TIME_LIMIT_MS;
}

enum Outcome { PASSED, FAILED, SKIPPED };

struct TestRecord {
    std::string name;
    Outcome outcome;
    double seconds;
    std::string reason;  // a skip's reason, or why a failed run has no result
    std::string details; // the failures, as the test reported them
    std::string output;  // everything the test printed, kept for a failure
};

std::vector<std::string> allTestNames() {
    std::vector<std::string> names;
    testing::UnitTest *tests = testing::UnitTest::GetInstance();
    for (int i = 0; i < tests->total_test_suite_count(); ++i) {
        const testing::TestSuite *suite = tests->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j) {
            std::string name = std::string(suite->name()) + "." + suite->GetTestInfo(j)->name();
            if ((name.find(SELF_CHECK_NAME) != std::string::npos) == selfCheck()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

std::wstring tempFolder() {
    wchar_t path[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, path);
    return path;
}

std::string readFile(const std::wstring &path) {
    std::string text;
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return text;
    }
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, read);
    }
    std::fclose(file);
    return text;
}

// The entries of a report of one kind (its prefix), each with the
// continuation lines below it.
std::vector<std::string> reportEntries(const std::string &report, const char *prefix) {
    std::vector<std::string> entries;
    bool collecting = false;
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        end = end == std::string::npos ? report.size() : end;
        std::string line = report.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.compare(0, 4, "    ") == 0) {
            if (collecting) {
                entries.back() += "\n" + line.substr(4);
            }
            continue;
        }
        collecting = line.compare(0, std::strlen(prefix), prefix) == 0;
        if (collecting) {
            entries.push_back(line.substr(std::strlen(prefix)));
        }
    }
    return entries;
}

std::string join(const std::vector<std::string> &parts, const std::string &separator) {
    std::string joined;
    for (const std::string &part : parts) {
        joined += (joined.empty() ? "" : separator) + part;
    }
    return joined;
}

std::string hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

// Runs one test in a process of its own, its output into a file, and reads
// what it reported. Each test has files of its own: a process of the last
// one's rows may still hold its files for a moment after it ended.
TestRecord runOne(const std::string &name, size_t index) {
    TestRecord record = {name, FAILED, 0, "", "", ""};
    const std::wstring base = tempFolder() + L"zolmirak-tests-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(index);
    const std::wstring reportPath = base + L".report";
    const std::wstring outputPath = base + L".output";
    DeleteFileW(reportPath.c_str());
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        record.reason = "its output file could not be made in the temporary folder (error " +
                        std::to_string(GetLastError()) + ")";
        return record;
    }
    SetEnvironmentVariableW(REPORT_VARIABLE, reportPath.c_str());
    ULONGLONG started = GetTickCount64();
    ProgramRun run = runThisProgramWith(name, timeLimitMs(), output);
    record.seconds = (GetTickCount64() - started) / 1000.0;
    SetEnvironmentVariableW(REPORT_VARIABLE, nullptr);
    CloseHandle(output);
    const std::string report = readFile(reportPath);
    record.output = readFile(outputPath);
    DeleteFileW(reportPath.c_str());
    DeleteFileW(outputPath.c_str());
    // A test that was stopped or crashed leaves its settings file.
    const std::string settings = settingsFileFor(name.substr(name.find('.') + 1));
    if (!settings.empty()) {
        DeleteFileA(settings.c_str());
    }

    record.details = join(reportEntries(report, REPORT_FAILURE), "\n");
    if (!run.started) {
        record.reason =
            "the test program could not be started again (" + systemErrorText(run.exitCode) + ")";
    } else if (run.timedOut) {
        std::vector<std::string> waits = reportEntries(report, REPORT_WAITING);
        if (waits.size() > 3) {
            waits.erase(waits.begin(), waits.end() - 3);
        }
        record.reason = "did not end within " + std::to_string(timeLimitMs() / 1000) +
                        " s and was stopped; it was last waiting for: " +
                        (waits.empty() ? "(nothing noted)" : join(waits, "; then "));
    } else if (run.exitCode == CHILD_PASSED) {
        record.outcome = PASSED;
    } else if (run.exitCode == CHILD_SKIPPED) {
        record.outcome = SKIPPED;
        record.reason = join(reportEntries(report, REPORT_SKIPPED), "; ");
    } else if (run.exitCode != CHILD_FAILED || record.details.empty()) {
        record.reason = "ended with exit code " + hex(run.exitCode);
    }
    return record;
}

const char *label(Outcome outcome) {
    switch (outcome) {
    case PASSED:
        return "PASS";
    case SKIPPED:
        return "SKIP";
    default:
        return "FAIL";
    }
}

// A test's line and, for a failure, what went wrong, indented below it.
std::string describe(const TestRecord &record) {
    char time[32];
    std::snprintf(time, sizeof time, " (%.1f s)", record.seconds);
    std::string text = std::string(label(record.outcome)) + "  " + record.name + time;
    if (record.outcome == SKIPPED) {
        text += ": " + record.reason;
    }
    text += "\n";
    if (record.outcome == FAILED) {
        std::string why =
            record.reason.empty()
                ? record.details
                : record.reason + (record.details.empty() ? "" : "\n" + record.details);
        if (why.empty()) {
            why = "(no failure reported: see its output in the results file)";
        }
        size_t at = 0;
        while (at <= why.size()) {
            size_t end = why.find('\n', at);
            end = end == std::string::npos ? why.size() : end;
            text += "      " + why.substr(at, end - at) + "\n";
            at = end + 1;
        }
    }
    return text;
}

std::string summaryLine(const std::vector<TestRecord> &records) {
    unsigned counts[3] = {0, 0, 0};
    for (const TestRecord &record : records) {
        ++counts[record.outcome];
    }
    return std::to_string(counts[PASSED]) + " passed, " + std::to_string(counts[FAILED]) +
           " failed, " + std::to_string(counts[SKIPPED]) + " skipped";
}

// What the tests report is text of the ANSI code page.
std::string toUtf8(const std::string &ansi) {
    int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring text(wide, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &text[0], wide);
    return utf8Of(text);
}

std::string xmlEscapedUtf8(const std::string &utf8) {
    std::string escaped;
    for (char c : utf8) {
        unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            // XML 1.0 has no place for other control bytes.
            if (byte >= 0x20 || c == '\n' || c == '\t') {
                escaped += c;
            }
        }
    }
    return escaped;
}

std::string xmlEscaped(const std::string &ansi) {
    return xmlEscapedUtf8(toUtf8(ansi));
}

// The facts, one "Name: value" line each, in UTF-8.
std::string factLines() {
    std::string lines;
    for (const auto &fact : kitFacts()) {
        lines += fact.first + ": " + fact.second + "\n";
    }
    return lines;
}

std::string junitXml(const std::vector<TestRecord> &records) {
    unsigned failures = 0, skips = 0;
    double total = 0;
    std::string cases;
    for (const TestRecord &record : records) {
        total += record.seconds;
        const size_t dot = record.name.find('.');
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", record.seconds);
        cases += "    <testcase classname=\"" + xmlEscaped(record.name.substr(0, dot)) +
                 "\" name=\"" + xmlEscaped(record.name.substr(dot + 1)) + "\" time=\"" + time +
                 "\"";
        if (record.outcome == PASSED) {
            cases += "/>\n";
            continue;
        }
        cases += ">\n";
        if (record.outcome == SKIPPED) {
            ++skips;
            cases += "      <skipped message=\"" + xmlEscaped(record.reason) + "\"/>\n";
        } else {
            ++failures;
            const std::string message = record.reason.empty() ? "failed" : record.reason;
            cases += "      <failure message=\"" + xmlEscaped(message) + "\">" +
                     xmlEscaped(record.details) + "</failure>\n";
            cases += "      <system-out>" + xmlEscaped(record.output) + "</system-out>\n";
        }
        cases += "    </testcase>\n";
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", total);
    const std::string counts = "tests=\"" + std::to_string(records.size()) + "\" failures=\"" +
                               std::to_string(failures) + "\" skipped=\"" + std::to_string(skips) +
                               "\" time=\"" + time + "\"";
    std::string properties = "    <properties>\n";
    for (const auto &fact : kitFacts()) {
        properties += "      <property name=\"" + fact.first + "\" value=\"" +
                      xmlEscapedUtf8(fact.second) + "\"/>\n";
    }
    properties += "    </properties>\n";
    return withoutUserPaths("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites " + counts +
                            ">\n  <testsuite name=\"plugin_tests\" " + counts + ">\n" + properties +
                            cases + "  </testsuite>\n</testsuites>\n");
}

// In UTF-8 with a byte-order mark, so that Notepad reads it as such.
std::string plainText(const std::vector<TestRecord> &records) {
    std::string text;
    for (const TestRecord &record : records) {
        text += describe(record);
    }
    text += "\n" + summaryLine(records) + "\n";
    for (const TestRecord &record : records) {
        if (record.outcome == FAILED) {
            text += "\n== Output of " + record.name + "\n" + record.output;
        }
    }
    return withoutUserPaths("\xEF\xBB\xBFZolmirak Lyrics plug-in tests\n\n" + factLines() + "\n" +
                            toUtf8(text));
}

bool writeFile(const std::wstring &path, const std::string &text) {
    FILE *file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// Beside the program, or in the temporary folder where the program's own is
// read-only (a network share, a CD, Program Files). Returns the path of the
// text file, without its extension, or an empty string.
std::wstring writeResults(const std::vector<TestRecord> &records) {
    for (const std::wstring &folder : {programFolder(), tempFolder()}) {
        const std::wstring base = folder + L"plugin_tests-results";
        if (writeFile(base + L".txt", plainText(records)) &&
            writeFile(base + L".xml", junitXml(records))) {
            return base;
        }
    }
    return L"";
}

void printWide(const std::wstring &text) {
    DWORD written;
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    std::fflush(stdout);
    // A console shows every character; a pipe or file gets UTF-8.
    if (!WriteConsoleW(console, text.data(), DWORD(text.size()), &written, nullptr)) {
        std::fputs(utf8Of(text).c_str(), stdout);
    }
}

void printUtf8(const std::string &text) {
    int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring converted(wide, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &converted[0], wide);
    printWide(converted);
}

// Started by a double click, the program has a console of its own, which
// would close with it before the result could be read. A key pressed while
// the tests ran must not close it at once.
void waitForEnterInOwnConsole() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) {
        return;
    }
    std::printf("Press Enter to close this window.\n");
    std::fflush(stdout);
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    std::getchar();
}

} // namespace

int runEveryTestAlone() {
    // Each test is this program started again, which Windows does only from
    // a path that fits MAX_PATH: from a longer one, nothing would run.
    wchar_t program[MAX_PATH];
    if (GetModuleFileNameW(nullptr, program, MAX_PATH) >= MAX_PATH) {
        std::printf("The tests cannot run from this folder: its path is longer than Windows "
                    "starts programs from (259 characters). Move the folder to a shorter "
                    "path, such as C:\\Zolmirak, and run it there.\n");
        waitForEnterInOwnConsole();
        return 1;
    }
    // The tests that this run starts share its own folder for their settings.
    ownSettingsFolder();
    const std::vector<std::string> names = allTestNames();
    if (names.empty()) {
        // Never green without tests: a program that lists none proves nothing.
        std::printf("This program lists no tests of the plug-in: nothing was tested. It is "
                    "not the kit as released; get the kit again.\n");
        waitForEnterInOwnConsole();
        return 1;
    }
    // Every test makes a window of its player's: where none can be made (no
    // desktop, or under Wine no display), that is one failure, said once.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                 nullptr);
    if (probe == nullptr) {
        std::printf("The tests cannot make a window here: this session has no desktop. "
                    "Under Wine that means no display: run it with one, for example with "
                    "xvfb-run. A Wine that was started without one keeps serving without one "
                    "for a few seconds after its last program: end it first with "
                    "'wineserver -k'. Nothing was tested.\n");
        waitForEnterInOwnConsole();
        return 1;
    }
    DestroyWindow(probe);
    std::printf("Zolmirak Lyrics plug-in tests: %u tests of the plug-in beside this program, "
                "each in a process of its own.\n"
                "A \"Test player\" window comes and goes, and the plug-in's icon, its menu and "
                "its dialog\nopen and close by themselves; no browser opens. This takes from "
                "half a minute to five\nminutes, longer on a busy machine. The tests need Windows "
                "Vista or later; the "
                "plug-in itself also runs on XP.\n\n",
                unsigned(names.size()));
    printUtf8(factLines() + "\n");
    std::fflush(stdout);
    HWND keepDesktop = keepDesktopOpen();
    std::vector<TestRecord> records;
    for (const std::string &name : names) {
        records.push_back(runOne(name, records.size()));
        std::printf("%s", describe(records.back()).c_str());
        std::fflush(stdout);
    }
    DestroyWindow(keepDesktop);
    std::printf("\n");
    for (const TestRecord &record : records) {
        if (record.outcome == SKIPPED) {
            std::printf("Skipped: %s: %s\n", record.name.c_str(), record.reason.c_str());
        }
    }
    for (const TestRecord &record : records) {
        if (record.outcome == FAILED) {
            std::printf("Failed: %s\n", record.name.c_str());
        }
    }
    removeOwnSettingsFolder();
    std::printf("%s\n", summaryLine(records).c_str());
    const std::wstring results = writeResults(records);
    if (results.empty()) {
        std::printf("The results could not be written beside the program or in %%TEMP%%.\n");
    } else {
        printWide(L"Results: " + results + L".txt\n         " + results + L".xml\n");
    }
    std::fflush(stdout);
    waitForEnterInOwnConsole();
    unsigned failed = 0;
    for (const TestRecord &record : records) {
        failed += record.outcome == FAILED;
    }
    return static_cast<int>(failed);
}
