/*
 * Runs a test's rows in child processes by starting this program again with a filter for the
 * current test. Parent and child both reach runEachRowInItsOwnProcess: an environment variable
 * that the child inherits tells it that it is one and which row is its own. The child's exit code
 * brings back passed, skipped or failed, and the parent turns that into its own test's result.
 */
#include "own_process.h"

#include "child_result.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char ROW_VARIABLE[] = "ZOLMIRAK_TEST_ROW";

// A row takes a second or two; a hung one is stopped well before the test's
// own limit, so the test can still report it.
const DWORD ROW_TIME_LIMIT_MS = 20000;

} // namespace

ProgramRun runThisProgramWith(const std::string &filter, DWORD timeoutMs, HANDLE output) {
    return runThisProgram(L"--gtest_filter=" + std::wstring(filter.begin(), filter.end()),
                          timeoutMs, output);
}

void runEachRowInItsOwnProcess(size_t rows, const std::function<void(size_t)> &row) {
    char chosen[16] = "";
    // The call returns 0 when the variable is not set, which marks the parent.
    if (GetEnvironmentVariableA(ROW_VARIABLE, chosen, sizeof chosen) > 0) {
        row(std::strtoul(chosen, nullptr, 10));
        std::fflush(stdout);
        std::exit(childExitCode(testing::Test::HasFailure(), testing::Test::IsSkipped()));
    }
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    std::string skipped;
    for (size_t i = 0; i < rows; ++i) {
        SetEnvironmentVariableA(ROW_VARIABLE, std::to_string(i).c_str());
        ProgramRun run = runThisProgramWith(filter, ROW_TIME_LIMIT_MS);
        // Cleared as soon as the child has ended, or a later call in this process would take
        // itself for a child.
        SetEnvironmentVariableA(ROW_VARIABLE, nullptr);
        EXPECT_TRUE(run.started) << "row " << i << " did not start, error " << run.exitCode;
        EXPECT_FALSE(run.timedOut)
            << "row " << i << " did not end within " << ROW_TIME_LIMIT_MS / 1000 << " s";
        if (run.started && !run.timedOut && run.exitCode == CHILD_SKIPPED) {
            skipped += (skipped.empty() ? "" : ", ") + std::to_string(i);
        } else if (run.started && !run.timedOut) {
            EXPECT_EQ(run.exitCode, CHILD_PASSED)
                << "row " << i << " failed, exit code 0x" << std::hex << run.exitCode;
        }
    }
    // A failure outranks a skip: if row 0 is skipped and row 1 fails, the test stays failed.
    if (!skipped.empty() && !testing::Test::HasFailure()) {
        GTEST_SKIP() << "row " << skipped << " could not run here (its output says why)";
    }
}
