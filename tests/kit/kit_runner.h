// The test program run bare, as the test kit is on a user's Windows: every
// test in a process of its own, one line each, a summary that counts passes,
// failures and skips apart, and the results in files a user can send.
#ifndef ZOLMIRAK_TESTS_KIT_RUNNER_H
#define ZOLMIRAK_TESTS_KIT_RUNNER_H

// Returns the number of failed tests.
int runEveryTestAlone();

// The tests that go wrong on purpose, registered only when the kit's own
// test of its runner asks for them with ZOLMIRAK_KIT_SELF_CHECK.
void registerKitSelfCheckTests();

#endif
