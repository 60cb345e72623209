/*
 * Tests the zk frame helpers directly, then the TerminalDeRed client over real loopback TCP
 * against TerminalFalsa. The fake's recorded commands, keypad state and connection count show what
 * the client sent; UltimoError shows how the client classified each failure.
 */
#include "support/TerminalFalsa.h"
#include "terminales/PaqueteZK.h"
#include "terminales/TerminalDeRed.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* texto)
{
    return QByteArray::fromHex(texto);
}

TEST(PaqueteZK, sumaDeVerificacionDeLosEjemplosPublicados)
{
    // Payloads with their checksum field in place, as captured on the wire.
    struct Caso {
        // Each payload carries its checksum already filled in, so sumaDeVerificacion must give the
        // stored value on it and desarma must read the same value back.
        const char* carga;
        quint16 suma;
    } const casos[] = {
        {"0b005a17f38d03005a4b4661636556657273696f6e00", 0x175a},
        {"d007296af38d0a0009", 0x6a29},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carga);
        EXPECT_EQ(zk::sumaDeVerificacion(hex(c.carga)), c.suma);
        const auto p = zk::desarma(hex(c.carga));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->suma, c.suma);
    }
}

TEST(PaqueteZK, marcoArmadoYDesarmado)
{
    // QByteArrayLiteral keeps the embedded NUL, so the data compared later ends with it.
    const QByteArray marco = zk::arma(zk::LeeOpcion, 0x8df3, 7, QByteArrayLiteral("~SerialNumber\0"));
    // Every frame begins with these same four bytes.
    EXPECT_EQ(marco.left(4), hex("5050827d"));
    const auto largo = zk::largoDeCarga(marco.left(zk::kPrefijo));
    ASSERT_TRUE(largo.has_value());
    // The prefix's length field counts exactly what follows the prefix.
    EXPECT_EQ(*largo, marco.size() - zk::kPrefijo);
    const auto p = zk::desarma(marco.mid(zk::kPrefijo));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->orden, zk::LeeOpcion);
    EXPECT_EQ(p->sesion, 0x8df3);
    EXPECT_EQ(p->respuesta, 7);
    EXPECT_EQ(p->datos, QByteArrayLiteral("~SerialNumber\0"));

    // A flipped bit, a foreign start or a short payload are no frame.
    QByteArray danada = marco.mid(zk::kPrefijo);
    // Flipping the low bit of byte 10 changes the payload without its checksum, so desarma must
    // refuse it.
    danada[10] = static_cast<char>(danada[10] ^ 0x01);
    EXPECT_FALSE(zk::desarma(danada).has_value());
    EXPECT_FALSE(zk::largoDeCarga(QByteArrayLiteral("HTTP/1.0")).has_value());
    // Three bytes are too short to hold a header.
    EXPECT_FALSE(zk::desarma(hex("d00729")).has_value());
}

TEST(PaqueteZK, laClaveDependeDeLaClaveYDeLaSesion)
{
    const QByteArray a = zk::claveDeComunicacion(1234, 0x2b1c);
    // The key is always four bytes, whatever the password and session.
    EXPECT_EQ(a.size(), 4);
    EXPECT_EQ(static_cast<quint8>(a[2]), 50);  // the tick byte travels in clear
    EXPECT_NE(a, zk::claveDeComunicacion(1235, 0x2b1c));
    EXPECT_NE(a, zk::claveDeComunicacion(1234, 0x3b1c));
    // The lowest byte of the sum gives way to the tick byte.
    EXPECT_EQ(zk::claveDeComunicacion(0, 0x0100), zk::claveDeComunicacion(0, 0x01ff));
    EXPECT_NE(zk::claveDeComunicacion(0, 0x0100), zk::claveDeComunicacion(0, 0x0200));
}

TEST(TerminalDeRed, leeSerialYModeloYDejaLaTerminalComoEstaba)
{
    // Default settings: no password and Normal mode, so every command is answered.
    TerminalFalsa falsa;
    TerminalDeRed t;
    ASSERT_TRUE(t.ConectaRed(QStringLiteral("127.0.0.1"), falsa.puerto()));
    // The keypad is locked first; falsa.habilitada() going false proves the Deshabilita reached
    // the fake.
    EXPECT_TRUE(t.HabilitaDispositivo(1, false));
    EXPECT_FALSE(falsa.habilitada());
    QString serial, modelo;
    EXPECT_TRUE(t.LeeNumeroDeSerie(1, serial));
    EXPECT_TRUE(t.LeeCodigoDeProducto(1, modelo));
    EXPECT_TRUE(t.RefrescaDatos(1));
    EXPECT_TRUE(t.HabilitaDispositivo(1, true));
    t.Desconecta();
    EXPECT_EQ(serial, QStringLiteral("OIN7030067012345"));
    EXPECT_EQ(modelo, QStringLiteral("iClock580"));
    EXPECT_TRUE(falsa.habilitada());
    EXPECT_EQ(t.UltimoError(), Terminal::kSinError);
    // Each read sent one LeeOpcion, and Desconecta sent Sale.
    const std::vector<quint16> esperadas{zk::Conecta, zk::Deshabilita, zk::LeeOpcion, zk::LeeOpcion,
                                         zk::Refresca, zk::Habilita,    zk::Sale};
    EXPECT_EQ(falsa.ordenes(), esperadas);
}

