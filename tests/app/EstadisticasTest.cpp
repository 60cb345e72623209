/*
 * Tests statistics at three levels. TabulaEstadistica turns a LecturaDeEstadistica, made of
 * period-to-value and period-to-incident pairs, into display rows followed by a Total.
 * LeeEstadistica fills that reading from Asistencia and Incidencias according to a
 * FiltroDeEstadistica. The TfrmEstadisticas window and the estadisticas admin command both present
 * the same table. The database tests insert attendance days with dia and fix "today", so that only
 * earlier days of the chosen year are counted.
 */
#include "app/Estadisticas.h"
#include "db/Consulta.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/GraficaDeBarras.h"
#include "ui/Mensaje.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>

namespace {

using M = MedidaDeEstadistica;
using P = PeriodoDeEstadistica;

// Finds a row by its period label. A missing label records a failure and returns a shared empty
// row, so the test continues without a dangling reference.
const RenglonDeEstadistica& renglon(const TablaDeEstadistica& t, const QString& periodo)
{
    for (const RenglonDeEstadistica& r : t.renglones)
        if (r.periodo == periodo)
            return r;
    static RenglonDeEstadistica nada;
    ADD_FAILURE() << "no hay renglón " << periodo.toStdString();
    return nada;
}

// --- The tally, without a screen -----------------------------------------------

TEST(TabulaEstadistica, sinFilasCadaMedidaMuestraSuCero)
{
    // renglones counts data rows without the Total row: 12 months, 24 fortnights or 54 weeks.
    struct Caso {
        M medida;
        P periodo;
        int renglones;  // data rows
        const char* valor;
        const char* fraccion;
        const char* incidenciasTotal;
    };
    const Caso casos[] = {
        {M::Faltas, P::Mensual, 12, "0", "0", "0"},
        {M::Retardos, P::Quincenal, 24, "0", "0", "0"},
        {M::HorasDeLabor, P::Semanal, 54, "0:00", "0.00", ""},
        {M::TiempoExtra, P::Mensual, 12, "0:00", "0.00", ""},
    };
    for (const Caso& c : casos) {
        const TablaDeEstadistica t = TabulaEstadistica(c.medida, c.periodo, {}, true);
        // The Total row is appended after the data rows, hence the +1.
        ASSERT_EQ(static_cast<int>(t.renglones.size()), c.renglones + 1);
        for (const RenglonDeEstadistica& r : t.renglones) {
            EXPECT_EQ(r.valor, QString::fromLatin1(c.valor)) << r.periodo.toStdString();
            EXPECT_EQ(r.fraccion, QString::fromLatin1(c.fraccion));
            EXPECT_EQ(r.barra, 0.0);
        }
        // Count measures show "0" and a Total incident count of "0". Time measures show "0:00" and
        // "0.00", and their Total incident cell stays empty.
        EXPECT_EQ(t.renglones.front().incidencias, QString());
        EXPECT_EQ(t.renglones.back().periodo, QStringLiteral("Total"));
        EXPECT_EQ(t.renglones.back().incidencias, QString::fromLatin1(c.incidenciasTotal));
    }
}

TEST(TabulaEstadistica, lasIncidenciasConGoceSeDescuentanDeLaBarraSoloSiSePide)
{
    LecturaDeEstadistica l;
    // Period 2 (Feb) holds 3 absences and 5 paid incidents; period 5 (May) holds 1234.
    l.valores = {{2, 3}, {5, 1234}};
    l.incidencias = {{2, 5}};
    const TablaDeEstadistica sin = TabulaEstadistica(M::Faltas, P::Mensual, l, false);
    const TablaDeEstadistica con = TabulaEstadistica(M::Faltas, P::Mensual, l, true);
    EXPECT_EQ(renglon(sin, "Feb").barra, 3.0);
    // Only when asked does the bar subtract incidents: 3 - 5 = -2.
    EXPECT_EQ(renglon(con, "Feb").barra, -2.0);
    EXPECT_EQ(renglon(con, "Feb").incidencias, QStringLiteral("5"));
    // valor groups thousands ("1,234"), while fraccion keeps the plain number.
    EXPECT_EQ(renglon(con, "May").valor, QStringLiteral("1,234"));
    EXPECT_EQ(renglon(con, "May").fraccion, QStringLiteral("1234"));
    EXPECT_EQ(renglon(con, "May").incidencias, QString());
    EXPECT_EQ(renglon(con, "May").barra, 1234.0);
    // Total adds every period: 3 + 1234 = 1237.
    EXPECT_EQ(renglon(con, "Total").valor, QStringLiteral("1,237"));
    EXPECT_EQ(renglon(con, "Total").incidencias, QStringLiteral("5"));
    EXPECT_EQ(con.titulo, QStringLiteral("Faltas  (Mensual) "));
    EXPECT_EQ(con.encabezado, QStringLiteral("Mes"));
}

TEST(TabulaEstadistica, lasHorasSeMuestranEnHorasYMinutosYEnDecimales)
{
    LecturaDeEstadistica l;
    // Values are minutes. Period 4 is the second fortnight of February.
    l.valores = {{4, 425}, {24, 760}, {25, 99}};  // period 25 does not exist
    const TablaDeEstadistica t = TabulaEstadistica(M::HorasDeLabor, P::Quincenal, l, true);
    EXPECT_EQ(t.encabezado, QStringLiteral("Quincena"));
    EXPECT_EQ(t.titulo, QStringLiteral("Horas de labor  (Quincenal) "));
    const RenglonDeEstadistica& feb = renglon(t, "2a de Feb");
    // 425 minutes is 7 h 05 min, and 425 / 60 = 7.0833 rounds to "7.08"; the bar equals that
    // rounded value exactly.
    EXPECT_EQ(feb.valor, QStringLiteral("7:05"));
    EXPECT_EQ(feb.fraccion, QStringLiteral("7.08"));
    EXPECT_DOUBLE_EQ(feb.barra, 7.08);
    EXPECT_EQ(renglon(t, "2a de Dic").valor, QStringLiteral("12:40"));
    // The Total is 425 + 760 = 1185 minutes, or 19:45 and 19.75, so the 99 minutes of period 25
    // are dropped.
    EXPECT_EQ(renglon(t, "Total").valor, QStringLiteral("19:45"));
    EXPECT_EQ(renglon(t, "Total").fraccion, QStringLiteral("19.75"));
    EXPECT_EQ(renglon(t, "Total").incidencias, QString());
}

// --- Reading the database --------------------------------------------------------

// A day of any date, 08:00 to 17:00.
void dia(const Conexion& cx, int num, int empleado, const QDate& fecha, bool entrada, int minutos = 480,
         int retardo = 0, int incidencia = 0)
{
    // Inserts one Asistencia row scheduled from 08:00 to 17:00 on the given date, with NumDia
    // taken as the ISO weekday. With entrada false the punches are empty instants, the status is
    // "N" and no minutes are worked, which the Faltas tests count as an absence.
    const QDateTime e = instante(fecha, QTime(8, 0));
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral(
        "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, NumDia, TipoDia, Entrada, Salida, EntradaComida, "
        "  SalidaComida, RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, StatusEntrada, "
        "  StatusSalida, RetardoEntrada, EntradaTolerancia, MinutosPorTrabajar, MinutosTrabajados, ClaveIncidencia) "
        "Values (:Num, :Empleado, :NumDia, 1, :Entrada, :Salida, :Vacio, :Vacio, :RegistroEntrada, "
        "  :RegistroSalida, :Vacio, :Vacio, :SE, :SE, :Retardo, 10, 480, :Minutos, :Incidencia)"));
    q.param(QStringLiteral("Num"), num)
        .param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("NumDia"), fecha.dayOfWeek())
        .param(QStringLiteral("Entrada"), e)
        .param(QStringLiteral("Salida"), e.addSecs(9 * 3600))
        .param(QStringLiteral("Vacio"), instanteVacio())
        .param(QStringLiteral("RegistroEntrada"), entrada ? e : instanteVacio())
        .param(QStringLiteral("RegistroSalida"), entrada ? e.addSecs(9 * 3600) : instanteVacio())
        .param(QStringLiteral("SE"), entrada ? "S" : "N")
        .param(QStringLiteral("Retardo"), retardo)
        .param(QStringLiteral("Minutos"), entrada ? minutos : 0)
        .param(QStringLiteral("Incidencia"), incidencia)
        .ejecuta();
    tr.commit();
}

