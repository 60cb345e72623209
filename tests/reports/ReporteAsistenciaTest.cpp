/*
 * Tests the attendance report window against a fixture week of punched days. The fixture class
 * seeds five employee-days and removes the general attendance file around each test, and a helper
 * opens the window on a fixed seven-day range. The tests drive filters, sorting, column layout,
 * the weekly or fortnightly text export, the spreadsheet export and the printing of four
 * templates. They read the results back from the grid model, the file-dialog simulator and
 * pdftotext.
 */
#include "reports/ReporteAsistencia.h"

#include "db/ModeloConsulta.h"
#include "platform/Rutas.h"
#include "reports/Reportes.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class ReporteAsistencia : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        preparaAsistenciaDePrueba(cx);
        diaDePrueba(cx, 1, 1, 8, 1, true, true, 485);            // Monday, on time
        diaDePrueba(cx, 2, 1, 9, 1, true, true, 500, 20, 10);    // late beyond tolerance
        diaDePrueba(cx, 3, 1, 13, 2, false, false, 0);           // Saturday rest day
        diaDePrueba(cx, 4, 2, 8, 1, true, true, 480);            // department 7
        diaDePrueba(cx, 5, 3, 8, 1, true, true, 480);            // temporarily inactive
        // The file is removed both before and after each test, so no run sees one left by another.
        QFile::remove(DirectorioPrograma() + kArchivoGeneralDeAsistencia);
    }
    void TearDown() override
    {
        QFile::remove(DirectorioPrograma() + kArchivoGeneralDeAsistencia);
        PruebaConEmpresa::TearDown();
    }

    std::unique_ptr<TfrmReporteAsistencia> abre(ContextoDePrueba& ctx)
    {
        auto w = std::make_unique<TfrmReporteAsistencia>(ctx);
        // The range covers the fixture week, including the rest day that most checks leave out.
        w->dtFechaINI()->setDate(QDate(2024, 1, 8));
        w->dtFechaFIN()->setDate(QDate(2024, 1, 14));
        return w;
    }

    // (employee, day) of every row the grid shows, with a column's text.
    static std::vector<QString> filas(TfrmReporteAsistencia& w, int columna = 4)
    {
        // Each entry reads "key day text", with the day taken from column 3's date, for example "1
        // 8 8 :5 ".
        ModeloDeRejilla* m = w.rejilla()->modelo();
        std::vector<QString> r;
        for (int f : m->filasDeDatos())
            r.push_back(QStringLiteral("%1 %2 %3")
                            .arg(m->valor(f, 0).toInt())
                            .arg(m->valor(f, 3).toDateTime().date().day())
                            .arg(m->texto(f, columna)));
        return r;
    }

    RegistroDeMensajes mensajes;
};

} // namespace

TEST_F(ReporteAsistencia, horasFiltrosYRestriccionDeDepartamento)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx);
    w->Ejecutar();
    // Blank-padded hours; rest days left out; key order then day.
    EXPECT_EQ(filas(*w), (std::vector<QString>{"1 8 8 :5 ", "1 9 8 :20", "2 8 8 :0 "}));
    EXPECT_EQ(w->rejilla()->modelo()->headerData(kColumnaMinutosEntreChecadas, Qt::Horizontal).toString(),
              QStringLiteral("Minutos entre checadas"));

    // Discounting lateness turns the second day's 20 late minutes into 0, and its minutes worked
    // drop from 500 to 480.
    w->cbDescontarRetardos()->setChecked(true);
    w->Ejecutar();
    EXPECT_EQ(filas(*w), (std::vector<QString>{"1 8 8 :5 ", "1 9 8 :0 ", "2 8 8 :0 "}));
    EXPECT_EQ(w->rejilla()->modelo()->valor(w->rejilla()->modelo()->filasDeDatos()[1], kColumnaMinutosTrabajados).toInt(), 480);

    // Including other days adds the rest day, which gives four rows.
    w->cbIncluirDiasVarios()->setChecked(true);
    w->Ejecutar();
    EXPECT_EQ(filas(*w).size(), 4u);

    // Keys 0/0 and reversed keys filter nothing; a range does.
    struct Caso { const char* ini; const char* fin; size_t n; };
    // "2" to "2" keeps only employee 2's single day, while 0/0, a reversed pair and "1" to "0" all
    // leave the four rows.
    for (const Caso& c : {Caso{"0", "0", 4}, Caso{"2", "1", 4}, Caso{"2", "2", 1}, Caso{"1", "0", 4}}) {
        w->edClaveEmpleadoINI()->setText(QString::fromLatin1(c.ini));
        w->edClaveEmpleadoFIN()->setText(QString::fromLatin1(c.fin));
        w->Ejecutar();
        EXPECT_EQ(filas(*w).size(), c.n) << c.ini << "-" << c.fin;
    }

    // Status index 1 shows only the temporarily inactive employee 3; the name is read from column
    // 1.
    w->cbStatus()->setCurrentIndex(1);  // "Baja Temporal"
    w->edClaveEmpleadoINI()->setText(QStringLiteral("0"));
    w->Ejecutar();
    EXPECT_EQ(filas(*w, 1), (std::vector<QString>{QStringLiteral("3 8 Carla Díaz Gil")}));

    ContextoDePrueba restringido(ruta);
    // A session limited to department 7 sees only employee 2, and the name filter "ana" then
    // removes that row as well.
    restringido.sesion().DepartamentoUsuario = 7;
    auto r = abre(restringido);
    r->Ejecutar();
    EXPECT_EQ(filas(*r), (std::vector<QString>{"2 8 8 :0 "}));
    r->edNombre()->setText(QStringLiteral("ana"));
    r->Ejecutar();
    EXPECT_TRUE(filas(*r).empty());
}

