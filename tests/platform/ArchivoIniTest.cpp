/*
 * Tests ArchivoIni, an INI reader and writer, against byte-exact expectations. Some tests build an
 * object from in-memory bytes through desde and inspect contenido; others work in a temporary
 * folder and compare the file read back with leeBytes. Reading is checked for case-insensitive
 * lookups, trimming, quote handling, duplicate keys and sections, and integer parsing. Writing is
 * checked for keeping untouched lines as they were, inserting new keys after a section's last key,
 * and ending inserted lines with CR LF. The saving tests check that a failed guarda leaves no new
 * file and keeps the old bytes.
 */
#include "platform/ArchivoIni.h"

#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never equals a
// non-empty expected content.
QByteArray leeBytes(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper, not from the calling test, so after
// a failed open the caller carries on.
void escribeBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(bytes);
}

// Uses a default-constructed object, so parsing and contenido are exercised without touching disk.
ArchivoIni desde(const QByteArray& bytes)
{
    ArchivoIni ini;
    ini.cargaContenido(bytes);
    return ini;
}

// Each test gets its own temporary folder, which is deleted with the fixture; ruta resolves a file
// name inside it.
class ArchivoIniEnDisco : public ::testing::Test
{
protected:
    QString ruta(const QString& nombre) const { return dir_.filePath(nombre); }
    QTemporaryDir dir_;
};

TEST_F(ArchivoIniEnDisco, EscribeDosSeccionesByteAByte)
{
    const QString archivo = ruta("Chelvo.ini");
    {
        // The scope destroys the writer before the bytes are read back. cargado is false here
        // because the file does not exist yet.
        ArchivoIni ini(archivo);
        EXPECT_FALSE(ini.cargado());
        ini.escribeCadena("1", "Nombre", "Compañía, S.A. de C.V.");
        ini.escribeCadena("1", "Ruta", "C:\\Chelvo\\Data\\Chelvo.fdb");
        ini.escribeCadena("2", "Nombre", "Otra; \"la buena\" a=b");
        ini.escribeCadena("2", "Servidor", "10.0.0.5");
        // Usuario is written last but is expected after Ruta: a new key in an existing section
        // goes after that section's last key, not at the end of the file.
        ini.escribeCadena("1", "Usuario", "SYSDBA");
        ASSERT_TRUE(ini.guarda()) << ini.error().toStdString();
    }

    // Non-ASCII letters take one byte each and every line ends in CR LF. Commas, semicolons,
    // quotes and a second equals sign inside values are written with no escaping.
    const QByteArray esperado = "[1]\r\n"
                                "Nombre=Compa\xF1\xED" "a, S.A. de C.V.\r\n"
                                "Ruta=C:\\Chelvo\\Data\\Chelvo.fdb\r\n"
                                "Usuario=SYSDBA\r\n"
                                "[2]\r\n"
                                "Nombre=Otra; \"la buena\" a=b\r\n"
                                "Servidor=10.0.0.5\r\n";
    EXPECT_EQ(leeBytes(archivo), esperado);

    const ArchivoIni leido(archivo);
    EXPECT_TRUE(leido.cargado());
    EXPECT_EQ(leido.leeCadena("1", "Nombre"), "Compañía, S.A. de C.V.");
    EXPECT_EQ(leido.leeCadena("1", "Ruta"), "C:\\Chelvo\\Data\\Chelvo.fdb");
    EXPECT_EQ(leido.leeCadena("2", "Nombre"), "Otra; \"la buena\" a=b");
    EXPECT_EQ(leido.secciones(), (QStringList{"1", "2"}));
    EXPECT_EQ(leido.claves("1"), (QStringList{"Nombre", "Ruta", "Usuario"}));
    // Loading and regenerating with no edits reproduces the saved bytes exactly.
    EXPECT_EQ(leido.contenido(), esperado);
}

