#pragma once

#include "platform/win.h"

// The one way the program looks up a system function at run time: the library, then each entry
// as a typed pointer, null when either is missing. Every API area of platform/ resolves its
// functions once with these and callers test the pointer before the call.

// A system library from the system folder only, never from the program's folder or the current
// folder, where anyone could place a file of that name (a download folder, an unpacked archive);
// the libraries it brings come from there too. Null when it is missing.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Makes the system folder the only place from which the process loads libraries at run time,
// the ones that system libraries load for themselves included, where the system can (Windows 7
// with its loader update and every later one). Made once; the first library loaded makes it too.
// True when the search is restricted.
bool RestrictLibrarySearch();

// An entry of a module as the function type Fn; null for a null module or a missing entry.
template <typename Fn>
Fn ResolveFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// An entry that a module exports by number only.
template <typename Fn>
Fn ResolveOrdinal(HMODULE module, WORD ordinal) {
    if (!module) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}
