// The NOI 5 interface: the absence and overtime rows of a period, the two
// workbooks read back with xlrd, the window and its chelvo-admin twin, and
// the discovery and import of the NOI database's tables.

#include "admin/Ordenes.h"
#include "payroll/BaseNOI.h"
#include "payroll/ExportacionNOI5.h"
#include "payroll/NOI5.h"
#include "payroll/PanelDeNomina.h"
#include "payroll/VentanasDeNomina.h"
#include "platform/Preferencias.h"
#include "reports/LibroXls.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "support/LeeXls.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/RejillaEditable.h"
#include "Dias.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace fixtura;

namespace {

// Monday 4 March 2024, the first day of every period in these tests.
const QDate kLunes(2024, 3, 4);
// "Today" for both the pure functions and the window. Neither this day nor the day after yields an
// absence row, since the employee may still punch.
const QDate kHoy(2024, 3, 7);  // Thursday

// Builds one attendance row without a database. Its reference is "A<key>", its name "Empleado
// <key>", and its state comes from the day type and the two punch flags judged against kHoy.
FilaDeAsistencia dia(int clave, const QDate& d, int tipo, const char* entrada, const char* salida, int incidencia = 0,
                     int extra = 0)
{
    FilaDeAsistencia f;
    f.ClaveEmpleado = clave;
    f.Referencia = QStringLiteral("A%1").arg(clave);
    f.Nombre = QStringLiteral("Empleado %1").arg(clave);
    f.Dia = d;
    f.TipoDia = tipo;
    f.Estado = EstadoDelDia(tipo, QString::fromLatin1(entrada), QString::fromLatin1(salida), d, kHoy);
    f.ClaveIncidencia = incidencia;
    f.TiempoExtraAutorizado = extra;
    return f;
}

} // namespace

TEST(FaltasNOI5, cadaDiaDeTrabajoPasadoSinChecadaEsUnRenglon)
{
    // An incident that counts as an absence and carries its own percentages and IMSS certificate.
    // Its values replace the defaults in that day's row.
    IncidenciaDelDia justificada;
    justificada.EsFalta = 1;
    justificada.PorCienFalta = 50;
    justificada.PagaEmpresa = 1;
    justificada.PorCienEmpresa = 60;
    justificada.CertificadoIMSS = QStringLiteral("IMSS-7");
    justificada.PorCienIMSS = 40;
    // With EsFalta 0, a day with this incident is not an absence and gives no row.
    IncidenciaDelDia noEsFalta;
    noEsFalta.EsFalta = 0;
    const std::vector<DiaNOI5> dias = {
        {dia(10, kLunes, 1, "S", "N"), {}},                       // missing exit, no incident
        {dia(10, kLunes.addDays(1), 1, "N", "N", 15), justificada},
        {dia(10, kLunes.addDays(2), 1, "N", "N", 16), noEsFalta},  // EsFalta 0
        {dia(10, kHoy, 1, "N", "N"), {}},                          // today: may still punch
        {dia(10, kHoy.addDays(1), 1, "N", "N"), {}},
        {dia(11, kLunes, 2, "N", "N"), {}},                        // rest day
        {dia(11, kLunes.addDays(1), 3, "N", "N"), {}},             // vacation
        {dia(11, kLunes.addDays(2), 4, "N", "N"), {}},             // holiday
        {dia(11, kLunes.addDays(2), 1, "S", "S"), {}},             // both punches
        {dia(12, kLunes.addDays(2), 1, "N", "S"), {}},             // missing entry
    };
    // Default settings: the employee key in the first column and absence key "2".
    AjustesNOI5 a;
    auto r = CalculaFaltas(dias, a);
    // Three rows survive: employee 10's Monday, his justified Tuesday, and employee 12's missing
    // entry.
    ASSERT_EQ(r.size(), 3u);
    // An absence with no incident record: key "2", 100 percent, "N" for not paid by the company,
    // three empty columns, and the day as both start and end date.
    EXPECT_EQ(r[0], (QStringList{"10", "2", "100", "N", "", "", "", "04/03/2024", "04/03/2024", "Empleado 10"}));
    // The incident fills the row: its key 15, 50 percent, "S" because PagaEmpresa is 1, then 60,
    // the certificate and 40.
    EXPECT_EQ(r[1], (QStringList{"10", "15", "50", "S", "60", "IMSS-7", "40", "05/03/2024", "05/03/2024", "Empleado 10"}));
    EXPECT_EQ(r[2][0], QStringLiteral("12"));

    // Referencia swaps the key for "A10", and Ausentismo 7 replaces the default absence key "2".
    a.Referencia = true;
    a.Ausentismo = 7;
    r = CalculaFaltas(dias, a);
    EXPECT_EQ(r[0][0], QStringLiteral("A10"));
    EXPECT_EQ(r[0][1], QStringLiteral("7"));
}