TEST(ArchivoIni, LeeComoWindows)
{
    // Hand-edited: LF only, blanks around names and values, comments,
    // a duplicated key and section, an unterminated last line.
    const ArchivoIni ini = desde("; empresas\n"
                                 "[Empresas]\n"
                                 "  Ultima = 2 \n"
                                 "Nombre=Uno\n"
                                 "NOMBRE=ignorado\n"
                                 "\n"
                                 "[ Conexion ]\r\n"
                                 "Servidor=\r\n"
                                 "Clave=\"  con espacios  \"\r\n"
                                 "Cita='a'\r\n"
                                 "Media=\"abierta\r\n"
                                 "; Ruta=comentada\r\n"
                                 "sin igual\r\n"
                                 "[empresas]\r\n"
                                 "Otra=oculta\r\n"
                                 "[Final]\r\n"
                                 "Ultimo=si");
    const struct { const char* seccion; const char* clave; const char* esperado; } casos[] = {
        {"empresas", "ultima", "2"},
        {"EMPRESAS", "nombre", "Uno"},
        {"conexion", "servidor", ""},
        {"Conexion", "Clave", "  con espacios  "},  // one enclosing pair of quotes is dropped
        {"Conexion", "Cita", "a"},
        {"Conexion", "Media", "\"abierta"},
        {"Conexion", "Ruta", "<none>"},
        {"Conexion", "sin igual", "<none>"},
        {"Empresas", "Otra", "<none>"},  // only the first section of a name counts
        {"Final", "Ultimo", "si"},
        {"NoExiste", "Nombre", "<none>"},
    };
    // The section and key streamed on failure identify which case broke.
    for (const auto& caso : casos)
        EXPECT_EQ(ini.leeCadena(caso.seccion, caso.clave, "<none>"), caso.esperado)
            << caso.seccion << "/" << caso.clave;

    // Sections keep the spelling of their first appearance, and "[ Conexion ]" is trimmed. The
    // later [empresas] is not listed a second time.
    EXPECT_EQ(ini.secciones(), (QStringList{"Empresas", "Conexion", "Final"}));
    // NOMBRE duplicates Nombre ignoring case, so only the first spelling is listed.
    EXPECT_EQ(ini.claves("empresas"), (QStringList{"Ultima", "Nombre"}));
    // The commented Ruta line and "sin igual", which has no equals sign, are not keys.
    EXPECT_EQ(ini.claves("Conexion"), (QStringList{"Servidor", "Clave", "Cita", "Media"}));
    EXPECT_TRUE(ini.existeSeccion("FINAL"));
    EXPECT_FALSE(ini.existeSeccion("Ruta"));
    EXPECT_TRUE(ini.existeClave("conexion", "SERVIDOR"));
    EXPECT_FALSE(ini.existeClave("Conexion", "Ruta"));
    EXPECT_TRUE(ini.claves("NoExiste").isEmpty());
}

TEST(ArchivoIni, LeeEntero)
{
    const ArchivoIni ini = desde("[N]\r\nA=12\r\nB=-5\r\nC= 7 \r\nD=12abc\r\nE=abc\r\nF=\r\nG=\"42\"\r\n"
                                 "H=4294967297\r\n");
    // Values are trimmed and unquoted before parsing the leading integer. D gives 12 from "12abc",
    // E has no digits and gives 0, and blank F gives the default. H is 2^32 + 1, which wraps to 1
    // in 32 bits.
    const struct { const char* clave; int esperado; } casos[] = {
        {"A", 12}, {"B", -5}, {"C", 7}, {"D", 12}, {"E", 0},
        {"F", 99},  // blank counts as missing
        {"G", 42}, {"H", 1},  // wraps like the Windows parser
        {"Z", 99},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ini.leeEntero("N", caso.clave, 99), caso.esperado) << caso.clave;
}

TEST(ArchivoIni, CambiarUnValorLoDejaEnSuLugar)
{
    ArchivoIni ini = desde("; no tocar\n"
                           "[General]\n"
                           "Empresa=1\n"
                           "Idioma=es\n"
                           "\n"
                           "[Ventana]\r\n"
                           "Ancho=800");
    ini.escribeCadena("general", "EMPRESA", "2");   // keeps its first spelling
    ini.escribeCadena("General", "Tema", "claro");  // after the last key, before the blank line
    ini.escribeCadena("Ventana", "Alto", "600");    // the unterminated line gets its CR LF
    ini.escribeCadena("Nueva", "Clave", "valor");
    ini.escribeEntero("Ventana", "Ancho", 1024);

    // Untouched lines keep their LF endings and the leading comment, and only inserted lines get
    // CR LF. Ancho is replaced where it stood rather than appended, and the new section goes at
    // the end.
    EXPECT_EQ(ini.contenido(), "; no tocar\n"
                               "[General]\n"
                               "Empresa=2\n"
                               "Idioma=es\n"
                               "Tema=claro\r\n"
                               "\n"
                               "[Ventana]\r\n"
                               "Ancho=1024\r\n"
                               "Alto=600\r\n"
                               "[Nueva]\r\n"
                               "Clave=valor\r\n");
}

