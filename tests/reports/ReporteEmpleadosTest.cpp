// The employee reports: filters, the end-of-work date, the salary sum, the
// saved grid layout and "Por Proyecto".

#include "reports/ReporteEmpleados.h"

#include "db/Consulta.h"
#include "platform/Rutas.h"
#include "reports/Reportes.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {

// Fixture with departments 3 and 7, projects 1 and 2, supervisor 4 and six employees. Keys 1, 2
// and 4 have status 0, key 5 has status 1, and keys 3 and 6 have status 2. The status-0 salaries
// add up to 1000.50 + 2000.25 + 500 = 3500.75.
class ReporteEmpleados : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        Transaccion tr(cx);
        // Supervisor 4 supplies the name the Supervisor column shows, and the project descriptions
        // appear in the by-project headings.
        const char* const sql[] = {
            "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta) "
            "Values (3, 'Acabados', 'ACA')",
            "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta) "
            "Values (7, 'Ventas', 'VEN')",
            "Insert Into Proyectos (ClaveProyecto, DescripcionProyecto, DescripcionProyectoCorta) "
            "Values (1, 'Planta nueva', 'PLA')",
            "Insert Into Proyectos (ClaveProyecto, DescripcionProyecto, DescripcionProyectoCorta) "
            "Values (2, 'Remodelación', 'REM')",
            "Insert Into Supervisores (ClaveSupervisor, Nombre, NombreCorto) Values (4, 'María Pérez', 'MARIA')",
        };
        for (const char* s : sql)
            Consulta(tr, QString::fromUtf8(s)).ejecuta();
        // One row per employee. All six get ApellidoMaterno 'Gil' and supervisor 4 from the
        // statement below. The status-0 employees carry a future end date (2030-01-01), which the
        // "Alta" view must not show.
        struct E { int clave; const char* nombre; const char* paterno; const char* sexo; int status, depto, proyecto;
                   const char* salario; const char* fin; };
        const E empleados[] = {
            {1, "Ana", "López", "F", 0, 3, 2, "1000.50", "2030-01-01"},
            {2, "Beto", "Ruiz", "M", 0, 7, 1, "2000.25", "2030-01-01"},
            {3, "Carla", "Díaz", "F", 2, 3, 1, "800", "2024-03-15"},
            {4, "Mario", "Soto", "M", 0, 3, 1, "500", "2030-01-01"},
            {5, "Dora", "Luna", "F", 1, 3, 1, "700", "2024-04-01"},
            {6, "Anabel", "Cruz", "F", 2, 7, 2, "900", "2024-05-20"},
        };
        for (const E& e : empleados) {
            // Each value goes in as a parameter: the salary as a decimal string, the end date as
            // that day at midnight.
            Consulta q(tr, QStringLiteral(
                "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, Sexo, Status, "
                "  ClaveDepartamento, ClaveProyecto, Salario, FechaDeFinDeLabores, ClaveEmpleadoSupervisor, Supervisor) "
                "Values (:Clave, :Nombre, :Paterno, 'Gil', :Sexo, :Status, :Depto, :Proyecto, :Salario, :Fin, 4, 0)"));
            q.param(QStringLiteral("Clave"), e.clave)
                .param(QStringLiteral("Nombre"), QString::fromUtf8(e.nombre))
                .param(QStringLiteral("Paterno"), QString::fromUtf8(e.paterno))
                .param(QStringLiteral("Sexo"), QString::fromLatin1(e.sexo))
                .param(QStringLiteral("Status"), e.status)
                .param(QStringLiteral("Depto"), e.depto)
                .param(QStringLiteral("Proyecto"), e.proyecto)
                .param(QStringLiteral("Salario"), QString::fromLatin1(e.salario))
                .param(QStringLiteral("Fin"), instante(QDate::fromString(QString::fromLatin1(e.fin), Qt::ISODate), QTime(0, 0)))
                .ejecuta();
        }
        tr.commit();
        // The saved grid layout is deleted here and in TearDown, so no test starts from a layout
        // that another test saved.
        QFile::remove(DirectorioPrograma() + kArchivoReporteEmpleados);
    }
    void TearDown() override
    {
        QFile::remove(DirectorioPrograma() + kArchivoReporteEmpleados);
        PruebaConEmpresa::TearDown();
    }

    // Index of the grid column whose field matches `campo` in any case, or -1 when none does.
    // EXPECT_GE(..., 0) therefore tells whether a column exists.
    static int columna(TfrmReporteEmpleados& w, const QString& campo)
    {
        ModeloDeRejilla* m = w.rejilla()->modelo();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->columna(c).campo.compare(campo, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    // Column 0 of each data row as text, in grid order. Column 0 holds ClaveEmpleado, so this is
    // the list of keys the report returned.
    static QStringList claves(TfrmReporteEmpleados& w)
    {
        ModeloDeRejilla* m = w.rejilla()->modelo();
        QStringList r;
        for (int f : m->filasDeDatos())
            r << m->valor(f, 0).toString();
        return r;
    }

    // Collects the messages raised during a run; the filter cases expect none.
    RegistroDeMensajes mensajes;
};

} // namespace