TEST(HorasExtraNOI5, redondeoYColumnaDelDia)
{
    struct Caso {
        Redondeo r;
        const char* horas;
    };
    // For 95 minutes: whole hours give "1", half hours give "1.5", and the fraction 95/60 prints
    // with 14 decimals.
    for (const Caso& c : {Caso{Redondeo::HorasCompletas, "1"}, Caso{Redondeo::MediasHoras, "1.5"},
                          Caso{Redondeo::ParteFraccionaria, "1.58333333333333"}})
        EXPECT_EQ(HorasNOI5(95, c.r), QString::fromLatin1(c.horas));
    // Half hours round down. 89 minutes is 1 h 29 and gives "1"; 90 minutes gives "1.5".
    EXPECT_EQ(HorasNOI5(89, Redondeo::MediasHoras), QStringLiteral("1"));
    EXPECT_EQ(HorasNOI5(90, Redondeo::MediasHoras), QStringLiteral("1.5"));

    // Two weeks: the second Monday replaces the first; Sunday goes to the
    // first day column, Saturday to the last; the first employee with
    // overtime takes the first row.
    const QDate domingo = kLunes.addDays(-1);
    const std::vector<FilaDeAsistencia> dias = {
        dia(5, kLunes, 1, "S", "S"),  // no overtime: no row
        dia(20, domingo, 1, "S", "S", 0, 60), dia(20, kLunes, 1, "S", "S", 0, 120),
        dia(20, kLunes.addDays(5), 1, "S", "S", 0, 30), dia(20, kLunes.addDays(7), 1, "S", "S", 0, 240),
        dia(20, kLunes.addDays(14), 1, "S", "S", 0, 0),  // 0 minutes never replaces
        dia(7, kLunes, 1, "S", "S", 0, 95)};
    AjustesNOI5 a;
    // 5.9 days and 8.2 hours come out as "5" and "8", cut to whole numbers.
    a.DiasPorSemana = 5.9;
    a.HorasPorDia = 8.2;
    const auto r = CalculaHorasExtra(dias, domingo, a);
    ASSERT_EQ(r.size(), 2u);
    // Sunday's 60 minutes give "1". The second Monday's 240 replace the first Monday's 120 and
    // give "4". Saturday's 30 give "0" under the default rounding. Tuesday to Friday stay empty.
    EXPECT_EQ(r[0], (QStringList{"20", "03/03/2024", "5", "8", "1", "4", "", "", "", "", "0", "Empleado 20"}));
    // Employee 7's 95 minutes land in the Monday column, index 5, as "1".
    EXPECT_EQ(r[1][0], QStringLiteral("7"));
    EXPECT_EQ(r[1][5], QStringLiteral("1"));
}

namespace {

class NOI5 : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Preferences go to a file in the temporary directory, so the connection settings read
        // back later come only from this test. TearDown switches the target back.
        Preferencias::usaArchivo(dir.filePath(QStringLiteral("preferencias.ini")));
        registraVentanasDeNomina();
        maestro(cx, 1);
        empleado(cx, {.clave = 10, .nombre = QStringLiteral("Ana")});
        empleado(cx, {.clave = 11, .nombre = QStringLiteral("Beto")});
        // Only Ana gets a reference, "A12". Beto's worker cell later comes out empty when
        // references are used.
        ejecuta(cx, QStringLiteral("Update Empleados Set Referencia = 'A12' Where ClaveEmpleado = 10"));
        nomina::incidencia(cx, 15, QStringLiteral("Incapacidad"), QStringLiteral("INC"));
        nomina::incidencia(cx, 16, QStringLiteral("Permiso"), QStringLiteral("PER"));
        // Only incident 15 counts as an absence. Incident 16 stays a permit that produces no
        // absence row.
        ejecuta(cx, QStringLiteral("Update CatalogoIncidencias Set EsFalta = 1 Where ClaveIncidencia = 15"));
        // Adds one day, n days after kLunes, with punch flags, an optional incident and authorised
        // overtime minutes.
        auto d = [this](int e, int n, int tipo, const char* se, const char* ss, int inc = 0, int extra = 0) {
            nomina::dia(cx, {.empleado = e, .entrada = instante(kLunes.addDays(n), QTime(8, 0)), .tipo = tipo,
                             .statusEntrada = se, .statusSalida = ss, .extra = extra, .incidencia = inc});
        };
        // Ana's Monday is missing its exit: an absence plus 120 overtime minutes, which become 2
        // Monday hours.
        d(10, 0, 1, "S", "N", 0, 120);
        // Tuesday with incident 15. The Incidencias row inserted below supplies its percentages.
        d(10, 1, 1, "N", "N", 15);
        d(10, 2, 1, "N", "N", 16);
        // Thursday is kHoy, so its missing punches are not an absence yet.
        d(10, 3, 1, "N", "N");
        // Beto has vacation on Monday, a holiday on Tuesday, and both punches with 95 overtime
        // minutes on Wednesday.
        d(11, 0, 3, "N", "N");
        d(11, 1, 4, "N", "N");
        d(11, 2, 1, "S", "S", 0, 95);
        // Incident detail for Ana's Tuesday. Its 75 percent, not a default, is what that absence
        // row carries.
        ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, "
                                   "PorCienFalta, PagaEmpresa, PorCienEmpresa, CertificadoIMSS, PorCienIMSS) "
                                   "Values (15, 10, '2024-03-05', 75, 1, 60, 'IMSS-7', 40)"));
        // The context is created last so it opens the finished data.
        ctx = std::make_unique<ContextoDePrueba>(ruta);
    }
    void TearDown() override
    {
        ctx.reset();
        Preferencias::usaArchivo({});
        PruebaConEmpresa::TearDown();
    }
    std::unique_ptr<TfrmNOI5> abre()
    {
        // Option 38 opens the NOI 5 window.
        std::unique_ptr<TfrmNOI5> w(static_cast<TfrmNOI5*>(ctx->abreOpcion(38)));
        if (w) {
            w->setParent(nullptr);
            // The same "today" the commands receive as --hoy 2024-03-07.
            w->fijaHoy(kHoy);
            w->dtFechaINI()->setDate(kLunes);
            w->dtFechaFIN()->setDate(kLunes.addDays(6));
        }
        mensajes.limpia();
        return w;
    }
    // Returns the command's exit code. When salida is given it receives stdout followed by stderr.
    int orden(const QStringList& args, QString* salida = nullptr)
    {
        QString o, e;
        QTextStream out(&o), err(&e);
        const int r = ejecutaOrden(args, out, err);
        if (salida)
            *salida = o + e;
        return r;
    }
    RegistroDeMensajes mensajes;
    SimuladorDeArchivos archivos;
    QTemporaryDir dir;
    std::unique_ptr<ContextoDePrueba> ctx;
};

} // namespace

