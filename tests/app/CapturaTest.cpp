/*
 * Drives the "captura" command to render windows to PNG files without a display, through corre()
 * and its exit code, output and error text. One demonstration company database is created on first
 * use and shared by every call in the binary. The tests check each option's picture size, the
 * default size, the terminals dialog, and the exit codes and messages for bad arguments or a
 * database that does not open.
 */
#include "admin/Orden.h"
#include "app/Opciones.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

// One demonstration company for every picture of this binary.
const QString& empresaDemo()
{
    // The function-local static runs the lambda only once, so "crear ... --demo" runs once and
    // later calls reuse the file. A failed creation is reported, but the path is still returned.
    static const QString ruta = [] {
        const QString r = basesDePrueba::carpeta() + QStringLiteral("/captura-demo.fdb");
        const ResultadoDeOrden c = corre({"crear", r, "--demo"});
        EXPECT_EQ(c.codigo, 0) << c.errores.toStdString();
        return r;
    }();
    return ruta;
}

// Every option gives a picture of the size asked for, without a display.
TEST(Captura, cadaOpcionDaSuImagen)
{
    QTemporaryDir carpeta;
    // Each listed option is drawn to its own file named by its number, at 800 by 600. The image
    // read back must have that size.
    for (const Opcion& o : opciones()) {
        const QString png = carpeta.filePath(QStringLiteral("opcion-%1.png").arg(o.numero));
        const ResultadoDeOrden r =
            corre({"captura", empresaDemo(), QString::number(o.numero), png, "--ancho", "800", "--alto", "600"});
        EXPECT_EQ(r.codigo, 0) << o.numero << ": " << r.errores.toStdString();
        const QImage imagen(png);
        EXPECT_EQ(imagen.size(), QSize(800, 600)) << o.numero;
    }
    // The default size.
    const QString png = carpeta.filePath(QStringLiteral("bitacora.png"));
    // Without --ancho and --alto the picture is 1024 by 720.
    ASSERT_EQ(corre({"captura", empresaDemo(), "49", png}).codigo, 0);
    EXPECT_EQ(QImage(png).size(), QSize(1024, 720));
    // The terminals dialog of the tool bar has no option number; a missing
    // terminal only says so.
    const QString estaciones = carpeta.filePath(QStringLiteral("estaciones.png"));
    // "estaciones" is taken in place of an option number. Asking for terminal 3, which the demo
    // data lacks, still exits with 0 and prints the notice on standard output.
    const ResultadoDeOrden r = corre({"captura", empresaDemo(), "estaciones", estaciones, "--clave", "3"});
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("La Estación 3 no ha sido registrada\n"));
    EXPECT_EQ(QImage(estaciones).size(), QSize(1024, 720));
}

TEST(Captura, usoIncorrectoYBaseQueNoAbre)
{
    QTemporaryDir carpeta;
    const QString png = carpeta.filePath(QStringLiteral("x.png"));
    // Exit code 2 marks usage errors: an unknown option, missing arguments, a bad value, or a key
    // or tab the window does not take. Exit code 1 marks a database that cannot be opened. Each
    // expected text only has to appear somewhere in the error output.
    const struct {
        QStringList args;
        int codigo;
        const char* texto;
    } casos[] = {
        {{"captura", empresaDemo(), "99", png}, 2, "La opción 99 no existe"},
        {{"captura", empresaDemo(), "uno", png}, 2, "La opción uno no existe"},
        {{"captura", empresaDemo(), "49"}, 2, "Faltan la ruta, la opción o el archivo de la imagen"},
        {{"captura", empresaDemo(), "49", png, "--ancho", "ancho"}, 2, "El valor de --ancho debe ser"},
        {{"captura", empresaDemo(), "49", png, "--clave", "5"}, 2, "no muestra registros por su clave"},
        {{"captura", empresaDemo(), "26", png, "--pestana", "0"}, 2, "El valor de --pestana debe ser"},
        {{"captura", empresaDemo(), "26", png, "--pestana", "8"}, 2, "La ventana de la opción 26 no tiene la pestaña 8"},
        {{"captura", carpeta.filePath(QStringLiteral("no-existe.fdb")), "49", png}, 1,
         "No se pudo abrir la base de datos"},
    };
    for (const auto& c : casos) {
        const ResultadoDeOrden r = corre(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.texto))) << r.errores.toStdString();
    }
    // A tab that exists is brought forward.
    EXPECT_EQ(corre({"captura", empresaDemo(), "26", png, "--clave", "6", "--pestana", "7"}).codigo, 0);

    // The messages shown on the way are printed, one a line.
    const ResultadoDeOrden r = corre({"captura", carpeta.filePath(QStringLiteral("no-existe.fdb")), "49", png});
    // Messages the run would show in dialogs go to standard output, each ending in a newline.
    EXPECT_TRUE(r.salida.startsWith(QStringLiteral("Error en el acceso al sistema \n\nNo se encontró el archivo")))
        << r.salida.toStdString();
    // The printed text holds no carriage returns, even where the message text itself uses them.
    EXPECT_FALSE(r.salida.contains(u'\r'));
}

} // namespace
