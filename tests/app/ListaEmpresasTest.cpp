/*
 * Checks the company list file. LeeEmpresas reads an INI-style file section by section and skips
 * sections without a Num key. EscribeEmpresas rewrites the list, numbering the sections from 1,
 * with CRLF line ends and permissions for the owner only. Registrada compares a connection against
 * the listed rows: it trims and ignores case on the name, server and user, trims the path, and
 * compares the password text exactly.
 */
#include "app/ListaEmpresas.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

namespace {

// Writes the raw bytes as given, so the CRLF line ends of the test text reach the file unchanged.
void escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ListaEmpresas, leeSeccionesConNumYReescribe)
{
    QTemporaryDir dir;
    const QString ruta = rutaListaDeEmpresas(dir.path() + u'/');
    // Section [3] has no Num and is dropped, so three rows come back. The value of ClaveDeAcceso
    // itself contains '=', and it is read back whole.
    escribe(ruta, "[1]\r\nNum=1\r\nRazonSocial=Uno\r\nServidor=localhost\r\nDataBase=C:\\a.fdb\r\n"
                  "NombreDeUsuario=SYSDBA\r\nClaveDeAcceso=abc=\r\n"
                  "[2]\r\nNum=2\r\nRazonSocial=Dos\r\n"
                  "[3]\r\nRazonSocial=Sin Num\r\n"
                  "[5]\r\nNum=5\r\nRazonSocial=Cinco\r\n");
    auto filas = LeeEmpresas(ruta);
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].DataBase, QStringLiteral("C:\\a.fdb"));
    EXPECT_EQ(filas[0].ClaveDeAcceso, QStringLiteral("abc="));
    EXPECT_EQ(filas[2].Num, 5);
    EXPECT_EQ(filas[2].RazonSocial, QStringLiteral("Cinco"));

    // Removing the middle row leaves Num values 1 and 5; once rewritten, the file has them as
    // sections [1] and [2].
    filas.erase(filas.begin() + 1);
    ASSERT_TRUE(EscribeEmpresas(ruta, filas));
    const auto releidas = LeeEmpresas(ruta);
    ASSERT_EQ(releidas.size(), 2u);
    EXPECT_EQ(releidas[1].Num, 2);
    EXPECT_EQ(releidas[1].RazonSocial, QStringLiteral("Cinco"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("[1]\r\nNum=1\r\nRazonSocial=Uno\r\n"));
    EXPECT_TRUE(bytes.contains("[2]\r\nNum=2\r\nRazonSocial=Cinco\r\n"));
    EXPECT_FALSE(bytes.contains("[5]"));
    namespace fs = std::filesystem;
    // The mode, masked to its permission bits, must be exactly owner read and write.
    EXPECT_EQ(fs::status(ruta.toStdString()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ListaEmpresas, registradaComparaSinMayusculasYClaveExacta)
{
    std::vector<EmpresaListada> filas = {{1, "Muebles Finos", "localhost", "/datos/m.fdb", "SYSDBA", "QUJD"}};
    EXPECT_TRUE(Registrada(filas, " muebles finos ", "LOCALHOST", "/datos/m.fdb ", "sysdba", "QUJD"));
    EXPECT_FALSE(Registrada(filas, "Muebles Finos", "localhost", "/datos/m.fdb", "SYSDBA", "qujd"));
    EXPECT_FALSE(Registrada(filas, "Muebles Finos", "otro", "/datos/m.fdb", "SYSDBA", "QUJD"));
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(LeeEmpresas(QStringLiteral("/no/existe/Empresas25.ini")).empty());
}

} // namespace