TEST_F(NOI5, faltasDeLaBaseConSuRegistroDeIncidencia)
{
    // Reads the week's days from the company with an empty filter. Only Ana's Monday and Tuesday
    // give rows, since Beto's days are vacation, a holiday and a fully punched day, and Ana's
    // Wednesday is a permit.
    const auto r = CalculaFaltas(TraeDiasNOI5(cx, {}, kLunes, kLunes.addDays(6), kHoy), {});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (QStringList{"10", "2", "100", "N", "", "", "", "04/03/2024", "04/03/2024", "Ana López Ruiz"}));
    // The 75 and the certificate come from the Incidencias row for that date.
    EXPECT_EQ(r[1], (QStringList{"10", "15", "75", "S", "60", "IMSS-7", "40", "05/03/2024", "05/03/2024",
                                 "Ana López Ruiz"}));
}

TEST_F(NOI5, laVentanaYLaOrdenEscribenLosMismosLibros)
{
    auto w = abre();
    ASSERT_NE(w, nullptr);
    // The window opens in export mode, with absence key "2", employee status "A" and no NOI
    // connection.
    EXPECT_EQ(w->cbExportaImporta()->currentText(), QStringLiteral("Exportaciones"));
    EXPECT_EQ(w->edAusentismo()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->edStatusEmpleado()->text(), QStringLiteral("A"));
    EXPECT_EQ(w->lblConexion()->text(), QStringLiteral("Sin conexión"));
    EXPECT_EQ(w->tituloImpresion(), QStringLiteral("Empleados Seleccinados NOI"));

    w->cbReferencia()->setChecked(true);
    // Ana's two absences. With the reference on, the first cell is "A12".
    w->bbCalcularNOI5();
    ASSERT_EQ(w->pgIncidenciasNOI()->rowCount(), 2);
    EXPECT_EQ(w->pgIncidenciasNOI()->texto(0, 0), QStringLiteral("A12"));
    // Guardar writes the workbook of the export type from any tab.
    w->paginas()->setCurrentWidget(w->tabSeleccion());

    // A blank name, then a real one.
    archivos.responde(QStringLiteral("  "));
    // A name of blanks is refused with a message.
    w->btnGuardarClick();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un Nombre de Archivo"));
    const QString deLaVentana = dir.filePath(QStringLiteral("Faltas.xls"));
    archivos.responde(deLaVentana);
    w->btnGuardarClick();
    // The dialog proposes "Faltas.xls" for absence exports.
    EXPECT_EQ(archivos.peticiones().last().nombreInicial, QStringLiteral("Faltas.xls"));
    EXPECT_EQ(archivos.peticiones().last().filtro, QStringLiteral("Excel | *.xls"));
    // The saved workbook is then opened, and the simulator records that.
    EXPECT_EQ(archivos.abiertos(), QStringList{deLaVentana});

    // LeeXls returns the workbook as JSON: sheet names, cells with value, type, format and bold,
    // page setup and column widths.
    const QJsonObject libro = LeeXls(deLaVentana);
    EXPECT_EQ(libro["hojas"].toArray(), QJsonArray({QStringLiteral("Chelvo => NOI")}));
    const QJsonObject c = libro["celdas"].toObject();
    const char* titulos[] = {"Clave trabajador", "Tipo falta", "% falta", "Pagado por empresa", "% pagado por emp.",
                             "Certificado imss", "% pagado por imss", "Fecha inicio", "Fecha fin"};
    for (int i = 0; i < 9; ++i) {
        const QString celda = QString(QChar(u'A' + i)) + u'1';
        EXPECT_EQ(c[celda]["valor"].toString(), QString::fromUtf8(titulos[i])) << celda.toStdString();
        EXPECT_TRUE(c[celda]["negrita"].toBool());
    }
    // The grid's tenth column, the name, is not written to the workbook.
    EXPECT_FALSE(c.contains(QStringLiteral("J1")));  // the name is not written
    // With the reference on, the worker cell is text, and it still gets its number format.
    EXPECT_EQ(c["A2"]["tipo"].toString(), QStringLiteral("texto"));  // "A12" with the reference
    EXPECT_EQ(c["A2"]["valor"].toString(), QStringLiteral("A12"));
    EXPECT_EQ(c["A2"]["formato"].toString(), QStringLiteral("##########0"));
    EXPECT_EQ(c["B2"]["tipo"].toString(), QStringLiteral("numero"));
    EXPECT_EQ(c["B2"]["formato"].toString(), QStringLiteral("####0"));
    EXPECT_DOUBLE_EQ(c["C2"]["valor"].toDouble(), 100);
    EXPECT_EQ(c["C2"]["formato"].toString(), QStringLiteral("##0"));
    EXPECT_EQ(c["D2"]["valor"].toString(), QStringLiteral("N"));
    // Empty grid cells produce no cell at all rather than an empty one.
    EXPECT_FALSE(c.contains(QStringLiteral("E2")));  // no incident record: empty
    EXPECT_FALSE(c.contains(QStringLiteral("F2")));
    EXPECT_EQ(c["H2"]["tipo"].toString(), QStringLiteral("texto"));
    EXPECT_EQ(c["H2"]["valor"].toString(), QStringLiteral("04/03/2024"));
    // Row 3 is Ana's Tuesday, filled from its incident record.
    EXPECT_DOUBLE_EQ(c["E3"]["valor"].toDouble(), 60);
    EXPECT_EQ(c["E3"]["formato"].toString(), QStringLiteral("##0"));
    EXPECT_EQ(c["F3"]["valor"].toString(), QStringLiteral("IMSS-7"));
    EXPECT_EQ(c["G3"]["formato"].toString(), QStringLiteral("##0"));
    const QJsonObject p = libro["pagina"].toObject();
    // Page setup: no gridlines, 35 percent scale, landscape.
    EXPECT_EQ(p["cuadricula"].toInt(), 0);
    EXPECT_EQ(p["escala"].toInt(), 35);
    EXPECT_TRUE(p["horizontal"].toBool());
    EXPECT_GE(libro["anchos"]["D"].toDouble(), 18.0);

    const QString deLaOrden = dir.filePath(QStringLiteral("orden.xls"));
    QString texto;
    // The command with the same period, type, reference and "today" must produce identical cells.
    ASSERT_EQ(orden({"nomina", "noi5", ruta, "--desde", "2024-03-04", "--hasta", "2024-03-10", "--tipo", "faltas",
                     "--salida", deLaOrden, "--referencia", "--hoy", "2024-03-07"},
                    &texto),
              0)
        << texto.toStdString();
    EXPECT_EQ(LeeXls(deLaOrden)["celdas"], libro["celdas"]);
    // LibreOffice opens both workbooks.
    if (const auto csv = XlsACsvConLibreOffice(deLaOrden)) {
        const QStringList lineas = csv->split(u'\n');
        EXPECT_EQ(lineas.value(0).trimmed(), QStringLiteral("Clave trabajador,Tipo falta,% falta,Pagado por empresa,"
                                                            "% pagado por emp.,Certificado imss,% pagado por imss,"
                                                            "Fecha inicio,Fecha fin"));
        EXPECT_EQ(lineas.value(1).trimmed(), QStringLiteral("A12,2,100,N,,,,04/03/2024,04/03/2024"));
        EXPECT_EQ(lineas.value(2).trimmed(), QStringLiteral("A12,15,75,S,60,IMSS-7,40,05/03/2024,05/03/2024"));
    }

    // Overtime: a grid with the day columns, written with its rounding.
    w->cbTipoExportacion()->setCurrentIndex(1);
    w->findChild<TGrupoDeRedondeo*>(QStringLiteral("rgRedondeo"))->botones()->button(2)->setChecked(true);
    w->bbCalcularNOI5();
    ASSERT_EQ(w->pgIncidenciasNOI()->rowCount(), 2);
    // Beto's 95 Wednesday minutes appear in grid column 7 as 95/60.
    EXPECT_EQ(w->pgIncidenciasNOI()->texto(1, 7), QStringLiteral("1.58333333333333"));  // Wednesday
    archivos.responde(deLaVentana);
    w->btnGuardarClick();
    // For overtime the dialog proposes "HorasExtras.xls".
    EXPECT_EQ(archivos.peticiones().last().nombreInicial, QStringLiteral("HorasExtras.xls"));
    const QJsonObject h = LeeXls(deLaVentana)["celdas"].toObject();
    EXPECT_EQ(h["B1"]["valor"].toString(), QStringLiteral("Semana"));
    EXPECT_EQ(h["K1"]["valor"].toString(), QStringLiteral("Sabado"));
    EXPECT_EQ(h["B2"]["tipo"].toString(), QStringLiteral("texto"));
    EXPECT_EQ(h["B2"]["valor"].toString(), QStringLiteral("04/03/2024"));
    EXPECT_EQ(h["C2"]["formato"].toString(), QStringLiteral("##0"));
    // Ana's 120 Monday minutes are written as 2, with a two-decimal format.
    EXPECT_DOUBLE_EQ(h["F2"]["valor"].toDouble(), 2);  // Monday
    EXPECT_EQ(h["F2"]["formato"].toString(), QStringLiteral("##0.00"));
    EXPECT_FALSE(h.contains(QStringLiteral("E2")));   // no Sunday hours
    EXPECT_NEAR(h["H3"]["valor"].toDouble(), 95 / 60.0, 1e-12);
    // The command with the same rounding must produce the same cells.
    ASSERT_EQ(orden({"nomina", "noi5", ruta, "--desde", "2024-03-04", "--hasta", "2024-03-10", "--tipo",
                     "horas-extra", "--redondeo", "fraccion", "--salida", deLaOrden, "--referencia", "--hoy",
                     "2024-03-07"}),
              0);
    EXPECT_EQ(LeeXls(deLaOrden)["celdas"].toObject(), h);

    if (const auto csv = XlsACsvConLibreOffice(deLaOrden)) {
        EXPECT_EQ(csv->split(u'\n').value(0).trimmed(),
                  QStringLiteral("Clave trabajador,Semana,Días por semana,Horas por día,Domingo,Lunes,Martes,"
                                 "Miercoles,Jueves,Viernes,Sabado"));
        // Beto has no reference: his worker cell is empty.
        EXPECT_EQ(csv->split(u'\n').value(2).trimmed(), QStringLiteral(",04/03/2024,3,3,,,,1.58,,,"));
    }

    // An edited cell is what the workbook carries.
    w->pgIncidenciasNOI()->setValor(0, 2, QStringLiteral("4"));
    archivos.responde(deLaVentana);
    w->btnGuardarClick();
    const QJsonObject editado = LeeXls(deLaVentana)["celdas"].toObject();
    EXPECT_DOUBLE_EQ(editado["C2"]["valor"].toDouble(), 4);

    // Nothing in the period: the message, an empty grid; the command says the same.
    w->dtFechaINI()->setDate(QDate(2025, 1, 1));
    w->bbCalcularNOI5();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("No hay registros que procesar"));
    EXPECT_EQ(w->pgIncidenciasNOI()->rowCount(), 0);
    // The command fails with exit code 1 and the same text.
    ASSERT_EQ(orden({"nomina", "noi5", ruta, "--desde", "2025-01-01", "--hasta", "2025-01-01", "--tipo", "faltas",
                     "--salida", deLaOrden},
                    &texto),
              1);
    EXPECT_TRUE(texto.contains(QStringLiteral("No hay registros que procesar")));

    // Days that give no absence (a justified permit, both punches): the grid
    // stays empty and nothing is said; the command writes the header alone.
    mensajes.limpia();
    // Absences from Wednesday on: Ana's permit is not an absence, her Thursday is today, and
    // Beto's Wednesday has both punches.
    w->cbTipoExportacion()->setCurrentIndex(0);
    w->dtFechaINI()->setDate(kLunes.addDays(2));
    w->bbCalcularNOI5();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(w->pgIncidenciasNOI()->rowCount(), 0);
    // For Wednesday alone the command still writes a workbook, with the header only, and exits
    // with 0.
    ASSERT_EQ(orden({"nomina", "noi5", ruta, "--desde", "2024-03-06", "--hasta", "2024-03-06", "--tipo", "faltas",
                     "--salida", deLaOrden, "--hoy", "2024-03-07"}),
              0);
    const QJsonObject soloEncabezado = LeeXls(deLaOrden)["celdas"].toObject();
    EXPECT_EQ(soloEncabezado["A1"]["valor"].toString(), QStringLiteral("Clave trabajador"));
    EXPECT_FALSE(soloEncabezado.contains(QStringLiteral("A2")));

    // Nuevo: dates to today, filters and grid cleared; the export settings stay.
    w->cbTipoExportacion()->setCurrentIndex(1);
    w->edAusentismo()->setText(QStringLiteral("5"));
    w->findChild<QLineEdit*>(QStringLiteral("edDiasPorSemana"))->setText(QStringLiteral("6"));
    w->findChild<TGrupoDeRedondeo*>(QStringLiteral("rgRedondeo"))->botones()->button(1)->setChecked(true);
    w->cbReferencia()->setChecked(true);
    w->dtFechaINI()->setDate(kLunes);
    w->bbCalcularNOI5();
    ASSERT_GT(w->pgIncidenciasNOI()->rowCount(), 0);
    w->findChild<QLineEdit*>(QStringLiteral("edNombre"))->setText(QStringLiteral("Ana"));
    // Nuevo resets the period to kHoy and clears the grid and the name filter.
    w->Nuevo();
    EXPECT_EQ(w->dtFechaINI()->date(), kHoy);
    EXPECT_EQ(w->dtFechaFIN()->date(), kHoy);
    EXPECT_EQ(w->pgIncidenciasNOI()->rowCount(), 0);
    // The grid keeps the overtime columns because the export type stays "Horas Extra".
    EXPECT_EQ(w->pgIncidenciasNOI()->columnCount(), kColumnasHorasExtra.size());
    EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("edNombre"))->text().isEmpty());
    EXPECT_EQ(w->cbTipoExportacion()->currentText(), QStringLiteral("Horas Extra"));
    EXPECT_EQ(w->edAusentismo()->text(), QStringLiteral("5"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("edDiasPorSemana"))->text(), QStringLiteral("6"));
    // Rounding button 1 is half hours.
    EXPECT_EQ(w->ajustesNOI5().redondeo, Redondeo::MediasHoras);
    EXPECT_TRUE(w->cbReferencia()->isChecked());
    EXPECT_EQ(w->edStatusEmpleado()->text(), QStringLiteral("A"));
}

