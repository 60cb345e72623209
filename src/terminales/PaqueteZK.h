#pragma once

// The frames of the terminals' TCP protocol (port 4370): a start mark, the
// payload's length, and a payload of command, checksum, session, reply
// number and data, all little-endian.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace zk {

constexpr int kPuerto = 4370;
constexpr int kPrefijo = 8;      // start mark and length
constexpr int kEncabezado = 8;   // command, checksum, session, reply number
constexpr int kMaximoDeDatos = 64 * 1024;

enum Orden : quint16 {
    LeeOpcion = 11,
    Conecta = 1000,
    Sale = 1001,
    Habilita = 1002,
    Deshabilita = 1003,
    Refresca = 1013,
    Autentica = 1102,
    AckOk = 2000,
    AckError = 2001,
    AckDatos = 2002,
    AckNoAutorizado = 2005,
};

struct Paquete {
    quint16 orden = 0;
    quint16 suma = 0;
    quint16 sesion = 0;
    quint16 respuesta = 0;
    QByteArray datos;
};

// The one's-complement sum of the payload's 16-bit words, taking the
// checksum field as zero.
quint16 sumaDeVerificacion(const QByteArray& carga);

// A whole frame, prefix included, with its checksum.
QByteArray arma(quint16 orden, quint16 sesion, quint16 respuesta, const QByteArray& datos = {});

// The payload length a prefix announces; nothing when the bytes are not a
// frame's prefix or the length is out of bounds.
std::optional<int> largoDeCarga(const QByteArray& prefijo);

// A payload into its fields; nothing when it is too short or its checksum
// does not match.
std::optional<Paquete> desarma(const QByteArray& carga);

// What the terminal expects with the authentication command: the numeric
// password scrambled with the session and a tick byte.
QByteArray claveDeComunicacion(quint32 clave, quint16 sesion, quint8 marca = 50);

} // namespace zk
