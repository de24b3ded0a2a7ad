/*
 * Reserves four pages in a row, readable, uncommitted, no-access and guard, and hands out
 * addresses into them in the form of a message's answer.
 */
#include "unreadable_memory.h"

#include <cstring>

UnreadableMemory::UnreadableMemory() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page = info.dwPageSize;
    block = static_cast<BYTE *>(VirtualAlloc(nullptr, 4 * page, MEM_RESERVE, PAGE_NOACCESS));
    VirtualAlloc(block, page, MEM_COMMIT, PAGE_READWRITE);
    VirtualAlloc(block + 2 * page, page, MEM_COMMIT, PAGE_NOACCESS);
    VirtualAlloc(block + 3 * page, page, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD);
    std::memset(block, 'a', page);
    // The ten characters end on the page's last byte, so reading an eleventh runs into the
    // uncommitted page.
    std::memcpy(block + page - 10, "Artist - S", 10);
}

UnreadableMemory::~UnreadableMemory() {
    VirtualFree(block, 0, MEM_RELEASE);
}

LRESULT UnreadableMemory::unterminated() const {
    return reinterpret_cast<LRESULT>(block + page - 10);
}

LRESULT UnreadableMemory::reserved() const {
    return reinterpret_cast<LRESULT>(block + page);
}

LRESULT UnreadableMemory::noAccess() const {
    return reinterpret_cast<LRESULT>(block + 2 * page);
}

LRESULT UnreadableMemory::guard() const {
    return reinterpret_cast<LRESULT>(block + 3 * page);
}

bool UnreadableMemory::guardStillSet() const {
    MEMORY_BASIC_INFORMATION region;
    // Asks about the page without touching it: an access would itself clear PAGE_GUARD.
    VirtualQuery(block + 3 * page, &region, sizeof region);
    return (region.Protect & PAGE_GUARD) != 0;
}
