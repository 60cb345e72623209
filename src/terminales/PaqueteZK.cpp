/*
 * Builds and parses the frames of the terminals' protocol. arma lays out the eight-byte header,
 * appends the data, fills in the checksum and puts the start mark and length in front.
 * largoDeCarga checks a received prefix and says how many payload bytes to read next, and desarma
 * splits that payload and checks its checksum. claveDeComunicacion derives the authentication
 * bytes from the numeric password and the session.
 */
#include "terminales/PaqueteZK.h"

#include <QtEndian>

namespace zk {

namespace {

constexpr quint8 kMarca[4] = {0x50, 0x50, 0x82, 0x7d};

void pon16(QByteArray& b, int en, quint16 v)
{
    // Low byte first; the buffer must already reach en + 1.
    b[en] = static_cast<char>(v & 0xff);
    b[en + 1] = static_cast<char>(v >> 8);
}

quint16 lee16(const QByteArray& b, int en)
{
    return static_cast<quint16>(static_cast<quint8>(b[en]) | (static_cast<quint8>(b[en + 1]) << 8));
}

} // namespace

// Words are little-endian, an odd last byte gets a zero high byte, and the word at offset 2 is
// skipped, so the same sum serves for building and for checking. Carries are folded back until the
// sum fits in 16 bits, then complemented: 0x1fffe folds to 0xffff and returns 0.
quint16 sumaDeVerificacion(const QByteArray& carga)
{
    quint32 suma = 0;
    for (int i = 0; i < carga.size(); i += 2) {
        if (i == 2)
            continue;  // the checksum field itself
        const quint32 bajo = static_cast<quint8>(carga[i]);
        const quint32 alto = i + 1 < carga.size() ? static_cast<quint8>(carga[i + 1]) : 0;
        suma += bajo | (alto << 8);
    }
    while (suma >> 16)
        suma = (suma & 0xffff) + (suma >> 16);
    return static_cast<quint16>(~suma & 0xffff);
}

QByteArray arma(quint16 orden, quint16 sesion, quint16 respuesta, const QByteArray& datos)
{
    QByteArray carga(kEncabezado, '\0');
    pon16(carga, 0, orden);
    pon16(carga, 4, sesion);
    pon16(carga, 6, respuesta);
    carga += datos;
    // The checksum goes in last, once the header and data are in place.
    pon16(carga, 2, sumaDeVerificacion(carga));

    QByteArray marco(kPrefijo, '\0');
    for (int i = 0; i < 4; ++i)
        marco[i] = static_cast<char>(kMarca[i]);
    // Only 16 bits of the length are written; the other two prefix bytes stay zero, and
    // largoDeCarga reads them as the upper half of a 32-bit length.
    pon16(marco, 4, static_cast<quint16>(carga.size()));
    return marco + carga;
}

std::optional<int> largoDeCarga(const QByteArray& prefijo)
{
    if (prefijo.size() < kPrefijo)
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        if (static_cast<quint8>(prefijo[i]) != kMarca[i])
            return std::nullopt;
    }
    const quint32 largo = qFromLittleEndian<quint32>(prefijo.constData() + 4);
    // The payload must hold at least a header and at most kMaximoDeDatos bytes of data, so a
    // corrupt length cannot make the reader wait for a huge payload.
    if (largo < kEncabezado || largo > kEncabezado + kMaximoDeDatos)
        return std::nullopt;
    return static_cast<int>(largo);
}

std::optional<Paquete> desarma(const QByteArray& carga)
{
    if (carga.size() < kEncabezado)
        return std::nullopt;
    Paquete p;
    p.orden = lee16(carga, 0);
    p.suma = lee16(carga, 2);
    p.sesion = lee16(carga, 4);
    p.respuesta = lee16(carga, 6);
    p.datos = carga.mid(kEncabezado);
    // The sum is recomputed over the received bytes with its own field skipped, and then compared
    // with the stored value.
    if (p.suma != sumaDeVerificacion(carga))
        return std::nullopt;
    return p;
}

QByteArray claveDeComunicacion(quint32 clave, quint16 sesion, quint8 marca)
{
    // The password's 32 bits in reverse order, plus the session.
    quint32 k = 0;
    for (int i = 0; i < 32; ++i)
        k = (k << 1) | ((clave >> i) & 1u);
    // The addition wraps modulo 2^32.
    k += sesion;
    quint8 b[4];
    qToLittleEndian(k, b);
    // Each byte is XORed with a fixed letter.
    b[0] ^= 'Z';
    b[1] ^= 'K';
    b[2] ^= 'S';
    b[3] ^= 'O';
    // The two halves swap places.
    const quint8 c[4] = {b[2], b[3], b[0], b[1]};
    QByteArray r(4, '\0');
    r[0] = static_cast<char>(c[0] ^ marca);
    r[1] = static_cast<char>(c[1] ^ marca);
    // Bytes 0, 1 and 3 carry the swapped key mixed with marca; byte 2 is marca itself.
    r[2] = static_cast<char>(marca);
    r[3] = static_cast<char>(c[3] ^ marca);
    return r;
}

} // namespace zk
