#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The LZARI encoder: LZSS over a 4096-byte window with binary search trees for the longest match
// (F 60, THRESHOLD 2) and the adaptive arithmetic coder that the program's decoder undoes.
// The block is the input size (4 bytes, little-endian) followed by the coded bits.
std::vector<uint8_t> LzariEncode(const uint8_t* data, size_t size);