// ---- the NOI database --------------------------------------------------

TEST(TablasNOI, reglasDeLosNombres)
{
    // Matching ignores case: TB followed by digits names an employee table, while TBC01 and
    // TBLIBRES01 do not. Singular DEPTO01 and PUESTO01, XFT01 and TBCONCEPTOS match no list.
    const TablasNOI t = ClasificaTablasNOI({"TB01", "tb02", "TBC01", "TBLIBRES01", "DEPTOS02", "DEPTO01", "PUESTOS01",
                                             "PUESTO01", "FT01", "XFT01", "TBCONCEPTOS"});
    EXPECT_EQ(t.empleados, (QStringList{"TB01", "tb02"}));
    EXPECT_EQ(t.departamentos, QStringList{"DEPTOS02"});
    EXPECT_EQ(t.puestos, QStringList{"PUESTOS01"});
    EXPECT_EQ(t.faltas, QStringList{"FT01"});
    // The name is wrapped in double quotes with any inner quote doubled, so a quote inside a table
    // name stays part of the identifier.
    EXPECT_EQ(SentenciaDeTablaNOI(QStringLiteral("PUESTOS\"X")), QStringLiteral("Select * From \"PUESTOS\"\"X\""));
}

namespace {

// A NOI 5 company database as the imports read it.
QString creaBaseNOI(const QString& carpeta)
{
    // The NOI database file is created inside the test's temporary directory and opened embedded.
    const QString r = carpeta + QStringLiteral("/noi.fdb");
    Conexion noi = Conexion::crea(basesDePrueba::embebida(r));
    // Tables carry only the columns the imports read. TBC01 and TBLIBRES01 exist for discovery to
    // exclude, and a table name containing a quote tests the quoting.
    for (const char* ddl : {
             "Create Table FT01 (CLAVEFALTA Integer, DESCRIP Varchar(40), AFESEPTDIA Char(1), AFECDIAPTU Char(1), "
             "AFEDIAINFO Char(1), AFEDIAIMSS Char(1))",
             "Create Table TB01 (CLAVE Integer, STATUS Char(1), FECH_ALTA Date, DEPTO Integer, PUESTO Integer, "
             "R_F_C_ Varchar(15), CURP Varchar(20), IMSS Varchar(15), NOMBRE Varchar(30), AP_PAT_ Varchar(20), "
             "AP_MAT_ Varchar(20), SEXO Char(1), CALLE Varchar(40), COLONIA Varchar(40), CD_POBLAC Varchar(40), "
             "LOCALI_NOM Varchar(40), COD_POST Varchar(10), TELEFONO Varchar(20), TELEFONO2 Varchar(20), "
             "EMAIL Varchar(50))",
             "Create Table TBC01 (CLAVE Integer)", "Create Table TBLIBRES01 (CLAVE Integer)",
             "Create Table DEPTOS02 (CLAVE Integer, NOMBRE Varchar(200), CUENTA_COI Varchar(20))",
             "Create Table PUESTOS01 (CLAVE Integer, NOMBRE Varchar(60))",
             "Create Table \"PUESTOS\"\"Q\" (CLAVE Integer, NOMBRE Varchar(60))"})
        ejecuta(noi, QString::fromLatin1(ddl));
    // Absence key 0 is present so the import can be seen to skip it.
    ejecuta(noi, QStringLiteral("Insert Into FT01 Values (0, 'Sin falta', 'N', 'N', 'N', 'N')"));
    ejecuta(noi, QStringLiteral("Insert Into FT01 Values (21, 'Incapacidad NOI', 'S', 'N', 'S', 'N')"));
    // Employee 10 (status B) already exists in the company and is updated anyway. Employee 20 (A)
    // is new, 30 (B) is new and not imported, and 40 (A) has a null date, department and position.
    const char* empleados[] = {
        "(10, 'B', '2015-01-02', 3, 4, 'RFC10', 'CURP10', 'IMSS10', 'ANA', 'LOPEZ', 'RUIZ', 'F', 'Calle 1', "
        "'Centro', 'Puebla', 'Puebla', '72000', '111', '222', 'ana@x.mx')",
        "(20, 'A', '2020-05-06', 2, 1, 'RFC20', '', '', 'JUAN', 'PEREZ', 'GOMEZ', 'M', '', '', '', '', '', '', '', '')",
        "(30, 'B', '2020-05-06', 2, 1, '', '', '', 'BAJA', 'X', 'Y', 'M', '', '', '', '', '', '', '', '')",
        "(40, 'A', Null, Null, Null, '', '', '', 'LUZ', 'MAR', 'SOL', 'F', '', '', '', '', '', '', '', '')"};
    for (const char* e : empleados)
        ejecuta(noi, QStringLiteral("Insert Into TB01 Values ") + QString::fromLatin1(e));
    ejecuta(noi, QStringLiteral("Insert Into DEPTOS02 Values (2, 'Ventas', '101')"));
    // At 150 characters this row fails the department import. Department 2 stays and department 4
    // is never reached.
    ejecuta(noi, QStringLiteral("Insert Into DEPTOS02 Values (3, '%1', '102')").arg(QString(150, u'x')));  // too long
    ejecuta(noi, QStringLiteral("Insert Into DEPTOS02 Values (4, 'Nunca', '103')"));
    ejecuta(noi, QStringLiteral("Insert Into PUESTOS01 Values (1, 'Cajero')"));
    ejecuta(noi, QStringLiteral("Insert Into \"PUESTOS\"\"Q\" Values (9, 'Con comilla')"));
    return r;
}

} // namespace