// Runs one statement in its own transaction and commits it.
void ejecuta(const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx);
    Consulta(tr, sql).ejecuta();
    tr.commit();
}

class LecturaDeEstadisticas : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        preparaAsistenciaDePrueba(cx);
        // Incident type 90 is marked ConGoceDeSueldo = 1, making it the paid incident counted in
        // the incidents column.
        ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                   "AfectarDia, ConGoceDeSueldo, Sancion) Values (90, 'Permiso pagado', 1, 1, 0)"));
    }

    TablaDeEstadistica tabla(M m, P p, int anio, const QDate& hoy,
                             AlcanceDeEstadistica a = AlcanceDeEstadistica::General, int clave = 0)
    {
        FiltroDeEstadistica f;
        f.medida = m;
        f.periodo = p;
        f.anio = anio;
        f.hoy = hoy;
        f.alcance = a;
        f.clave = clave;
        // Passes false, so these bars never subtract incidents.
        return TabulaEstadistica(m, p, LeeEstadistica(cx, f), false);
    }
};

TEST_F(LecturaDeEstadisticas, cuentaPorPeriodoYAlcanceSoloLosDiasPasados)
{
    dia(cx, 1, 1, QDate(2024, 2, 14), false);
    dia(cx, 2, 1, QDate(2024, 2, 16), false, 0, 0, 90);
    dia(cx, 3, 2, QDate(2024, 2, 20), false);
    dia(cx, 4, 1, QDate(2024, 3, 1), false);   // today: not counted
    dia(cx, 5, 1, QDate(2024, 3, 5), false);   // future
    dia(cx, 6, 1, QDate(2023, 2, 10), false);  // another year
    dia(cx, 7, 3, QDate(2024, 2, 21), true, 425);
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
                               "Values (90, 1, '2024-02-16')"));
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
                               "Values (90, 1, '2024-03-01')"));
    // With today set to 1 March 2024, the days of 1 and 5 March and the 2023 day are left out.
    // February keeps 14, 16 and 20 (three absences), and only the 16 February incident counts.
    const QDate hoy(2024, 3, 1);

    TablaDeEstadistica t = tabla(M::Faltas, P::Mensual, 2024, hoy);
    EXPECT_EQ(renglon(t, "Feb").valor, QStringLiteral("3"));
    EXPECT_EQ(renglon(t, "Feb").incidencias, QStringLiteral("1"));
    EXPECT_EQ(renglon(t, "Mar").valor, QStringLiteral("0"));
    EXPECT_EQ(renglon(t, "Mar").incidencias, QString());
    EXPECT_EQ(renglon(t, "Total").valor, QStringLiteral("3"));

    t = tabla(M::Faltas, P::Quincenal, 2024, hoy);
    // The 14th falls in the first fortnight of February; the 16th and 20th fall in the second.
    EXPECT_EQ(renglon(t, "1a de Feb").valor, QStringLiteral("1"));
    EXPECT_EQ(renglon(t, "2a de Feb").valor, QStringLiteral("2"));
    EXPECT_EQ(renglon(t, "2a de Feb").incidencias, QStringLiteral("1"));

    // Weekly incidents are the counted absences carrying a paid incident.
    t = tabla(M::Faltas, P::Semanal, 2024, hoy);
    EXPECT_EQ(renglon(t, "7").valor, QStringLiteral("2"));  // 14 and 16 February
    EXPECT_EQ(renglon(t, "7").incidencias, QStringLiteral("1"));
    // ISO week 8 holds only the 20th, because the day of the 21st was punched and is not an
    // absence.
    EXPECT_EQ(renglon(t, "8").valor, QStringLiteral("1"));

    t = tabla(M::Faltas, P::Mensual, 2024, hoy, AlcanceDeEstadistica::Departamento, 3);
    EXPECT_EQ(renglon(t, "Feb").valor, QStringLiteral("2"));

    // Worked time comes from the punched 21 February day: 425 minutes.
    t = tabla(M::HorasDeLabor, P::Mensual, 2024, hoy);
    EXPECT_EQ(renglon(t, "Feb").valor, QStringLiteral("7:05"));
    EXPECT_EQ(renglon(t, "Feb").fraccion, QStringLiteral("7.08"));

    t = tabla(M::Faltas, P::Mensual, 2022, hoy);
    EXPECT_EQ(renglon(t, "Total").valor, QStringLiteral("0"));
}

