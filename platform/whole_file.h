#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The whole file, or null (size 0) when it cannot be opened or read completely. One byte more is
// allocated than the file holds.
std::unique_ptr<uint8_t[]> ReadWholeFile(const wchar_t* path, size_t* size);