TEST_F(NOI5, conexionDescubrimientoEImportaciones)
{
    const QString base = creaBaseNOI(dir.path());
    auto w = abre();
    w->cambiaModo(1);
    // A failed connection says why and stays "Sin conexión".
    w->edServidor()->setText(QString());
    w->edDataBase()->setText(dir.filePath(QStringLiteral("no-existe.fdb")));
    w->edUsuario()->setText(QStringLiteral("SYSDBA"));
    EXPECT_FALSE(w->Conectar());
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(w->lblConexion()->text(), QStringLiteral("Sin conexión"));

    w->edDataBase()->setText(base);
    w->edClave()->setText(QStringLiteral("secreta"));
    // The existing file with a password connects and the label changes.
    ASSERT_TRUE(w->Conectar());
    EXPECT_EQ(w->lblConexion()->text(), QStringLiteral("Conectado"));
    // Server, database and user are remembered; the password never.
    EXPECT_EQ(Preferencias::lee(QStringLiteral("DataBaseNOI")), base);
    EXPECT_EQ(Preferencias::lee(QStringLiteral("UsuarioNOI")), QStringLiteral("SYSDBA"));
    EXPECT_TRUE(Preferencias::lee(QStringLiteral("ClaveNOI")).isEmpty());

    auto items = [](QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    };
    // Each combo lists only the discovered tables of its kind.
    EXPECT_EQ(items(w->cbTablas(ImportacionNOI::Empleados)), QStringList{"TB01"});
    EXPECT_EQ(items(w->cbTablas(ImportacionNOI::Faltas)), QStringList{"FT01"});
    EXPECT_EQ(items(w->cbTablas(ImportacionNOI::Departamentos)), QStringList{"DEPTOS02"});
    EXPECT_EQ(items(w->cbTablas(ImportacionNOI::Puestos)), (QStringList{"PUESTOS\"Q", "PUESTOS01"}));
    // The first table of each list is open at once; another one reopens.
    EXPECT_EQ(w->rejillaNOI(ImportacionNOI::Empleados)->rowCount(), 4);
    EXPECT_EQ(w->rejillaNOI(ImportacionNOI::Puestos)->item(0, 1)->text(), QStringLiteral("Con comilla"));
    ASSERT_TRUE(w->AbreTablaNOI(ImportacionNOI::Puestos, QStringLiteral("PUESTOS01")));
    EXPECT_EQ(w->rejillaNOI(ImportacionNOI::Puestos)->item(0, 1)->text(), QStringLiteral("Cajero"));

    // Employees: new ones with the status, existing ones whatever theirs.
    ASSERT_TRUE(w->Importa(ImportacionNOI::Empleados)) << mensajes.ultimo().texto.toStdString();
    // Ana, status B in NOI, takes NOI's data. Her reference becomes the key "10" and her
    // department 3.
    const Fila ana = una(cx, QStringLiteral("Select Nombre, ApellidoPaterno, RFC, Calle, Municipio, EMail, ClaveDepartamento, "
                                            "Referencia From Empleados Where ClaveEmpleado = 10"));
    EXPECT_EQ(ana["Nombre"].toString(), QStringLiteral("ANA"));
    EXPECT_EQ(ana["RFC"].toString(), QStringLiteral("RFC10"));
    EXPECT_EQ(ana["Municipio"].toString(), QStringLiteral("Puebla"));
    EXPECT_EQ(ana["EMail"].toString(), QStringLiteral("ana@x.mx"));
    EXPECT_EQ(ana["ClaveDepartamento"].toInt(), 3);
    EXPECT_EQ(ana["Referencia"].toString(), QStringLiteral("10"));
    // Employee 30 is new and has status B, so it is not inserted.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Empleados Where ClaveEmpleado = 30")), 0);
    // Employee 40's null department is stored as 0.
    EXPECT_EQ(una(cx, QStringLiteral("Select ClaveDepartamento, ClavePuesto From Empleados Where ClaveEmpleado = 40"))[0]
                  .toInt(),
              0);
    // One terminal user per employee inserted, none for the one updated.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From ASUsuarios Where ID = 10")), 0);
    // Employee 20's terminal user is named with the three name parts joined by spaces.
    EXPECT_EQ(una(cx, QStringLiteral("Select Nombre, ClaveDepartamento From ASUsuarios Where ID = 20"))[0].toString(),
              QStringLiteral("JUAN PEREZ GOMEZ"));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From ASUsuarios Where ID = 40")), 1);
    // The company-side grid is refreshed after the import.
    EXPECT_GT(w->rejillaChelvo(ImportacionNOI::Empleados)->rowCount(), 0);

    // Absence types: key 0 skipped.
    ASSERT_TRUE(w->Importa(ImportacionNOI::Faltas));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From CatalogoIncidencias Where ClaveIncidencia = 0")), 0);
    const Fila f = una(cx, QStringLiteral("Select DescripcionIncidencia, EsFalta, Dia7, INFONAVIT From CatalogoIncidencias "
                                          "Where ClaveIncidencia = 21"));
    EXPECT_EQ(f[0].toString(), QStringLiteral("Incapacidad NOI"));
    EXPECT_EQ(f[1].toInt(), 1);
    EXPECT_EQ(f[2].toString(), QStringLiteral("S"));
    EXPECT_EQ(f[3].toString(), QStringLiteral("S"));

    // Departments: the second row is too long and stops the import; the
    // first stays, the third never comes.
    EXPECT_FALSE(w->Importa(ImportacionNOI::Departamentos));
    EXPECT_TRUE(mensajes.ultimo().texto.startsWith(QStringLiteral("Error al actualizar los datos.\r\r")));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Departamentos Where ClaveDepartamento = 2")), 1);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Departamentos Where ClaveDepartamento = 4")), 0);

    // Positions from the table chosen in the combo.
    w->cbTablas(ImportacionNOI::Puestos)->setCurrentText(QStringLiteral("PUESTOS\"Q"));
    ASSERT_TRUE(w->Importa(ImportacionNOI::Puestos));
    EXPECT_EQ(una(cx, QStringLiteral("Select DescripcionPuesto From Puestos Where ClavePuesto = 9"))[0].toString(),
              QStringLiteral("Con comilla"));

    // Without the "Guardar" right no import runs.
    QString accesos(80, u'F');
    accesos[37] = u'8';  // Abrir only
    // Changes the session's rights while the window stays open. Importa checks them when it is
    // called.
    ctx->comoUsuario(QStringLiteral("ANA"), accesos);
    EXPECT_FALSE(w->Importa(ImportacionNOI::Puestos));
    EXPECT_EQ(mensajes.ultimo().texto, kSinAcceso);
}

