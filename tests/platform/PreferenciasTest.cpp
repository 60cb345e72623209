/*
 * Tests the key-value preferences store against a file in a temporary directory. SetUp points
 * Preferencias at a fresh file for each test, and TearDown resets it with an empty path. A missing
 * key reads as an empty string, written values come back unchanged, and key names match without
 * regard to case.
 */
#include "platform/Preferencias.h"

#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class PreferenciasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Must run after the directory check, so that a failed temporary directory stops the test
        // before any preference is written.
        Preferencias::usaArchivo(archivo_);
    }
    void TearDown() override { Preferencias::usaArchivo(QString()); }

    QTemporaryDir dir_;
    // Initialised from dir_, which is declared just above and so is constructed first; the member
    // order is what makes filePath valid here.
    const QString archivo_ = dir_.filePath("Chelvo.conf");
};

TEST_F(PreferenciasTest, FaltanteSeLeeEnBlanco)
{
    EXPECT_EQ(Preferencias::lee("UltimaEmpresa"), "");
    EXPECT_TRUE(Preferencias::lee("UltimaEmpresa").isEmpty());
}

TEST_F(PreferenciasTest, EscribeYLee)
{
    // Values that an INI-backed store could mistake for lists or escapes.
    const QString valores[] = {
        "2",
        "Compañía, S.A. de C.V.",
        "C:\\Chelvo\\Data\\Chelvo.fdb",
        "a=b; \"c\"",
        "  espacios  ",
        "",
    };
    for (const QString& valor : valores) {
        Preferencias::escribe("Valor", valor);
        EXPECT_EQ(Preferencias::lee("Valor"), valor);
    }
    // Writing must create the file on disk, not just hold the values in memory.
    EXPECT_TRUE(QFileInfo::exists(archivo_));
}

TEST_F(PreferenciasTest, NombresSinDistinguirMayusculas)
{
    Preferencias::escribe("UltimaEmpresa", "1");
    EXPECT_EQ(Preferencias::lee("ultimaempresa"), "1");
    // Writing under a differently cased name replaces the existing value instead of adding a
    // second key.
    Preferencias::escribe("ULTIMAEMPRESA", "3");
    EXPECT_EQ(Preferencias::lee("UltimaEmpresa"), "3");
    // One value, kept under its first spelling.
    EXPECT_EQ(QSettings(archivo_, QSettings::IniFormat).childKeys(), QStringList{"UltimaEmpresa"});

    // Removal also ignores case, and afterwards the key reads as empty, like one never written.
    Preferencias::borra("ultimaEMPRESA");
    EXPECT_EQ(Preferencias::lee("UltimaEmpresa"), "");
}

}  // namespace
