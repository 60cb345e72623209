/*
 * Converts between QString and Windows-1252 bytes by hand, one byte per character. The 32 bytes
 * 0x80..0x9F go through filaC1, and every other byte is its own code point. aWindows1252 walks
 * code points and asks byteDe for each one, while deWindows1252 indexes the table directly.
 */
#include "platform/Codificacion.h"

namespace {

// Code points for bytes 0x80..0x9F; the rest of the range matches Latin-1.
constexpr char16_t filaC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

int byteDe(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (filaC1[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

QByteArray aWindows1252(const QString& texto, bool* ok)
{
    bool exacto = true;
    QByteArray bytes;
    bytes.reserve(texto.size());
    // Walk code points so a character outside the BMP yields one '?', not two.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto[i].unicode();
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            ++i;
        }
        const int b = byteDe(c);
        // Any character byteDe rejects, including an unpaired surrogate, becomes '?' and clears
        // exacto, but conversion goes on.
        if (b < 0) {
            exacto = false;
            bytes.append('?');
        } else {
            bytes.append(char(b));
        }
    }
    if (ok)
        *ok = exacto;
    return bytes;
}

QString deWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char ch : bytes) {
        // The cast to unsigned makes bytes above 0x7F compare as 128..255 rather than as negative
        // values.
        const auto b = static_cast<unsigned char>(ch);
        texto.append(b >= 0x80 && b <= 0x9F ? QChar(filaC1[b - 0x80]) : QChar(char16_t(b)));
    }
    return texto;
}