TEST_F(ReporteAsistencia, ordenDiseñoGuardadoYTodasLasColumnas)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx);
    w->Ejecutar();
    // The footer of column 53 counts the three rows.
    EXPECT_EQ(w->rejilla()->textoDePie(53), QStringLiteral("3"));
    w->Ordenar(QStringLiteral("2 Desc, 4"));
    EXPECT_EQ(filas(*w, 1).front(), QStringLiteral("2 8 Beto Ruiz Paz"));
    // Nothing but positions ever reaches the statement.
    ParametrosDeAsistencia p = w->parametros();
    p.orden = QStringLiteral("1; Delete From Empleados");
    // Checked on the statement built straight from the window's parameters.
    EXPECT_FALSE(ConsultaDeAsistencia(p).sql.contains(QStringLiteral("Delete")));

    w->rejilla()->ocultaColumna(1);
    // The saved layout survives a rerun. Showing all columns sets a state that the next save
    // clears.
    w->GuardarConfiguracionDeColumnas();
    w->Ejecutar();
    EXPECT_FALSE(w->rejilla()->columnaVisible(1));
    w->MostrarTodasLasColumnas();
    EXPECT_TRUE(w->rejilla()->columnaVisible(1));
    EXPECT_TRUE(w->mostrandoTodas());
    w->GuardarConfiguracionDeColumnas();
    EXPECT_FALSE(w->mostrandoTodas());
}

TEST_F(ReporteAsistencia, archivosDesdeLaVentana)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx);
    w->Ejecutar();
    QTemporaryDir dir;
    SimuladorDeArchivos archivos;
    // A week is not a fortnight: the window's message, no file.
    w->rgTipoNomina()->button(2)->setChecked(true);
    // Passing a path skips the file dialog; the window shows its message and writes no file.
    w->ExportarDurod(dir.filePath(QStringLiteral("q.txt")));
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("La quncena debe empezar en 1 o 16 8"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("q.txt"))));
    // Weekly: the proposed name comes from the branch of the current row.
    w->rgTipoNomina()->button(1)->setChecked(true);
    // The simulator answers the next save dialog with this path and records the name the window
    // proposed.
    archivos.responde(dir.filePath(QStringLiteral("s.txt")));
    w->ExportarDurod();
    ASSERT_FALSE(archivos.peticiones().isEmpty());
    EXPECT_EQ(archivos.peticiones().last().nombreInicial, QStringLiteral("20240114_Matriz_S.txt"));
    QFile f(dir.filePath(QStringLiteral("s.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The weekly export writes a header line with the range and type S, then an end marker; both
    // lines end in CRLF.
    EXPECT_EQ(f.readAll(), QByteArray("CAB|08/01/2024|14/01/2024|S|\r\n#EOF\r\n"));
    // Removes kArchivoDurod from the program directory so it does not carry over into later tests.
    QFile::remove(DirectorioPrograma() + kArchivoDurod);

    // The pre-payroll export writes the spreadsheet at the given path.
    w->ReportePrenomina(dir.filePath(QStringLiteral("p.xlsx")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("p.xlsx"))));
}

TEST_F(ReporteAsistencia, lasCuatroPlantillasSeImprimen)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx);
    w->Ejecutar();
    struct Caso { int clave; const char* titulo; const char* texto; };
    const Caso casos[] = {
        {clavesDeReporte::AsistenciaNormal, "Reporte general de asistencia", "Horas trabajadas: 8 :5"},
        {clavesDeReporte::TarjetasConFoto, "Tarjeta de Asistencia", "Firma del empleado"},
        {clavesDeReporte::TarjetasSinFoto, "Tarjeta de Asistencia", "Inicia Comida"},
        {clavesDeReporte::AsistenciaTiempoExtra, "Reporte general de tiempo extra", "Discontinuo"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        // Each template is printed into ultimoReporte, exported to a PDF named from the negated
        // key, and its text is checked for the title and a line typical of that template.
        w->ImprimirPlantilla(c.clave);
        const ReportePreparado& r = w->ultimoReporte();
        ASSERT_GT(r.totalDePaginas(), 0) << c.titulo;
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(-c.clave));
        ASSERT_EQ(ExportaPDF(r, pdf), QString());
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << c.titulo;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.texto))) << c.titulo << "\n" << texto.toStdString();
        // The version line is required for every key except 0.
        EXPECT_TRUE(texto.contains(QStringLiteral("Chelvo Versión 2.5.60")) || c.clave == 0) << c.titulo;
    }
}