TEST_F(NOI5, laOrdenImportaComoLaVentana)
{
    // The command reads the NOI file given with --noi and performs the window's imports without a
    // window.
    const QString base = creaBaseNOI(dir.path());
    QString texto;
    // Without --tabla the employee import reads TB01, the only employee table discovered.
    ASSERT_EQ(orden({"nomina", "noi5", ruta, "--importar", "empleados", "--noi", base}, &texto), 0)
        << texto.toStdString();
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Empleados Where ClaveEmpleado In (20, 40)")), 2);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Empleados Where ClaveEmpleado = 30")), 0);
    EXPECT_EQ(una(cx, QStringLiteral("Select Nombre From ASUsuarios Where ID = 40"))[0].toString(),
              QStringLiteral("LUZ MAR SOL"));
    // --tabla picks the table whose name holds a quote.
    ASSERT_EQ(orden({"nomina", "noi5", ruta, "--importar", "puestos", "--noi", base, "--tabla", "PUESTOS\"Q"}), 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Puestos Where ClavePuesto = 9")), 1);
    // Departments stop at the 150-character row, with exit code 1 and the window's message.
    ASSERT_EQ(orden({"nomina", "noi5", ruta, "--importar", "departamentos", "--noi", base}, &texto), 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Error al actualizar los datos.")));
    // TB01 named as a positions table makes the import fail with exit code 1.
    EXPECT_EQ(orden({"nomina", "noi5", ruta, "--importar", "puestos", "--noi", base, "--tabla", "TB01"}, &texto), 1);
    // An unknown import kind exits with 2.
    EXPECT_EQ(orden({"nomina", "noi5", ruta, "--importar", "nada", "--noi", base}), 2);
    // A database file that does not exist exits with 1, and the text starts with "Error: ".
    EXPECT_EQ(orden({"nomina", "noi5", ruta, "--importar", "puestos", "--noi", dir.filePath("otra.fdb")}, &texto), 1);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Error: "))) << texto.toStdString();
}
