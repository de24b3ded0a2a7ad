// The test program's entry. Given a test filter (as CTest runs each test,
// and as a test runs its rows) it is GoogleTest's own. Run bare, as the test
// kit is on a user's Windows, it runs each test in a process of its own,
// since some tests keep the plug-in loaded for the rest of their process,
// and ends with a summary; its exit code is the number of failed tests.
#include "own_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> allTestNames() {
    std::vector<std::string> names;
    testing::UnitTest *tests = testing::UnitTest::GetInstance();
    for (int i = 0; i < tests->total_test_suite_count(); ++i) {
        const testing::TestSuite *suite = tests->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j) {
            names.push_back(std::string(suite->name()) + "." + suite->GetTestInfo(j)->name());
        }
    }
    return names;
}

int runEachAlone() {
    std::vector<std::string> failed;
    std::vector<std::string> names = allTestNames();
    for (const std::string &name : names) {
        if (runThisProgramWith(name, 180000) != 0) {
            failed.push_back(name);
        }
    }
    std::printf("\n== Zolmirak Lyrics plug-in tests\n");
    for (const std::string &name : failed) {
        std::printf("FAILED: %s\n", name.c_str());
    }
    std::printf("%u passed, %u failed\n", unsigned(names.size() - failed.size()),
                unsigned(failed.size()));
    std::fflush(stdout);
    // Started from Explorer, the program has a console of its own that
    // would close with it before the result could be read.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) {
        std::printf("Press Enter to close this window.\n");
        std::fflush(stdout);
        std::getchar();
    }
    return static_cast<int>(failed.size());
}

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(filter) != "*" || GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    return runEachAlone();
}
