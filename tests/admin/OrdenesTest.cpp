/*
 * Checks chelvo-admin's crear, verificar, actualizar, checar and version commands through corre,
 * covering success, refusals and cleanup after a failure. Exit code 0 means success, 1 a failure
 * while working on a file or database, and 2 a command line the tool refuses. Messages go to the
 * error stream in Spanish. Each test uses its own file name in the test folder, and
 * segundaCreacionDiceQueYaExiste also runs against the shared test server.
 */
#include "admin/Orden.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"
#include "support/ServidorPrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

ResultadoDeOrden admin(const QStringList& args)
{
    return corre(args);
}

// Builds a path inside the test folder. Tests pass distinct names, so no two of them share a
// database.
QString rutaNueva(const QString& nombre)
{
    return basesDePrueba::carpeta() + u'/' + nombre;
}

TEST(ChelvoAdmin, creaYVerificaUnaEmpresa)
{
    const QString ruta = rutaNueva(QStringLiteral("nueva.fdb"));
    const ResultadoDeOrden r = admin({"crear", ruta, "--razon-social", "Muebles Ñuñoa, S.A.", "--tipo-nomina", "1"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("Base de datos creada")));
    namespace fs = std::filesystem;
    // Masking with perms::all keeps only the permission bits, so the file must be readable and
    // writable by its owner and grant nothing to group or others.
    EXPECT_EQ(fs::status(ruta.toStdString()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    const ResultadoDeOrden v = admin({"verificar", ruta});
    EXPECT_EQ(v.codigo, 0) << v.salida.toStdString() << v.errores.toStdString();
    EXPECT_EQ(v.salida, QStringLiteral("El esquema está completo.\n"));
}

// A database that cannot be opened is explained in Spanish, one line each.
TEST(ChelvoAdmin, fallaDeConexionEnEspanol)
{
    const QString ruta = rutaNueva(QStringLiteral("no-existe.fdb"));
    // All three commands try to open the same missing file and must fail with exit code 1 and the
    // same one-line message. The error text must carry no carriage return.
    const ResultadoDeOrden casos[] = {admin({"verificar", ruta}), admin({"actualizar", ruta}),
                                      admin({"checar", ruta, "1", "2026-12-16 08:00:00"})};
    for (const ResultadoDeOrden& r : casos) {
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.errores.contains(QStringLiteral("No se encontró el archivo de la base de datos «%1».\n").arg(ruta)))
            << r.errores.toStdString();
        EXPECT_FALSE(r.errores.contains(u'\r')) << r.errores.toStdString();
    }
}

TEST(ChelvoAdmin, noSobrescribeUnArchivoExistente)
{
    const QString ruta = rutaNueva(QStringLiteral("existente.fdb"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos de otra empresa");
    }
    // crear on a path that already holds a file must exit with code 1 and leave the file's bytes
    // exactly as they were.
    const ResultadoDeOrden r = admin({"crear", ruta});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("ya existe"))) << r.errores.toStdString();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("datos de otra empresa"));
}

