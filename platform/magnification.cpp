#include "platform/magnification.h"

#include "platform/system_library.h"

const MagnificationApi& Magnification() {
    static const MagnificationApi api = [] {
        MagnificationApi a;
        a.module = LoadSystemLibrary(L"Magnification.dll");
        a.setWindowTransform = ResolveFunction<MagSetWindowTransformFn>(a.module, "MagSetWindowTransform");
        a.initialize = ResolveFunction<MagInitializeFn>(a.module, "MagInitialize");
        a.uninitialize = ResolveFunction<MagUninitializeFn>(a.module, "MagUninitialize");
        a.setWindowSource = ResolveFunction<MagSetWindowSourceFn>(a.module, "MagSetWindowSource");
        return a;
    }();
    return api;
}

MagSetWindowFilterListFn MagnificationFilterList() {
    static const MagSetWindowFilterListFn filterList =
        ResolveFunction<MagSetWindowFilterListFn>(LoadSystemLibrary(L"Magnification.dll"), "MagSetWindowFilterList");
    return filterList;
}
