// The test program's entry. Given a test filter (as CTest runs each test,
// and as a test runs its rows) it is GoogleTest's own, but that a test
// that the kit's run started ends with a child's exit code
// (child_result.h). Run bare, as the test
// kit is on a user's Windows, it runs each test in a process of its own,
// since some tests keep the plug-in loaded for the rest of their process,
// and ends with a summary; its exit code is the number of failed tests.
#include "child_result.h"
#include "kit_runner.h"
#include "test_report.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Writes each failure and a skip's reason into the report that the kit's
// runner reads.
class ReportWriter : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult &part) override {
        std::string where = part.file_name() != nullptr ? part.file_name() : "(unknown file)";
        where += ":" + std::to_string(part.line_number()) + ": ";
        if (part.skipped()) {
            appendToReport(REPORT_SKIPPED, part.message());
        } else if (part.failed()) {
            appendToReport(REPORT_FAILURE, where + part.summary());
        }
    }

};

// What is left once GoogleTest has taken its own options is no option of
// the program's: it runs nothing and writes no results then.
const char USAGE[] =
    "usage: plugin_tests.exe                   every test, each alone, with the results\n"
    "                                          beside the program\n"
    "       plugin_tests.exe --gtest_OPTION... GoogleTest's own run (--help lists them)\n";

} // namespace

int main(int argc, char **argv) {
    registerKitSelfCheckTests();
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) {
        std::fprintf(stderr, "plugin_tests.exe: not an option of this program: %s\n%s", argv[1],
                     USAGE);
        return 2;
    }
    if (GTEST_FLAG_GET(filter) != "*" || GTEST_FLAG_GET(list_tests)) {
        if (GetEnvironmentVariableW(REPORT_VARIABLE, nullptr, 0) == 0) {
            return RUN_ALL_TESTS();
        }
        // A test that the kit's run started, as its child.
        testing::UnitTest::GetInstance()->listeners().Append(new ReportWriter);
        const bool failed = RUN_ALL_TESTS() != 0;
        return childExitCode(failed, testing::UnitTest::GetInstance()->skipped_test_count() > 0);
    }
    return runEveryTestAlone();
}
