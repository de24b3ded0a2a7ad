#!/usr/bin/env python3
"""Reads the built plug-in from its own bytes, as Windows' loader does: a
32-bit DLL with one undecorated export, the three system DLLs as its only
imports, relocatable, with non-executable data and no exception handlers of
its own, no section both writable and executable, and small.

    check_module.py DLL
"""
import struct
import sys

IMAGE_FILE_MACHINE_I386 = 0x14C
IMAGE_FILE_DLL = 0x2000
PE32_MAGIC = 0x10B
DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
NO_SEH = 0x0400
SCN_MEM_EXECUTE = 0x20000000
SCN_MEM_WRITE = 0x80000000

# 12.5 KiB of code, data and the dialog and icon, one more 512-byte sector
# for the version resource that Windows shows in the file's Properties, one
# for reading the host's answers only where they can be read and for keeping
# a second copy of the DLL from serving the same window, and one for a host
# that tears down out of order (the module's own reference, the window's
# end seen by the hook), the first hyphen of a long title and a refused icon
# tried again; one for that retry as a timer of the main window's, which
# any loop that serves the window delivers, and for a reload on a new main
# window once the old one has ended.
SIZE_LIMIT = 14336


class Module:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe : pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, _, _, _, optional_size, self.characteristics) = (
            struct.unpack_from("<HHIIIHH", data, pe + 4)
        )
        optional = pe + 24
        (self.magic,) = struct.unpack_from("<H", data, optional)
        (self.dll_characteristics,) = struct.unpack_from("<H", data, optional + 70)
        (directories,) = struct.unpack_from("<I", data, optional + 92)
        self.directories = [
            struct.unpack_from("<II", data, optional + 96 + 8 * i) for i in range(directories)
        ]
        self.sections = []
        for i in range(sections):
            header = optional + optional_size + 40 * i
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", data, header
            )
            (flags,) = struct.unpack_from("<I", data, header + 36)
            self.sections.append(
                (name.rstrip(b"\0").decode("ascii"), rva, max(virtual_size, raw_size),
                 raw_offset, flags)
            )

    def offset(self, rva):
        for _, start, size, raw_offset, _ in self.sections:
            if start <= rva < start + size:
                return raw_offset + rva - start
        raise ValueError("address 0x%x is in no section" % rva)

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start : self.data.index(b"\0", start)].decode("ascii")

    def exports(self):
        rva, _ = self.directories[0]
        if rva == 0:
            return [], 0
        functions, names, _, name_table = struct.unpack_from(
            "<IIII", self.data, self.offset(rva) + 20
        )
        name_rvas = struct.unpack_from("<%dI" % names, self.data, self.offset(name_table))
        return [self.string(r) for r in name_rvas], functions

    def imports(self):
        rva, _ = self.directories[1]
        dlls = []
        entry = self.offset(rva)
        while True:
            fields = struct.unpack_from("<IIIII", self.data, entry)
            if not any(fields):
                return dlls
            dlls.append(self.string(fields[3]))
            entry += 20


def problems(module, size):
    found = []
    if module.machine != IMAGE_FILE_MACHINE_I386 or module.magic != PE32_MAGIC:
        found.append("not a 32-bit Windows module")
    if not module.characteristics & IMAGE_FILE_DLL:
        found.append("not a DLL")
    for flag, name in ((DYNAMIC_BASE, "DYNAMIC_BASE"), (NX_COMPAT, "NX_COMPAT"),
                       (NO_SEH, "NO_SEH")):
        if not module.dll_characteristics & flag:
            found.append("the DLL characteristic %s is missing" % name)
    for name, _, _, _, flags in module.sections:
        if flags & SCN_MEM_WRITE and flags & SCN_MEM_EXECUTE:
            found.append("section %s is both writable and executable" % name)
    names, functions = module.exports()
    if names != ["winampGetGeneralPurposePlugin"] or functions != 1:
        found.append("exports %s (%d functions); only winampGetGeneralPurposePlugin may be "
                     "exported" % (names, functions))
    dlls = sorted(name.upper() for name in module.imports())
    if dlls != ["KERNEL32.DLL", "SHELL32.DLL", "USER32.DLL"]:
        found.append("imports %s; only KERNEL32, SHELL32 and USER32 may be imported" % dlls)
    if size > SIZE_LIMIT:
        found.append("%d bytes, over the %d it should stay within" % (size, SIZE_LIMIT))
    return found


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        sys.stdout.write(__doc__)
        return 0
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.stderr.write("check_module.py: it takes one DLL\n" + __doc__)
        return 2
    path = sys.argv[1]
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        sys.stderr.write("check_module.py: cannot read %s: %s\n" % (path, error.strerror))
        return 2
    try:
        found = problems(Module(data), len(data))
    except (ValueError, struct.error, IndexError) as error:
        found = ["cannot be read as a module: %s" % error]
    print("%s: %d bytes" % (path, len(data)))
    for problem in found:
        print("  " + problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
