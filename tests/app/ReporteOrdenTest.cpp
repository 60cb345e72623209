// chelvo-admin reporte: the report windows run without a screen, their files
// read back.

#include "admin/Orden.h"
#include "db/Consulta.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Fixture on top of PruebaConEmpresa: it seeds three positions, one project and two employees in
// one committed transaction, then closes the shared connection before any test body runs a command
// through `corre`.
class ReporteOrden : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        {
            Transaccion tr(cx);
            const char* const sql[] = {
                "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
                "Values (0, 'Sin puesto', 'SIN', 0)",
                "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
                "Values (1, 'Peón de obra', 'PEO', 150.5)",
                "Insert Into Puestos (ClavePuesto, DescripcionPuesto, DescripcionPuestoCorta, SalarioDiario) "
                "Values (2, 'Chofer', 'CHO', 200)",
                "Insert Into Proyectos (ClaveProyecto, DescripcionProyecto, DescripcionProyectoCorta) "
                "Values (1, 'Planta nueva', 'PLA')",
                "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status, Sexo, "
                "  ClavePuesto, Salario, ClaveProyecto) Values (1, 'Ana', 'López', 'Ruiz', 0, 'F', 1, 1000, 1)",
                "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Status, Sexo, "
                "  ClavePuesto, Salario, ClaveProyecto) Values (2, 'Beto', 'Ruiz', 'Paz', 0, 'M', 2, 2000, 0)",
            };
            for (const char* s : sql)
                Consulta(tr, QString::fromUtf8(s)).ejecuta();
            // The inserts must be committed before `cx.cierra()`, or the commands run later would
            // not see them.
            tr.commit();
        }
        cx.cierra();
    }

    // Runs pdftotext with -layout and "-" as the output, so the text comes back on stdout; it
    // waits up to 60 seconds, and if the process cannot start the returned string is empty, so the
    // callers' `contains` checks fail.
    static QString pdfATexto(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Each test gets its own temporary directory; the output files written into it go away with
    // the fixture.
    QTemporaryDir dir;
};

} // namespace

// Option 32, the positions listing, goes to XML with the filter --texto "o", and the file is then
// parsed with QXmlStreamReader to read the title and each position description.
TEST_F(ReporteOrden, xmlDeUnListadoLeidoConUnLectorXml)
{
    const QString xml = dir.filePath(QStringLiteral("puestos.xml"));
    const ResultadoDeOrden r = corre({"reporte", ruta, "32", xml, "--texto", "o"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    // Only the record count is printed on stdout when a file is written.
    EXPECT_EQ(r.salida, QStringLiteral("Registros: 2\n"));
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader x(&f);
    QString titulo;
    QStringList descripciones;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The title element is matched exactly, but the description element is compared
        // case-insensitively, so either capitalisation of the column name passes.
        if (x.name() == u"Titulo")
            titulo = x.readElementText();
        else if (x.name().toString().compare(QStringLiteral("DescripcionPuesto"), Qt::CaseInsensitive) == 0)
            descripciones << x.readElementText();
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Catálogo de Puestos"));
    EXPECT_EQ(descripciones, (QStringList{"Chofer", "Peon_de_obra"}));
}

// Skipped when pdftotext is not on PATH; it makes three PDFs: the positions listing, the employees
// filtered by sex, and the employees grouped by project.
TEST_F(ReporteOrden, pdfDeListadoYDeEmpleados)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "sin pdftotext";
    const QString listado = dir.filePath(QStringLiteral("puestos.pdf"));
    ResultadoDeOrden r = corre({"reporte", ruta, "32", listado});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    QString t = pdfATexto(listado);
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Puestos"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Peón de obra")));
    EXPECT_FALSE(t.contains(QStringLiteral("Sin puesto")));
    // The page footer must read page 1 of 1, so the two positions fit on one page.
    EXPECT_TRUE(t.contains(QStringLiteral("Pág.: 1 de 1")));

    const QString empleados = dir.filePath(QStringLiteral("empleados.pdf"));
    // Only Beto has sex M, which gives one record and no trace of Ana in the text.
    r = corre({"reporte", ruta, "2", empleados, "--sexo", "M"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QStringLiteral("Registros: 1\n"));
    t = pdfATexto(empleados);
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Empleados"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Beto Ruiz Paz")));
    EXPECT_FALSE(t.contains(QStringLiteral("Ana López")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pág.: 1 de 1")));

    const QString proyecto = dir.filePath(QStringLiteral("proyecto.pdf"));
    r = corre({"reporte", ruta, "2", proyecto, "--por-proyecto"});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    t = pdfATexto(proyecto);
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Empleados por Proyecto"))) << t.toStdString();
    // The grouped report prints a header line with the project key and description before its
    // employees.
    EXPECT_TRUE(t.contains(QStringLiteral("Proyecto: 1 Planta nueva")));
}

// Each case must end with exit code 2 and leave no file: option 8 is not accepted by `reporte`,
// .doc is not an accepted output, --sexo does not apply to the listing, --por-proyecto does not
// apply to option 3, and --estatus 7 is rejected.
TEST_F(ReporteOrden, opcionOExtensionAjenas)
{
    struct Caso { QStringList args; int codigo; };
    const Caso casos[] = {
        {{"8", "a.pdf"}, 2},                        // the attendance report is not one of these
        {{"32", "a.doc"}, 2},
        {{"32", "a.pdf", "--sexo", "M"}, 2},
        {{"3", "a.pdf", "--por-proyecto"}, 2},
        {{"2", "a.pdf", "--estatus", "7"}, 2},
    };
    for (const Caso& c : casos) {
        const ResultadoDeOrden r = corre(QStringList{"reporte", ruta} + c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args.join(u' ').toStdString();
        // `c.args[1]` is the output name, relative to the working directory, so this checks that
        // the usage error stopped before anything was written.
        EXPECT_FALSE(QFile::exists(c.args[1]));
    }
}
