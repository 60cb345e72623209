// chelvo-admin diccionario: the dictionary window's list and save, without a screen.

#include "admin/Orden.h"
#include "app/Diccionario.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Closes the fixture's connection after setup, leaving the database to the command started by
// corre and to the fresh connections that valores opens.
class DiccionarioOrden : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        cx.cierra();
    }

    // Lists each distinct Titulo|Descripcion|Alineacion combination a field has across all tables,
    // so a field saved uniformly gives exactly one entry.
    QStringList valores(const QString& campo)
    {
        Conexion c = Conexion::abre(basesDePrueba::embebida(ruta));
        Transaccion tr(c, ModoTransaccion::SoloLectura);
        QStringList r;
        for (const Fila& f : Consulta(tr, QStringLiteral("Select Distinct Titulo, Descripcion, Alineacion From "
                                                         "Diccionario Where Campo = :C"))
                                 .param(QStringLiteral("C"), campo)
                                 .filas())
            r << f[0].toString() + u'|' + f[1].toString() + u'|' + f[2].toString();
        return r;
    }

    // Writes the bytes to a new file whose name carries the counter n, so several files in one
    // test never overwrite each other. A failed open is only a non-fatal expectation, and the path
    // is returned anyway.
    QString archivo(const QByteArray& texto)
    {
        const QString ruta = dir.filePath(QStringLiteral("diccionario%1.txt").arg(++n));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return ruta;
    }

    QTemporaryDir dir;
    int n = 0;
};

} // namespace

TEST_F(DiccionarioOrden, listaYGuardaComoLaVentana)
{
    ResultadoDeOrden r = corre({"diccionario", ruta});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lineas.size(), 1);
    // The listing starts with a tab-separated header, followed by one line per distinct
    // combination, so the RazonSocial line count equals the size of valores.
    EXPECT_EQ(lineas[0], QStringLiteral("Campo\tTítulo\tDescripción\tAlineación"));
    EXPECT_EQ(lineas.filter(QRegularExpression(QStringLiteral("^RazonSocial\t"))).size(), valores(QStringLiteral("RazonSocial")).size());

    // A header, CR LF line ends and a field given twice: the last row wins,
    // in every table that has the field.
    r = corre({"diccionario", ruta, "--cargar",
               archivo("Campo\tTítulo\tDescripción\tAlineación\r\n"
                       "RazonSocial\tNombre\tprimero\tI\r\n"
                       "RazonSocial\tRazón social\tNombre legal de la empresa\tD\r\n")});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    // The header line is skipped, so the two RazonSocial lines make "Renglones: 2".
    EXPECT_EQ(r.salida, kDiccionarioActualizado + QStringLiteral("\nRenglones: 2\n"));
    EXPECT_EQ(valores(QStringLiteral("RazonSocial")),
              QStringList{QStringLiteral("Razón social|Nombre legal de la empresa|D")});
}

TEST_F(DiccionarioOrden, unErrorNoCambiaNingunRenglon)
{
    const QStringList antes = valores(QStringLiteral("RazonSocial"));
    // Each case gives the file text, the expected exit code and a substring of the error output.
    // Code 1 comes from a database failure and code 2 from a malformed or missing file.
    struct Caso {
        const char* texto;
        int codigo;
        const char* error;
    };
    for (const Caso& c : {
             // Alignment is one character: the second row fails, the first is rolled back.
             Caso{"RazonSocial\tOtro\tx\tI\nRFC\tR\tx\tIZQ\n", 1, "Error al actualizar los datos"},
             Caso{"RazonSocial\tOtro\tx\n", 2, "se esperan 4 columnas"},
         }) {
        const ResultadoDeOrden r = corre({"diccionario", ruta, "--cargar", archivo(c.texto)});
        EXPECT_EQ(r.codigo, c.codigo) << c.texto;
        EXPECT_TRUE(r.errores.contains(QString::fromLatin1(c.error))) << r.errores.toStdString();
        // Whether the failure comes from the file or from the database, the stored values match
        // those read before the run.
        EXPECT_EQ(valores(QStringLiteral("RazonSocial")), antes) << c.texto;
    }
    // A file that does not exist also ends with code 2.
    const ResultadoDeOrden r = corre({"diccionario", ruta, "--cargar", dir.filePath(QStringLiteral("no-existe.txt"))});
    EXPECT_EQ(r.codigo, 2);
}