TEST(ArchivoIni, BorraClavesYSecciones)
{
    ArchivoIni ini = desde("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
    // Section and key names match ignoring case, so this removes x from the first [A]. The next
    // two calls name a missing key and a missing section and change nothing.
    ini.borraClave("a", "X");
    ini.borraClave("A", "noexiste");
    ini.borraClave("noexiste", "x");
    // The later [a] section, and its key w, are left alone by borraClave.
    EXPECT_EQ(ini.contenido(), "[A]\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");

    // Unlike lookups, which see only the first matching section, borraSeccion removes both [A] and
    // [a] along with their keys.
    ini.borraSeccion("A");
    EXPECT_EQ(ini.contenido(), "[B]\r\nz=3\r\n");
    EXPECT_FALSE(ini.existeSeccion("a"));
}

TEST(ArchivoIni, CaracterSinFormaEnWindows1252)
{
    ArchivoIni ini;
    ini.escribeCadena("S", "Marca", "listo ✓");
    // contenido reports through the pointer whether the conversion lost characters. The check mark
    // has no Windows-1252 form, so it is written as "?".
    bool exacto = true;
    EXPECT_EQ(ini.contenido(&exacto), "[S]\r\nMarca=listo ?\r\n");
    EXPECT_FALSE(exacto);
}

TEST_F(ArchivoIniEnDisco, EscribeInmediatoConservaLoDemas)
{
    const QString archivo = ruta("conf.ini");
    escribeBytes(archivo, "[A]\nx=1\n; nota\n");
    ASSERT_TRUE(ArchivoIni::escribeInmediato(archivo, "a", "y", "Año 2026"));
    // The new key goes after x and before the comment, with CR LF. The existing LF lines stay as
    // they were, and the section was found ignoring case.
    EXPECT_EQ(leeBytes(archivo), "[A]\nx=1\ny=A\xF1o 2026\r\n; nota\n");
}

TEST_F(ArchivoIniEnDisco, GuardarFallidoNoDejaNadaAMedias)
{
    // A folder that does not exist.
    const QString sinCarpeta = ruta("no/existe/Chelvo.ini");
    ArchivoIni ini(sinCarpeta);
    ini.escribeCadena("S", "k", "v");
    EXPECT_FALSE(ini.guarda());
    EXPECT_FALSE(ini.error().isEmpty());
    // No file appears at the target path after the failed save.
    EXPECT_FALSE(QFileInfo::exists(sinCarpeta));

    // A path taken by a folder.
    const QString carpeta = ruta("carpeta");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ArchivoIni sobreCarpeta(carpeta);
    sobreCarpeta.escribeCadena("S", "k", "v");
    EXPECT_FALSE(sobreCarpeta.guarda());
    // The folder is still a folder; the failed save did not replace it.
    EXPECT_TRUE(QFileInfo(carpeta).isDir());

    // An existing file in a folder we may not write to: the old bytes stay.
    const QString soloLectura = ruta("ro");
    ASSERT_TRUE(QDir().mkpath(soloLectura));
    const QString archivo = soloLectura + "/Chelvo.ini";
    escribeBytes(archivo, "[S]\r\nk=viejo\r\n");
    // Removing write permission from the folder blocks both new and replacement files. The probe
    // file tells whether the process ignores permissions, as root does.
    QFile::setPermissions(soloLectura, QFile::ReadOwner | QFile::ExeOwner);
    QFile prueba(soloLectura + "/prueba");
    const bool puedeEscribir = prueba.open(QIODevice::WriteOnly);
    if (puedeEscribir)
        prueba.remove();
    if (!puedeEscribir) {
        ArchivoIni existente(archivo);
        existente.escribeCadena("S", "k", "nuevo");
        EXPECT_FALSE(existente.guarda());
        EXPECT_EQ(leeBytes(archivo), "[S]\r\nk=viejo\r\n");
        // Only the original file remains, so no temporary copy is left beside it.
        EXPECT_EQ(QDir(soloLectura).entryList(QDir::Files), QStringList{"Chelvo.ini"});
    }
    // Permissions are restored before any skip so that QTemporaryDir can delete the folder.
    QFile::setPermissions(soloLectura, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // GTEST_SKIP returns from the test, so it comes after the permissions are restored.
    if (puedeEscribir)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
}

}  // namespace
