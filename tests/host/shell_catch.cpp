#include "shell_catch.h"

#include <shellapi.h>

#include <cstring>

namespace {

// Which host each module's caught calls go to: a module that is caught
// again (a reload at the same address, say) gets the new host.
struct Catch {
    HMODULE module;
    TestHost *host;
};
struct Catches {
    Catch entries[8];
    size_t next; // the oldest entry, taken when none is the module's

    // A module has at most one entry. New modules fill the entries in turn, so a ninth takes the
    // place of the first; catching a known module again changes its host and leaves next alone.
    void set(HMODULE module, TestHost *host) {
        for (Catch &entry : entries) {
            if (entry.module == module) {
                entry.host = host;
                return;
            }
        }
        entries[next] = {module, host};
        next = (next + 1) % std::size(entries);
    }

    TestHost *hostOf(HMODULE module) const {
        for (const Catch &entry : entries) {
            if (entry.module == module) {
                return entry.host;
            }
        }
        // A null module, from an address in no module, also ends in nullptr, since unused entries
        // have both a null module and a null host.
        return nullptr;
    }
};
Catches shellCatches = {};
Catches trayCatches = {};

// The module whose code called a stand-in: the one its return address is in.
HMODULE callerOf(void *returnAddress) {
    HMODULE module = nullptr;
    // The reference count must stay as it is: a reference added at each caught call would keep the
    // plug-in loaded after FreeLibrary.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const char *>(returnAddress), &module);
    return module;
}

HINSTANCE WINAPI shellExecuteStandIn(HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT) {
    TestHost *host = shellCatches.hostOf(callerOf(__builtin_return_address(0)));
    if (host == nullptr) {
        return reinterpret_cast<HINSTANCE>(SE_ERR_FNF); // no test's: nothing is opened
    }
    // Recorded before the hook runs, so that the hook already finds this URL in the list.
    host->openedUrls.push_back(file != nullptr ? file : "(null)");
    if (host->insideShell) {
        host->insideShell();
    }
    return reinterpret_cast<HINSTANCE>(33); // above 32: success
}

BOOL WINAPI notifyIconStandIn(DWORD operation, PNOTIFYICONDATAA data) {
    TestHost *host = trayCatches.hostOf(callerOf(__builtin_return_address(0)));
    if (host == nullptr) {
        return Shell_NotifyIconA(operation, data);
    }
    // The fields are copied, as the caller's structure need not outlive the call. The tip's length
    // is bounded by its array in case it has no terminator.
    host->trayCalls.push_back({operation, data->cbSize, data->hWnd, data->uID, data->uFlags,
                               data->uCallbackMessage, data->hIcon,
                               std::string(data->szTip, strnlen(data->szTip, sizeof data->szTip))});
    if (host->insideTrayCall) {
        host->insideTrayCall(operation);
    }
    // With refusedAdds at 2, the first two adds fail without reaching the shell and the third goes
    // through. Refused adds are recorded and shown to the hook as well.
    if (operation == NIM_ADD && host->refusedAdds > 0) {
        --host->refusedAdds;
        return FALSE;
    }
    return Shell_NotifyIconA(operation, data);
}

// The address slot through which module calls dll's function, found by the
// names of the module's import directory; NULL if it has none.
ULONG_PTR *importSlot(HMODULE module, const char *dll, const char *function) {
    // A loaded module's handle is its base address, and the offsets in its headers count from
    // there.
    BYTE *base = reinterpret_cast<BYTE *>(module);
    const IMAGE_NT_HEADERS *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    for (const IMAGE_IMPORT_DESCRIPTOR *entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (lstrcmpiA(reinterpret_cast<const char *>(base + entry->Name), dll) != 0) {
            continue;
        }
        const IMAGE_THUNK_DATA *names =
            reinterpret_cast<const IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
        IMAGE_THUNK_DATA *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const IMAGE_IMPORT_BY_NAME *name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(name->Name), function) == 0) {
                return reinterpret_cast<ULONG_PTR *>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

bool replaceImport(HMODULE module, const char *function, ULONG_PTR standIn) {
    ULONG_PTR *slot = importSlot(module, "shell32.dll", function);
    if (slot == nullptr) {
        return false;
    }
    DWORD protection;
    // The import table may be on a read-only page, so it is made writable for this one store and
    // then given its old protection back. The last argument is required, hence the reuse of
    // protection.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = standIn;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
    return true;
}

} // namespace

bool catchShellCalls(TestHost &host, HMODULE module) {
    module = module != nullptr ? module : host.module;
    // The host is registered before the import changes, so the first redirected call already finds
    // it.
    shellCatches.set(module, &host);
    return replaceImport(module, "ShellExecuteA", reinterpret_cast<ULONG_PTR>(shellExecuteStandIn));
}

bool catchTrayCalls(TestHost &host, HMODULE module) {
    module = module != nullptr ? module : host.module;
    trayCatches.set(module, &host);
    return replaceImport(module, "Shell_NotifyIconA",
                         reinterpret_cast<ULONG_PTR>(notifyIconStandIn));
}
