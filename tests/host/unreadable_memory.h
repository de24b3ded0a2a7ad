#ifndef ZOLMIRAK_TESTS_UNREADABLE_MEMORY_H
#define ZOLMIRAK_TESTS_UNREADABLE_MEMORY_H

#include <windows.h>

// Memory that a host's answer may point into and that cannot be read, in
// four ways, with one readable page in front of them whose last bytes are
// text without a terminator.
class UnreadableMemory {
  public:
    UnreadableMemory();
    ~UnreadableMemory();
    LRESULT unterminated() const;
    LRESULT reserved() const; // reserved, not committed
    LRESULT noAccess() const; // committed, PAGE_NOACCESS
    LRESULT guard() const;    // a guard page
    bool guardStillSet() const;

  private:
    BYTE *block;
    DWORD page;
};

#endif
