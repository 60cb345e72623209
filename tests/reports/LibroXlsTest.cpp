/*
 * Tests the LibroXls workbook writer by saving each book to a temporary folder and reading it back
 * with LeeXls. LeeXls returns the sheet names, the cells keyed by address, the column widths and
 * the page settings as JSON. The cases cover typed cells, bold text and number formats, page
 * setup, a large shared-string table, and invalid sheet names and paths.
 */
#include "reports/LibroXls.h"
#include "support/LeeXls.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// The folder is removed on return, so the file is read before then; a failed save shows up as
// non-empty text from guarda.
QJsonObject escribeYLee(const LibroXls& libro)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("libro.xls"));
    EXPECT_EQ(libro.guarda(ruta), QString());
    return LeeXls(ruta);
}

} // namespace

TEST(LibroXls, celdasFormatosYPagina)
{
    LibroXls libro(QStringLiteral("Chelvo => NOI"));
    // Row and column indices start at zero: (0, 0) is A1 and (2, 2) is C3.
    libro.texto(0, 0, QStringLiteral("Clave"), true);
    libro.texto(0, 1, QStringLiteral("Días por semana"), true);
    libro.numero(1, 0, 12, QStringLiteral("##########0"));
    libro.numero(1, 1, 1.5, QStringLiteral("##0.00"));
    libro.texto(1, 2, QStringLiteral("A12"));
    libro.numero(2, 0, 7, QStringLiteral("##########0"));
    libro.texto(2, 2, QStringLiteral("A12"));  // shared string used twice
    libro.anchoDeColumna(1, 17);
    // Only the scale is set; the other page values checked below come from the book as
    // constructed.
    libro.pagina.escala = 35;
    const QJsonObject r = escribeYLee(libro);

    EXPECT_EQ(r["hojas"].toArray(), QJsonArray({QStringLiteral("Chelvo => NOI")}));
    const QJsonObject c = r["celdas"].toObject();
    // Seven cells were written, one for each texto or numero call.
    EXPECT_EQ(c.size(), 7);
    EXPECT_EQ(c["A1"]["valor"].toString(), QStringLiteral("Clave"));
    EXPECT_TRUE(c["A1"]["negrita"].toBool());
    EXPECT_EQ(c["B1"]["valor"].toString(), QStringLiteral("Días por semana"));
    EXPECT_FALSE(c["A2"]["negrita"].toBool());
    EXPECT_EQ(c["A2"]["tipo"].toString(), QStringLiteral("numero"));
    EXPECT_EQ(c["A2"]["formato"].toString(), QStringLiteral("##########0"));
    EXPECT_DOUBLE_EQ(c["B2"]["valor"].toDouble(), 1.5);
    EXPECT_EQ(c["B2"]["formato"].toString(), QStringLiteral("##0.00"));
    EXPECT_EQ(c["C2"]["tipo"].toString(), QStringLiteral("texto"));
    EXPECT_EQ(c["C3"]["valor"].toString(), QStringLiteral("A12"));
    EXPECT_EQ(c["A3"]["formato"].toString(), QStringLiteral("##########0"));
    // Column index 1 is column B.
    EXPECT_DOUBLE_EQ(r["anchos"]["B"].toDouble(), 17.0);

    const QJsonObject p = r["pagina"].toObject();
    EXPECT_EQ(p["cuadricula"].toInt(), 0);
    EXPECT_EQ(p["centrado"].toInt(), 1);
    EXPECT_EQ(p["papel"].toInt(), 1);
    EXPECT_EQ(p["escala"].toInt(), 35);
    EXPECT_TRUE(p["horizontal"].toBool());
    EXPECT_DOUBLE_EQ(p["superior"].toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(p["inferior"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(p["izquierdo"].toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(p["derecho"].toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(p["encabezado"].toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(p["pie"].toDouble(), 0.3);
}

// Many and long strings run the shared-string table over several records;
// every cell must still read back whole.
TEST(LibroXls, tablaDeCadenasEnVariosRegistros)
{
    LibroXls libro(QStringLiteral("Hoja"));
    // A 9000-character string in A1, then names in rows 1 to 1999 of column B; B2000 holds the
    // last of them.
    const QString larga = QString(9000, QChar(u'ñ'));
    libro.texto(0, 0, larga);
    for (int i = 1; i < 2000; ++i)
        libro.texto(i, 1, QStringLiteral("Empleado número %1").arg(i));
    const QJsonObject c = escribeYLee(libro)["celdas"].toObject();
    EXPECT_EQ(c["A1"]["valor"].toString(), larga);
    EXPECT_EQ(c["B2"]["valor"].toString(), QStringLiteral("Empleado número 1"));
    EXPECT_EQ(c["B2000"]["valor"].toString(), QStringLiteral("Empleado número 1999"));
}

TEST(LibroXls, nombreDeHojaNoValidoYRutaImposible)
{
    // A name with a slash or of 32 characters falls back to Hoja1, while => is accepted.
    EXPECT_EQ(LibroXls(QStringLiteral("a/b")).nombreHoja(), QStringLiteral("Hoja1"));
    EXPECT_EQ(LibroXls(QString(32, u'x')).nombreHoja(), QStringLiteral("Hoja1"));
    EXPECT_EQ(LibroXls(QStringLiteral("Chelvo => NOI")).nombreHoja(), QStringLiteral("Chelvo => NOI"));
    LibroXls libro(QStringLiteral("Hoja"));
    libro.texto(0, 0, QStringLiteral("x"));
    // Saving under a directory that does not exist must return an error message.
    EXPECT_FALSE(libro.guarda(QStringLiteral("/no/existe/libro.xls")).isEmpty());
}
