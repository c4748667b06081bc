#include "platform/whole_file.h"

#include <cstdio>
#include <new>

std::unique_ptr<uint8_t[]> ReadWholeFile(const wchar_t* path, size_t* size) {
    *size = 0;
    FILE* file = _wfopen(path, L"rb");
    if (!file) return nullptr;
    std::unique_ptr<uint8_t[]> bytes;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1]);
        if (bytes && std::fread(bytes.get(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length)) {
            *size = static_cast<size_t>(length);
        } else {
            bytes.reset();
        }
    }
    std::fclose(file);
    return bytes;
}
