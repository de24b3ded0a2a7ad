// What a run of this test program with one test tells the run that started
// it, through a file that outlives a crash or a kill: each failure, a skip's
// reason and what the test was last waiting for; its exit code tells the
// result (child_result.h).
#ifndef ZOLMIRAK_TESTS_TEST_REPORT_H
#define ZOLMIRAK_TESTS_TEST_REPORT_H

#include <string>

// The variable that names the report file; a run without it writes none.
extern const wchar_t REPORT_VARIABLE[];

// Line prefixes of the report file.
extern const char REPORT_FAILURE[];
extern const char REPORT_SKIPPED[];
extern const char REPORT_WAITING[];

// Appends an entry of the kind that prefix names to the report, if one is
// asked for.
void appendToReport(const char *prefix, const std::string &text);

// Notes what the test now waits for, so that a run killed for taking too
// long can say so.
void noteWaitingFor(const std::string &what);

#endif