TEST_F(ReporteEmpleados, filtrosDelReporte)
{
    // Each case sets the name box, the status and sex combo indexes, the key range boxes and the
    // session department (0 leaves it unrestricted), then gives the keys expected.
    struct Caso { const char* nombre; int estatus, sexo; const char* ini; const char* fin; int departamento; QStringList claves; };
    // With this data, status index 0 yields keys 1, 2 and 4, index 1 yields key 5, and index 2
    // yields keys 3 and 6. "ana" with status 0 matches key 1 but not key 6, which has status 2.
    // "ANA" with status 2 matches only key 6.
    const Caso casos[] = {
        {"", 0, 0, "0", "0", 0, {"1", "2", "4"}},
        {"", 2, 0, "0", "0", 0, {"3", "6"}},
        {"", 1, 0, "0", "0", 0, {"5"}},
        {"", 0, 2, "0", "0", 0, {"2", "4"}},           // "Masculino"
        {"", 2, 1, "0", "0", 0, {"3", "6"}},           // "Femenino"
        {"ana", 0, 0, "0", "0", 0, {"1"}},             // prefix of the full name, any case
        {"ANA", 2, 0, "0", "0", 0, {"6"}},
        {"mario soto", 0, 0, "0", "0", 0, {"4"}},
        {"", 0, 0, "2", "4", 0, {"2", "4"}},           // key range
        {"", 0, 0, "4", "2", 0, {"1", "2", "4"}},      // reversed: no key filter
        {"", 0, 0, "0", "0", 3, {"1", "4"}},           // the user's department
        {"", 2, 0, "0", "0", 7, {"6"}},
    };
    for (const Caso& c : casos) {
        // A fresh context and window per case, so no filter set by one case carries into the next.
        ContextoDePrueba ctx(ruta);
        ctx.sesion().DepartamentoUsuario = c.departamento;
        TfrmReporteEmpleados w(ctx);
        w.edNombre()->setText(QString::fromUtf8(c.nombre));
        w.cbStatus()->setCurrentIndex(c.estatus);
        w.cbSexo()->setCurrentIndex(c.sexo);
        w.edClaveEmpleadoINI()->setText(QString::fromLatin1(c.ini));
        w.edClaveEmpleadoFIN()->setText(QString::fromLatin1(c.fin));
        w.Ejecutar();
        EXPECT_TRUE(mensajes.mensajes().empty()) << mensajes.ultimo().texto.toStdString();
        EXPECT_EQ(claves(w), c.claves) << c.nombre << " " << c.estatus << " " << c.sexo << " " << c.ini << "-" << c.fin;
    }
}

TEST_F(ReporteEmpleados, columnasFechaDeFinYSumaDeSalarios)
{
    ContextoDePrueba ctx(ruta);
    TfrmReporteEmpleados w(ctx);
    w.Ejecutar();
    ModeloDeRejilla* m = w.rejilla()->modelo();
    QStringList campos;
    for (int c = 0; c < m->columnCount(); ++c)
        campos << m->columna(c).campo.toUpper();
    // Only the first eight columns have a fixed order; the rest must merely exist, with
    // FotoEmpleado last.
    EXPECT_EQ(campos.mid(0, 8), (QStringList{"CLAVEEMPLEADO", "REFERENCIA", "RFC", "NOMBRE", "APELLIDOPATERNO",
                                             "APELLIDOMATERNO", "STATUS", "SALARIO"}));
    for (const char* c : {"FechaDeFinDeLabores", "Estado", "Es Supervisor", "Supervisor", "CC", "TieneFotoEmpleado",
                          "FotoEmpleado", "HorarioGeneralComida"})
        EXPECT_GE(columna(w, QString::fromUtf8(c)), 0) << c;
    EXPECT_EQ(campos.last(), QStringLiteral("FOTOEMPLEADO"));

    // The status-0 rows hold 2030-01-01, yet the date column must come out null for them.
    const int fin = columna(w, QStringLiteral("FechaDeFinDeLabores"));
    const int salario = columna(w, QStringLiteral("Salario"));
    for (int f : m->filasDeDatos())
        EXPECT_TRUE(m->valor(f, fin).isNull());  // "Alta": empty
    // The Salario footer sums the three rows: 1000.50 + 2000.25 + 500 gives "$3,500.75", with
    // currency sign and thousands separator. Column 0's footer counts the rows.
    EXPECT_EQ(w.rejilla()->textoDePie(salario), QStringLiteral("$3,500.75"));
    EXPECT_EQ(w.rejilla()->textoDePie(0), QStringLiteral("3"));
    // The first row shows supervisor 4's name, and its status 0 as "Alta".
    EXPECT_EQ(m->texto(m->filasDeDatos()[0], columna(w, QStringLiteral("Supervisor"))), QStringLiteral("María Pérez"));
    EXPECT_EQ(m->texto(m->filasDeDatos()[0], columna(w, QStringLiteral("Status"))), QStringLiteral("Alta"));

    w.cbStatus()->setCurrentIndex(2);  // "Baja": each one's date
    w.Ejecutar();
    QStringList fechas;
    for (int f : m->filasDeDatos())
        fechas << m->valor(f, fin).toDate().toString(Qt::ISODate);
    // Index 2 yields keys 3 and 6 with their own dates. The footer becomes 800 + 900 =
    // "$1,700.00".
    EXPECT_EQ(fechas, (QStringList{"2024-03-15", "2024-05-20"}));
    EXPECT_EQ(w.rejilla()->textoDePie(salario), QStringLiteral("$1,700.00"));
}

