/*
 * Checks the two-way conversion between QString and Windows-1252 bytes. aWindows1252 encodes and
 * reports through an optional bool whether every character had a byte; deWindows1252 decodes.
 * Known texts must encode to fixed bytes and decode back. The 0x80–0x9F row must match a table
 * written out here, and all 256 bytes must round-trip. Characters with no byte must become '?'
 * with the flag cleared.
 */
#include "platform/Codificacion.h"

#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

namespace {

// Builds a QByteArray from integer byte values; each int is narrowed to char, so 0xF1 appends the
// single raw byte 0xF1 rather than any multi-byte form.
QByteArray bytesDe(std::initializer_list<int> valores)
{
    QByteArray bytes;
    for (int v : valores)
        bytes.append(char(v));
    return bytes;
}

TEST(Windows1252, TextosConocidos)
{
    // Each case pairs UTF-8 source text with its expected Windows-1252 bytes; plain ASCII maps to
    // itself, so the first case's bytes equal its text.
    const struct { const char* texto; QByteArray bytes; } casos[] = {
        {"Chelvo 2.5", "Chelvo 2.5"},
        {"€", bytesDe({0x80})},
        {"ñ", bytesDe({0xF1})},
        {"Compañía, S.A.", QByteArray("Compa") + bytesDe({0xF1, 0xED}) + "a, S.A."},
        {"ÑÜÉ", bytesDe({0xD1, 0xDC, 0xC9})},
        {"\u00A0¿ÿ", bytesDe({0xA0, 0xBF, 0xFF})},
        {"“Nómina” – 5 €", bytesDe({0x93}) + "N" + bytesDe({0xF3}) + "mina" + bytesDe({0x94, 0x20, 0x96})
                               + " 5 " + bytesDe({0x80})},
    };
    for (const auto& caso : casos) {
        const QString texto = QString::fromUtf8(caso.texto);
        bool ok = false;
        // Each case is checked both ways: encoding must give the bytes and set ok, and decoding
        // those bytes must give back the same QString.
        EXPECT_EQ(aWindows1252(texto, &ok), caso.bytes) << caso.texto;
        EXPECT_TRUE(ok) << caso.texto;
        EXPECT_EQ(deWindows1252(caso.bytes), texto) << caso.texto;
    }
}

TEST(Windows1252, FilaDe80a9F)
{
    // Written out independently of the code's table; the five undefined
    // bytes stand for the C1 controls of the same value.
    const QString fila = QString::fromUtf8(
        "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F"
        "\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    // Guards the literal itself: a character dropped or mistyped in the row above would shift
    // every later position in the byte-for-byte comparison below.
    ASSERT_EQ(fila.size(), 32);
    QByteArray bytes;
    for (int b = 0x80; b <= 0x9F; ++b)
        bytes.append(char(b));

    EXPECT_EQ(deWindows1252(bytes), fila);
    bool ok = false;
    EXPECT_EQ(aWindows1252(fila, &ok), bytes);
    EXPECT_TRUE(ok);
}

TEST(Windows1252, TodosLosBytesVanYVuelven)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    // Decoding all 256 bytes must give one QChar per byte, so no byte is dropped or expanded, and
    // encoding the result must reproduce the same sequence.
    const QString texto = deWindows1252(todos);
    EXPECT_EQ(texto.size(), 256);
    bool ok = false;
    EXPECT_EQ(aWindows1252(texto, &ok), todos);
    EXPECT_TRUE(ok);
}

TEST(Windows1252, SinFormaSeEscribeComoInterrogacion)
{
    // Expected output has one '?' per unencodable character: 日本 gives two, while the emoji takes
    // two UTF-16 units and still gives only one.
    const struct { const char* texto; QByteArray esperado; } casos[] = {
        {"✓", "?"},
        {"日本", "??"},
        {"a😀b", "a?b"},           // one '?' for a character outside the BMP
        {"\u0080", "?"},          // a C1 control whose byte Windows gives to '€'
        {"Sí ✓", QByteArray("S") + bytesDe({0xED}) + " ?"},
    };
    for (const auto& caso : casos) {
        // ok starts true so that EXPECT_FALSE proves the function cleared it rather than leaving
        // it untouched.
        bool ok = true;
        EXPECT_EQ(aWindows1252(QString::fromUtf8(caso.texto), &ok), caso.esperado) << caso.texto;
        EXPECT_FALSE(ok) << caso.texto;
    }
    // The flag is optional.
    EXPECT_EQ(aWindows1252(QStringLiteral("✓")), "?");
}

}  // namespace
