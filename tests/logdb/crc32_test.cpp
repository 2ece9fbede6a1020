#include <gtest/gtest.h>

#include "logdb/crc32.h"

namespace {

TEST(Crc32, KnownChecksumsAsSignedValues) {
    struct Case {
        QString text;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {QString(), 0x00000000u},
        {QStringLiteral("123456789"), 0xCBF43926u},
        {QStringLiteral("a"), 0xE8B7BE43u},
        {QStringLiteral("The quick brown fox jumps over the lazy dog"), 0x414FA339u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRC32Module::StringCRC32(c.text), static_cast<std::int32_t>(c.crc)) << c.text.toStdString();
    EXPECT_LT(CRC32Module::StringCRC32(QStringLiteral("123456789")), 0);  // top bit set: negative
}

TEST(Crc32, UsesTheWindows1252ByteOfEachCharacter) {
    // "é" is E9 and "€" is 80 in Windows-1252; the checksum is that of those single bytes,
    // computed here bit by bit without a table.
    auto crcOfBytes = [](const QByteArray& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        return static_cast<std::int32_t>(~crc);
    };
    EXPECT_EQ(CRC32Module::StringCRC32(QStringLiteral("caf\u00e9")), crcOfBytes(QByteArray("caf\xe9")));
    EXPECT_EQ(CRC32Module::StringCRC32(QStringLiteral("\u20ac5")), crcOfBytes(QByteArray("\x80" "5")));
    // A character the code page lacks counts as "?", the same on every computer.
    EXPECT_EQ(CRC32Module::StringCRC32(QStringLiteral("\u0416")), CRC32Module::StringCRC32(QStringLiteral("?")));
}

TEST(Crc32, ShiftRight8EntersZeros) {
    EXPECT_EQ(CRC32Module::ShiftRight8(-1), 0x00FFFFFF);
    EXPECT_EQ(CRC32Module::ShiftRight8(static_cast<std::int32_t>(0x80000000u)), 0x00800000);
    EXPECT_EQ(CRC32Module::ShiftRight8(0x12345678), 0x00123456);
}

}  // namespace