// A second crear on the same path, embedded or over TCP, refuses in
// Spanish and leaves the first company whole.
TEST(ChelvoAdmin, segundaCreacionDiceQueYaExiste)
{
    ServidorPrueba& s = ServidorPrueba::instancia();
    const QString enServidor = s.carpetaDatos() + QStringLiteral("/dos-veces.fdb");
    // The same refusal is tested for a local path and for a path on the test server reached with
    // --servidor and --clave. Only the server case names the server in its message.
    const struct {
        QStringList conexion;
        QString texto;
    } casos[] = {
        {{rutaNueva(QStringLiteral("dos-veces.fdb"))},
         QStringLiteral("El archivo %1 ya existe; no se sobrescribe\n").arg(rutaNueva(QStringLiteral("dos-veces.fdb")))},
        {{enServidor, "--servidor", s.servidor(), "--clave", s.clave()},
         QStringLiteral("El archivo %1 ya existe en el servidor %2; no se sobrescribe\n").arg(enServidor, s.servidor())},
    };
    for (const auto& c : casos) {
        const ResultadoDeOrden primera = admin(QStringList{"crear"} + c.conexion);
        ASSERT_EQ(primera.codigo, 0) << primera.errores.toStdString();
        // The second crear asks for a different company name and must fail. The verificar that
        // follows shows the first database still has its full schema.
        const ResultadoDeOrden segunda = admin(QStringList{"crear"} + c.conexion + QStringList{"--razon-social", "Otra"});
        EXPECT_EQ(segunda.codigo, 1);
        EXPECT_EQ(segunda.errores, c.texto);
        const ResultadoDeOrden v = admin(QStringList{"verificar"} + c.conexion);
        EXPECT_EQ(v.salida, QStringLiteral("El esquema está completo.\n")) << v.errores.toStdString();
    }
}

TEST(ChelvoAdmin, fallaLimpioSinDejarNada)
{
    // A path whose parent folder is missing must fail without creating the folder or the file.
    const QString enCarpetaFaltante = rutaNueva(QStringLiteral("no-existe/empresa.fdb"));
    const ResultadoDeOrden r = admin({"crear", enCarpetaFaltante});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("No existe la carpeta"))) << r.errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(enCarpetaFaltante));
    EXPECT_FALSE(QFileInfo::exists(rutaNueva(QStringLiteral("no-existe"))));

    // A failure after the tables exist (a company name longer than its
    // column) removes the half-built database.
    const QString ruta = rutaNueva(QStringLiteral("a-medias.fdb"));
    // The 101-character name passes the command line but fails when the company row is written.
    // The error text is the database-update message, and the file must be gone afterwards.
    const ResultadoDeOrden largo = admin({"crear", ruta, "--razon-social", QString(101, u'x')});
    EXPECT_EQ(largo.codigo, 1);
    EXPECT_TRUE(largo.errores.contains(QStringLiteral("Error al actualizar los datos"))) << largo.errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

TEST(ChelvoAdmin, usoIncorrectoExplicaEnEspanol)
{
    // Command-line misuse exits with code 2 and a specific message. A well-formed verificar on a
    // missing file exits with code 1 and an "Error: " prefix instead.
    struct Caso {
        QStringList args;
        int codigo;
        const char* texto;
    } casos[] = {
        {{}, 2, "Uso: chelvo-admin"},
        {{"crear"}, 2, "Falta la ruta de la base de datos"},
        {{"crear", "x.fdb", "--color", "rojo"}, 2, "Opción desconocida: --color"},
        {{"crear", "x.fdb", "--servidor"}, 2, "Falta el valor de --servidor"},
        {{"crear", "x.fdb", "--tipo-nomina", "7"}, 2, "El tipo de nómina debe ser 0, 1 o 2"},
        {{"borrar"}, 2, "Orden desconocida"},
        {{"verificar", rutaNueva(QStringLiteral("no-hay.fdb"))}, 1, "Error: "},
    };
    for (const Caso& c : casos) {
        const ResultadoDeOrden r = admin(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.errores.contains(QString::fromUtf8(c.texto))) << r.errores.toStdString();
    }
    // x.fdb is a relative path, so this shows the rejected crear calls left no file in the working
    // directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("x.fdb")));
    for (const char* orden : {"crear", "verificar", "version"}) {
        const ResultadoDeOrden r = admin({QString::fromLatin1(orden), "--help"});
        EXPECT_EQ(r.codigo, 0);
        EXPECT_TRUE(r.salida.startsWith(QStringLiteral("Uso: chelvo-admin ") + QString::fromLatin1(orden)));
    }
    // version prints only the version string and a newline.
    EXPECT_EQ(admin({"version"}).salida, QStringLiteral("Chelvo 2.5.60\n"));
}

} // namespace
