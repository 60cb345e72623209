/*
 * Runs the `ficha` admin command end to end and checks the PDF it writes. SetUp fills in the
 * company row, a department and employee 41, then closes the fixture's connection so the command
 * can open the database itself. `corre` runs the command and returns its exit code, standard
 * output and error text. The first test turns the PDF back into text and looks for each value
 * seeded in SetUp. The second test checks exit code 1 for an unknown employee and exit code 2 for
 * each argument error.
 */
#include "admin/Orden.h"
#include "db/Consulta.h"
#include "masterdata/HojaDeEmpleado.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs pdftotext with -layout and writes to standard output ("-"), so the words of one line stay
// together, as the multi-word checks need. It waits at most 60 seconds; if the tool is missing or
// times out, the result is whatever was read, possibly empty, and every text check fails.
QString pdfATexto(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each statement gets its own transaction and is committed at once, so its rows are visible to the
// separate command the test runs.
void ejecuta(const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx);
    Consulta(tr, sql).ejecuta();
    tr.commit();
}

class Ficha : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        ejecuta(cx, QStringLiteral("Update Empresa Set RFC = 'MFJ920315AB1', RazonSocial = 'Muebles Finos de Jalisco'"));
        ejecuta(cx, QStringLiteral("Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento) Values (3, 'Tapicería')"));
        ejecuta(cx, QStringLiteral("Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, "
                                   "ClaveDepartamento, Calle) Values (41, 'Juana', 'Ibarra', 'Castro', 3, 'Hidalgo 12')"));
        // Closing the fixture's connection here frees the database for the command's own session.
        cx.cierra();
    }
    // The output PDF lives here, and the folder and its files are removed when the fixture is
    // destroyed.
    QTemporaryDir carpeta;
};

TEST_F(Ficha, escribeLaFichaEnPdf)
{
    const QString pdf = carpeta.filePath(QStringLiteral("ficha.pdf"));
    const ResultadoDeOrden r = corre({"ficha", ruta, "41", pdf});
    // A fatal check, printing both streams, because reading a PDF that was never written would
    // only give misleading text failures.
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString() << r.salida.toStdString();
    const QString texto = pdfATexto(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("MFJ920315AB1 Muebles Finos de Jalisco"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Juana Ibarra Castro")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Tapicería")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Hidalgo 12")));
    EXPECT_TRUE(texto.contains(kTituloHojaDeEmpleado));
}

TEST_F(Ficha, empleadoDesconocidoYUsoIncorrecto)
{
    const QString pdf = carpeta.filePath(QStringLiteral("nada.pdf"));
    const ResultadoDeOrden r = corre({"ficha", ruta, "999", pdf});
    EXPECT_EQ(r.codigo, 1);
    // An unknown employee is reported on standard output, not standard error, followed by one
    // newline, and no PDF is created.
    EXPECT_EQ(r.salida, kEmpleadoNoRegistrado + u'\n');
    EXPECT_FALSE(QFile::exists(pdf));

    const struct {
        QStringList args;
        const char* texto;
    } casos[] = {
        {{"ficha", ruta, "41"}, "Faltan la ruta, el empleado o el archivo PDF"},
        {{"ficha", ruta, "Juana", pdf}, "El empleado debe ser un número"},
        {{"ficha", ruta, "41", pdf, "--color", "rojo"}, "Opción desconocida: --color"},
    };
    for (const auto& c : casos) {
        const ResultadoDeOrden u = corre(c.args);
        // Code 2 marks a usage error, unlike code 1 for a runtime failure such as an unknown
        // employee.
        EXPECT_EQ(u.codigo, 2) << c.texto;
        EXPECT_TRUE(u.errores.contains(QString::fromUtf8(c.texto))) << u.errores.toStdString();
    }
    // --help alone, without the other arguments, still exits with 0.
    EXPECT_EQ(corre({"ficha", "--help"}).codigo, 0);
}

} // namespace
