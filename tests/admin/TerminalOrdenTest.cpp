/*
 * Runs chelvo-admin terminal against TerminalFalsa, a fake device on a local port that expects
 * password 2468. A correct run prints the serial and model and leaves the fake enabled. The
 * password may also come from CHELVO_CLAVE_TERMINAL when --clave is absent. A wrong password, a
 * closed port or a blank IP exits with code 1, bad arguments exit with code 2, and standard output
 * stays empty on every failure.
 */
#include "Orden.h"
#include "support/TerminalFalsa.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalOrden, leeSerialYModeloOMuestraElMensajeDeLaVentana)
{
    TerminalFalsa::Ajustes a;
    a.clave = 2468;
    TerminalFalsa falsa(a);
    const QString puerto = QString::number(falsa.puerto());

    ResultadoDeOrden r = corre({"terminal", "127.0.0.1", "--puerto", puerto, "--clave", "2468"});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("Serial: OIN7030067012345\nModelo: iClock580\n"));
    EXPECT_TRUE(falsa.habilitada());

    qputenv("CHELVO_CLAVE_TERMINAL", "2468");
    r = corre({"terminal", "127.0.0.1", "--puerto", puerto});
    // The variable is removed right after the call, so the cases below run without it.
    qunsetenv("CHELVO_CLAVE_TERMINAL");
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();

    struct Caso {
        QStringList args;
        int codigo;
        const char* error;
    } const casos[] = {
        {{"terminal", "127.0.0.1", "--puerto", puerto, "--clave", "1"}, 1,
         "¡No se ha podido establecer conexión con la terminal!, necesita el password de la terminal, Código de error: -6\n"},
        {{"terminal", "127.0.0.1", "--puerto", QString::number(TerminalFalsa::puertoCerrado())}, 1,
         "¡No se ha podido establecer conexión con la terminal! Código de error: -1\n"},
        {{"terminal", " "}, 1, "¡No se ha seleccionado una estación con IP válida!\n"},
        {{"terminal"}, 2, "Falta la dirección IP de la terminal\n"},
        {{"terminal", "127.0.0.1", "--puerto", "x"}, 2, "--puerto debe ser un número entero\n"},
        {{"terminal", "127.0.0.1", "--puerto", "70000"}, 2, "--puerto debe estar entre 1 y 65535\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        r = corre(c.args);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_TRUE(r.errores.startsWith(QString::fromUtf8(c.error))) << r.errores.toStdString();
        EXPECT_TRUE(r.salida.isEmpty());
    }
}

} // namespace