TEST_F(LecturaDeEstadisticas, losPrimerosDiasDeEneroCuentanEnLaSemanaQueDaLaBase)
{
    dia(cx, 1, 1, QDate(2021, 1, 1), false);  // ISO week 53 of 2020
    dia(cx, 2, 1, QDate(2021, 1, 4), false);
    // Today is set in 2022, so both 2021 days are already past.
    const TablaDeEstadistica t = tabla(M::Faltas, P::Semanal, 2021, QDate(2022, 1, 1));
    EXPECT_EQ(renglon(t, "53").valor, QStringLiteral("1"));
    EXPECT_EQ(renglon(t, "1").valor, QStringLiteral("1"));
    EXPECT_EQ(renglon(t, "Total").valor, QStringLiteral("2"));
}

// --- The window -------------------------------------------------------------------

TEST_F(LecturaDeEstadisticas, laVentanaPideLaClaveDelAlcanceYConservaLoAnterior)
{
    dia(cx, 1, 1, QDate(2024, 2, 14), false);
    RegistroDeMensajes mensajes;
    ContextoDePrueba ctx(ruta);
    TfrmEstadisticas w(ctx);
    // Fixes the window's today so the counted days do not depend on the clock.
    w.fijaHoy(QDate(2024, 3, 1));
    w.seAnio()->setValue(2024);
    w.Ejecutar();
    ASSERT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.ultimo().texto.toStdString();
    // 12 months plus Total. The chart gets only the 12 monthly values, and item(1, 1) is
    // February's count.
    ASSERT_EQ(w.pgIncidencias()->rowCount(), 13);
    EXPECT_EQ(w.pgIncidencias()->item(1, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(w.pgIncidencias()->item(12, 0)->text(), QStringLiteral("Total"));
    EXPECT_EQ(w.grafica()->valores().size(), 12u);
    EXPECT_EQ(w.grafica()->valores()[1], 1.0);
    EXPECT_EQ(w.grafica()->chart()->title(), QStringLiteral("Faltas  (Mensual) "));

    // Choosing a scope by position with no key refuses the run, and the previous table and chart
    // stay as they were.
    w.pcAlcance()->setCurrentIndex(2);  // "Por Puesto"
    w.cbPeriodo()->setCurrentIndex(2);
    w.Ejecutar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un puesto"));
    EXPECT_EQ(w.pgIncidencias()->rowCount(), 13);
    EXPECT_EQ(w.grafica()->valores().size(), 12u);

    // A key typed and looked up; an unknown key yields 0 and still refuses.
    w.pcAlcance()->setCurrentIndex(1);
    w.edClave(AlcanceDeEstadistica::Departamento)->setText(QStringLiteral("3"));
    w.BuscaClave(AlcanceDeEstadistica::Departamento);
    EXPECT_EQ(w.lbDescripcion(AlcanceDeEstadistica::Departamento)->text(), QStringLiteral("Acabados"));
    w.Ejecutar();
    // The weekly period gives 54 weeks plus Total, under the header "Semana".
    EXPECT_EQ(w.pgIncidencias()->rowCount(), 55);
    EXPECT_EQ(w.pgIncidencias()->horizontalHeaderItem(0)->text(), QStringLiteral("Semana"));
    w.edClave(AlcanceDeEstadistica::Departamento)->setText(QStringLiteral("99"));
    mensajes.limpia();
    w.BuscaClave(AlcanceDeEstadistica::Departamento);
    // The unknown key 99 is looked up and shown as 0.
    EXPECT_EQ(w.lbClave(AlcanceDeEstadistica::Departamento)->text(), QStringLiteral("0"));
    w.Ejecutar();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Seleccione un departamento"));
}

TEST_F(LecturaDeEstadisticas, laGraficaSeGuardaComoMapaDeBitsYOcultaSusEjes)
{
    // Twenty unpunched days spread over the first seven months, alternating employees 1 and 2.
    // January gets i = 0, 7 and 14, which makes three absences.
    for (int i = 0; i < 20; ++i)
        dia(cx, i + 1, 1 + i % 2, QDate(2024, 1 + i % 7, 1 + i), false, 480, 0, i % 5 == 0 ? 90 : 0);
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia) "
                               "Values (90, 1, '2024-01-16')"));
    RegistroDeMensajes mensajes;
    ContextoDePrueba ctx(ruta);
    TfrmEstadisticas w(ctx);
    w.resize(900, 560);
    w.fijaHoy(QDate(2024, 3, 1));
    w.seAnio()->setValue(2024);
    w.Ejecutar();
    // Ticking cbQuitarIncidencias and running again makes the bars subtract paid incidents.
    w.cbQuitarIncidencias()->setChecked(true);
    w.Ejecutar();
    EXPECT_EQ(w.grafica()->valores()[0], 2.0);  // 3 absences less 1 paid incident
    w.acTresD()->setChecked(true);
    // Unticking the axes action hides every axis of the chart.
    w.acEjes()->setChecked(false);
    for (QAbstractAxis* eje : w.grafica()->chart()->axes())
        EXPECT_FALSE(eje->isVisible());
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("grafica.bmp"));
    // The chart is written as a BMP that QImage can read back with a non-zero width.
    ASSERT_TRUE(w.GuardarComo(archivo));
    QImage imagen;
    ASSERT_TRUE(imagen.load(archivo, "BMP"));
    EXPECT_GT(imagen.width(), 0);
    // A new run keeps the menu's choices.
    w.Ejecutar();
    for (QAbstractAxis* eje : w.grafica()->chart()->axes())
        EXPECT_FALSE(eje->isVisible());
}

} // namespace

