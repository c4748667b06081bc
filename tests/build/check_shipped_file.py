#!/usr/bin/env python3
"""What the file header, the import table and the version resource of a shipped file carry, read from
the file itself, and whether the objects linked into it call the stack protector.

    check_shipped_file.py [--checked-functions] FILE NM ARCHIVE...

FILE is an .exe or .dll of the release build, NM the toolchain's nm, each ARCHIVE a static library
or object of the project linked into FILE. With --checked-functions some object must also call a
checked string or memory function (__memcpy_chk and the like: _FORTIFY_SOURCE at work where the
compiler knows a buffer's size). Prints one line per failed check and exits with 1 then.
"""
import struct
import subprocess
import sys

HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT = 0x0020, 0x0040, 0x0100
# The MinGW runtime DLLs that a file linked with the runtime inside must not need.
RUNTIME_DLLS = {"libssp-0.dll", "libgcc_s_seh-1.dll", "libstdc++-6.dll", "libwinpthread-1.dll"}
VERSION_STRINGS = ["CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                   "OriginalFilename", "ProductName", "ProductVersion"]


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        self.optional = pe + 24
        if struct.unpack_from("<H", data, self.optional)[0] != 0x20B:
            raise ValueError("not a PE32+ file")
        table = self.optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", data, table + 40 * i) for i in range(sections)]

    def field(self, fmt, offset):
        return struct.unpack_from(fmt, self.data, self.optional + offset)[0]

    def directory(self, index):
        return struct.unpack_from("<II", self.data, self.optional + 112 + 8 * index)

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError("address %#x is in no section" % rva)

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """{DLL name in lower case: set of imported names}"""
        found = {}
        rva, _ = self.directory(1)
        at = self.offset(rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, at)
            if name == 0:
                return found
            names = found.setdefault(self.text(name).lower(), set())
            entry = self.offset(lookup or thunks)
            while True:
                thunk = struct.unpack_from("<Q", self.data, entry)[0]
                if thunk == 0:
                    break
                if not thunk >> 63:
                    names.add(self.text((thunk & 0x7FFFFFFF) + 2))
                entry += 8
            at += 20


def version_string(data, key):
    """The value of a String entry of the version resource, or None."""
    needle = key.encode("utf-16-le") + b"\0\0"
    at = data.find(needle)
    while at >= 6:
        start = at - 6
        length, value_length, kind = struct.unpack_from("<HHH", data, start)
        if kind == 1 and value_length > 0:
            value = start + ((at + len(needle) - start + 3) & ~3)
            return data[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
        at = data.find(needle, at + 1)
    return None


def main(path, nm, archives, checked_functions):
    data = open(path, "rb").read()
    image = Image(data)
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    os_version = (image.field("<H", 40), image.field("<H", 42))
    subsystem_version = (image.field("<H", 48), image.field("<H", 50))
    characteristics = image.field("<H", 70)
    check(os_version == (6, 1), "OS version %d.%d, not 6.1" % os_version)
    check(subsystem_version == (6, 1), "subsystem version %d.%d, not 6.1" % subsystem_version)
    for flag, name in ((HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA"), (DYNAMIC_BASE, "DYNAMIC_BASE"), (NX_COMPAT, "NX_COMPAT")):
        check(characteristics & flag, "DllCharacteristics %#06x lack %s" % (characteristics, name))

    imports = image.imports()
    check(not RUNTIME_DLLS & set(imports), "imports runtime DLLs: %s" % sorted(RUNTIME_DLLS & set(imports)))
    # The stack protector's runtime, linked in: its guard value comes from the system's random
    # numbers at start-up, and its failure report is a text of its own.
    check("CryptGenRandom" in imports.get("advapi32.dll", set()), "no CryptGenRandom import (the stack guard's set-up)")
    check(b"*** stack smashing detected ***" in data, "no stack protector runtime in the file")

    undefined = []
    for archive in archives:
        listing = subprocess.run([nm, archive], capture_output=True, text=True, check=True).stdout
        undefined += [line.split()[-1] for line in listing.splitlines() if " U " in line]
    check("__stack_chk_fail" in undefined, "no object of %s calls __stack_chk_fail" % " ".join(archives))
    if checked_functions:
        checked = [name for name in undefined if name.startswith("__") and name.endswith("_chk")]
        check(checked, "no object of %s calls a checked function (__memcpy_chk and the like)" % " ".join(archives))

    for key in VERSION_STRINGS:
        value = version_string(data, key)
        check(bool(value), "version resource without %s" % key)
    copyright_text = version_string(data, "LegalCopyright") or ""
    check("Copyright" in copyright_text, "LegalCopyright %r" % copyright_text)

    for line in failures:
        print("%s: %s" % (path, line))
    return 1 if failures else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    checked_functions = args[:1] == ["--checked-functions"]
    if checked_functions:
        args = args[1:]
    if len(args) < 3:
        sys.exit(__doc__)
    # ctest hands a list of objects on as one argument, its items separated by ";".
    objects = [item for arg in args[2:] for item in arg.split(";") if item]
    sys.exit(main(args[0], args[1], objects, checked_functions))