TEST(TerminalDeRed, claveDeComunicacion)
{
    // Each case pairs the fake's password (none when nullopt) with the one given to the client and
    // whether the session opens.
    struct Caso {
        std::optional<quint32> deLaTerminal;
        int dada;
        bool conecta;
    } const casos[] = {
        {1234u, 1234, true},
        {1234u, 0, false},
        {1234u, 4321, false},
        {0u, 0, true},               // a terminal whose password is 0 still asks for it
        {std::nullopt, 999, true},   // a terminal without password ignores one
        {4294967295u, -1, true},     // the whole 32 bits
    };
    for (const Caso& c : casos) {
        // A fresh fake per case, so no authorization carries over from the one before.
        SCOPED_TRACE(c.dada);
        TerminalFalsa::Ajustes a;
        a.clave = c.deLaTerminal;
        TerminalFalsa falsa(a);
        TerminalDeRed t;
        t.FijaClaveDeComunicacion(c.dada);
        // A refused password is reported as kClaveRechazada, and the read after it fails too.
        EXPECT_EQ(t.ConectaRed(QStringLiteral("127.0.0.1"), falsa.puerto()), c.conecta);
        EXPECT_EQ(t.UltimoError(), c.conecta ? Terminal::kSinError : Terminal::kClaveRechazada);
        QString serial;
        EXPECT_EQ(t.LeeNumeroDeSerie(1, serial), c.conecta);
        t.Desconecta();
    }
}

TEST(TerminalDeRed, sinConexionORespuestaExtrana)
{
    {
        TerminalDeRed t;
        // Nothing listens on that port, so the connect fails and the serial is left untouched.
        EXPECT_FALSE(t.ConectaRed(QStringLiteral("127.0.0.1"), TerminalFalsa::puertoCerrado()));
        EXPECT_EQ(t.UltimoError(), Terminal::kSinConexion);
        QString serial = QStringLiteral("sin tocar");
        EXPECT_FALSE(t.LeeNumeroDeSerie(1, serial));
        EXPECT_EQ(serial, QStringLiteral("sin tocar"));
    }
    {
        // Names are never looked up: only the address typed is reached.
        TerminalFalsa falsa;
        TerminalDeRed t;
        // A name, an empty text, an out-of-range octet or an address with trailing text is refused
        // before any connection, which conexiones() staying 0 confirms.
        for (const char* ip : {"localhost", "", "300.1.1.1", "127.0.0.1; rm -rf /"}) {
            SCOPED_TRACE(ip);
            EXPECT_FALSE(t.ConectaRed(QString::fromLatin1(ip), falsa.puerto()));
            EXPECT_EQ(t.UltimoError(), Terminal::kSinConexion);
        }
        EXPECT_EQ(falsa.conexiones(), 0);
    }
    {
        TerminalFalsa::Ajustes a;
        a.modo = TerminalFalsa::Modo::Basura;
        TerminalFalsa falsa(a);
        TerminalDeRed t;
        // Bytes that are no frame count as kRespuestaExtrana, not as a lost connection.
        EXPECT_FALSE(t.ConectaRed(QStringLiteral("127.0.0.1"), falsa.puerto()));
        EXPECT_EQ(t.UltimoError(), Terminal::kRespuestaExtrana);
    }
    {
        // Connected, but the terminal never answers: given up after the wait.
        TerminalFalsa::Ajustes a;
        a.modo = TerminalFalsa::Modo::Muda;
        TerminalFalsa falsa(a);
        TerminalDeRed t;
        // The fake accepts and stays silent, so the failure is kSinConexion once the client stops
        // waiting.
        EXPECT_FALSE(t.ConectaRed(QStringLiteral("127.0.0.1"), falsa.puerto()));
        EXPECT_EQ(t.UltimoError(), Terminal::kSinConexion);
    }
}

TEST(TerminalDeRed, unaRespuestaPerdidaTerminaLaSesion)
{
    TerminalFalsa::Ajustes a;
    a.modo = TerminalFalsa::Modo::CallaTrasConectar;
    TerminalFalsa falsa(a);
    TerminalDeRed t;
    // In CallaTrasConectar the Conecta is still acknowledged, so the session opens.
    ASSERT_TRUE(t.ConectaRed(QStringLiteral("127.0.0.1"), falsa.puerto()));
    QString serial, modelo;
    EXPECT_FALSE(t.LeeNumeroDeSerie(1, serial));
    EXPECT_EQ(t.UltimoError(), Terminal::kSinConexion);
    // The next steps are not even sent.
    EXPECT_FALSE(t.LeeCodigoDeProducto(1, modelo));
    EXPECT_FALSE(t.HabilitaDispositivo(1, true));
    EXPECT_EQ(t.UltimoError(), Terminal::kSinConexion);
    t.Desconecta();
    // Only Conecta and one LeeOpcion reached the fake: after the lost answer the client sent
    // neither the second read, the Habilita nor the Sale.
    EXPECT_EQ(falsa.ordenes(), (std::vector<quint16>{zk::Conecta, zk::LeeOpcion}));
}

TEST(TerminalDeRed, unaLecturaRechazadaNoCortaLaSesion)
{
    TerminalFalsa::Ajustes a;
    a.fallaSerial = true;
    TerminalFalsa falsa(a);
    TerminalDeRed t;
    ASSERT_TRUE(t.ConectaRed(QStringLiteral("127.0.0.1"), falsa.puerto()));
    QString serial = QStringLiteral("anterior"), modelo;
    // An AckError to one read is kRespuestaExtrana and leaves the serial as it was, yet the next
    // read on the same session succeeds.
    EXPECT_FALSE(t.LeeNumeroDeSerie(1, serial));
    EXPECT_EQ(serial, QStringLiteral("anterior"));
    EXPECT_EQ(t.UltimoError(), Terminal::kRespuestaExtrana);
    EXPECT_TRUE(t.LeeCodigoDeProducto(1, modelo));
    EXPECT_EQ(modelo, QStringLiteral("iClock580"));
    t.Desconecta();
}

} // namespace