// --- chelvo-admin estadisticas ------------------------------------------------------

#include "admin/Ordenes.h"

namespace {

TEST_F(LecturaDeEstadisticas, laOrdenImprimeLaTablaDeLaVentana)
{
    dia(cx, 1, 1, QDate(2024, 2, 14), false);
    dia(cx, 2, 3, QDate(2024, 2, 21), true, 425);
    // Closes the fixture's connection so that the command opens the database by itself.
    cx.cierra();
    struct Caso {
        QStringList args;
        int salida;
        // Expected lines must appear in this order but need not be adjacent.
        QStringList lineas;  // expected lines of the output, in order
    };
    // Medida 0 produces the Faltas title and medida 2 the "Horas de labor" title. The Total row of
    // a count measure ends with incidents "0" and an empty bar.
    const Caso casos[] = {
        {{"--medida", "0", "--periodo", "mensual", "--departamento", "3"},
         0,
         {"Faltas  (Mensual) ", "Mes\tValor\tFracción\tIncidencias\tBarra", "Ene\t0\t0\t\t0", "Feb\t1\t1\t\t1",
          "Total\t1\t1\t0\t"}},
        {{"--medida", "2", "--periodo", "quincenal"},
         0,
         {"Horas de labor  (Quincenal) ", "Quincena\tValor\tFracción\tIncidencias\tBarra", "2a de Feb\t7:05\t7.08\t\t7.08",
          "Total\t7:05\t7.08\t\t"}},
        {{"--medida", "0", "--periodo", "semanal", "--puesto", "0"}, 1, {}},
    };
    for (const Caso& c : casos) {
        QString salida, errores;
        QTextStream out(&salida), err(&errores);
        // Every case uses year 2024 and today 1 March 2024, so the 14 and 21 February days are
        // counted.
        QStringList args{QStringLiteral("estadisticas"), ruta, QStringLiteral("--anio"), QStringLiteral("2024"),
                         QStringLiteral("--hoy"), QStringLiteral("2024-03-01")};
        args += c.args;
        EXPECT_EQ(ejecutaOrden(args, out, err), c.salida) << errores.toStdString();
        out.flush();
        err.flush();
        // The refused case must write the same message the window shows for a missing position.
        if (c.salida != 0) {
            EXPECT_EQ(errores.trimmed(), QStringLiteral("Seleccione un puesto"));
            continue;
        }
        const QStringList lineas = salida.split(u'\n');
        qsizetype desde = 0;
        for (const QString& l : c.lineas) {
            // Each match becomes the start of the next search. A miss leaves desde unchanged, so
            // one absent line does not hide the later ones.
            const qsizetype i = lineas.indexOf(l, desde);
            EXPECT_GE(i, 0) << l.toStdString() << "\n" << salida.toStdString();
            desde = std::max<qsizetype>(i, desde);
        }
    }
}

} // namespace
