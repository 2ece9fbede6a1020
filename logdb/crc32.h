#pragma once
// CRC-32 (the reflected polynomial EDB88320, as zlib and IEEE 802.3 use) of a text's
// Windows-1252 bytes. Networked stations compare log slices by it, so every computer must
// get exactly the same number from the same text.

#include <QString>
#include <cstdint>

namespace CRC32Module {

// The checksum as a signed 32-bit number (values with the top bit set are negative).
// The empty text gives 0.
std::int32_t StringCRC32(const QString& text);

// Fills the lookup table once; later calls do nothing.
void InitCRC32Table();

// value shifted right by 8 bits with zeros entering from the left.
std::int32_t ShiftRight8(std::int32_t value);

}  // namespace CRC32Module
