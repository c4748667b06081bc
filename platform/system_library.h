#pragma once

#include "platform/win.h"

// The one way the program looks up a system function at run time: the library, then each entry
// as a typed pointer, null when either is missing. Every API area of platform/ resolves its
// functions once with these and callers test the pointer before the call.

// A system library from the program's folder and the system folders, never from the current
// folder, where anyone could place a file of that name; null when it is missing.
HMODULE LoadSystemLibrary(const wchar_t* name);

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