TEST_F(ReporteEmpleados, diseñoGuardadoYTodasLasColumnas)
{
    ContextoDePrueba ctx(ruta);
    TfrmReporteEmpleados w(ctx);
    w.Ejecutar();
    w.rejilla()->ocultaColumna(1);
    w.GuardarConfiguracionDeColumnas();
    EXPECT_TRUE(QFile::exists(DirectorioPrograma() + QStringLiteral("ReporteEmpleados.ini")));

    // A second window on the same context applies the saved layout on its first run, so column 1
    // starts hidden.
    TfrmReporteEmpleados otra(ctx);
    otra.Ejecutar();
    EXPECT_FALSE(otra.rejilla()->columnaVisible(1));
    otra.MostrarTodasLasColumnas();
    EXPECT_TRUE(otra.rejilla()->columnaVisible(1));
    otra.Ejecutar();  // still ignored until the layout is saved again
    EXPECT_TRUE(otra.rejilla()->columnaVisible(1));
    otra.GuardarConfiguracionDeColumnas();
    // Saving the layout that is now shown leaves show-all mode.
    EXPECT_FALSE(otra.mostrandoTodas());
}

TEST_F(ReporteEmpleados, porProyectoOrdenaEImprimeSuPlantilla)
{
    ContextoDePrueba ctx(ruta);
    TfrmReporteEmpleados w(ctx);
    w.Ejecutar();
    // The plain print uses the catalog template, and its text repeats the grid's salary total.
    w.Imprimir();
    EXPECT_EQ(w.clave(), clavesDeReporte::ReporteEmpleados);
    QStringList t = w.ultimoReporte().textos(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Empleados"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total de salarios: $3,500.75"))) << t.join(u'|').toStdString();

    // Printing by project first re-sorts the grid by kOrdenPorProyecto. Project 1's employees 2
    // and 4 come before project 2's employee 1. The template then switches to the by-project one,
    // with one heading per project in project order.
    w.ImprimirPorProyecto();
    EXPECT_EQ(w.ordenActual(), kOrdenPorProyecto);
    EXPECT_EQ(claves(w), (QStringList{"2", "4", "1"}));
    EXPECT_EQ(w.clave(), clavesDeReporte::EmpleadosPorProyecto);
    t = w.ultimoReporte().textos(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Empleados por Proyecto"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Proyecto: 1 Planta nueva")));
    EXPECT_TRUE(t.contains(QStringLiteral("Proyecto: 2 Remodelación")));
    EXPECT_LT(t.indexOf(QStringLiteral("Proyecto: 1 Planta nueva")), t.indexOf(QStringLiteral("Proyecto: 2 Remodelación")));
}

TEST_F(ReporteEmpleados, abreviadoConSuPlantilla)
{
    ContextoDePrueba ctx(ruta);
    // The abbreviated window applies the same default filter (keys 1, 2, 4) and the same salary
    // total. Its printout joins the first name with both surnames.
    TfrmReporteEmpleadosAbreviado w(ctx);
    w.Ejecutar();
    EXPECT_EQ(claves(w), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(w.rejilla()->textoDePie(columna(w, QStringLiteral("Salario"))), QStringLiteral("$3,500.75"));
    w.Imprimir();
    EXPECT_EQ(w.clave(), clavesDeReporte::ReporteEmpleadosAbreviado);
    const QStringList t = w.ultimoReporte().textos(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Beto Ruiz Gil"))) << t.join(u'|').toStdString();
}
