#include "platform/string_resource.h"

#include "resources/resource.h"

WideString ProgramNameResource(HINSTANCE module) {
    wchar_t name[255] = {};
    LoadStringW(module, IDS_APP_NAME, name, 255);
    return name;
}
