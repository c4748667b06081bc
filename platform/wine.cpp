#include "platform/wine.h"

#include "platform/system_library.h"

bool RunsUnderWine() {
    using WineGetVersionFn = const char*(__cdecl*)();
    static const bool wine = ResolveFunction<WineGetVersionFn>(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    return wine;
}
