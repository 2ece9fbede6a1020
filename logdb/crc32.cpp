/*
 * Computes a text's checksum byte by byte through a table of 256 entries, which StringCRC32 has
 * InitCRC32Table fill on first use.
 */
#include "logdb/crc32.h"

#include <array>

#include "core/ansi_text.h"

namespace CRC32Module {

namespace {
std::array<std::uint32_t, 256> gTable;
bool gTableFilled = false;
}  // namespace

void InitCRC32Table() {
    if (gTableFilled) return;
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        gTable[n] = c;
    }
    gTableFilled = true;
}

std::int32_t ShiftRight8(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) >> 8);
}

std::int32_t StringCRC32(const QString& text) {
    InitCRC32Table();
    // Starting with all bits set and inverting at the end gives 0 for an empty text, whose loop
    // never runs.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (QChar c : text) {
        const unsigned char b = Ansi::Code(c);
        crc = (crc >> 8) ^ gTable[(crc ^ b) & 0xFFu];
    }
    return static_cast<std::int32_t>(~crc);
}

}  // namespace CRC32Module
