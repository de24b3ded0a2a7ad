// Host sequences written out, beside the generated ones: the orders of
// init, quit, config and reload that players which reload their plug-ins,
// or have faults of their own, take, each run as the explorer runs a
// sequence. The plug-in's tests run them (tests/wine/lifecycle_test.cpp),
// and so the kit does on real Windows.
#ifndef ZOLMIRAK_TESTS_EXPLORER_FIXED_SEQUENCES_H
#define ZOLMIRAK_TESTS_EXPLORER_FIXED_SEQUENCES_H

#include "host_sequence.h"

#include <vector>

struct FixedSequence {
    const char *name;
    Sequence sequence;
};

const std::vector<FixedSequence> &fixedSequences();

#endif
