// The time and incident reports over one small company.

#include "reports/ReportesDeTiempo.h"

#include "db/Consulta.h"
#include "db/ModeloConsulta.h"
#include "reports/Reportes.h"
#include "support/AsistenciaDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/ContextoDePrueba.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>

namespace {

// One work day of January 2024, scheduled 08:00–17:00 with meal 13:00–14:00;
// each punch is given as minutes off its scheduled time (nullopt: not punched).
struct Dia {
    // num becomes NumAsistencia, empleado becomes ClaveEmpleado, and dia is the January 2024 day
    // the row falls on.
    int num, empleado, dia;
    std::optional<int> entrada, salida, inicioComida, finComida;
    // Defaults: 480 minutes worked, no authorized overtime, no recorded meal minutes, a 60-minute
    // meal allowance, no incidence and a 10-minute entry tolerance.
    int minutos = 480, extra = 0, comida = 0, paraComida = 60, incidencia = 0, tolerancia = 10;
};

// Writes one Asistencia row in its own transaction. The schedule is entry 08:00, exit 17:00,
// EntradaComida 13:00 and SalidaComida 14:00. A punched register is its scheduled time plus the
// offset, with status 'S'; an unpunched one is the empty instant, with status 'N'. For {3, 1, 10,
// 15, -15, -12, 25} this gives 08:15, 16:45, 12:48 and 14:25. MinutosPorTrabajar is always 480,
// and NumDia and TipoDia are always 1.
void inserta(const Conexion& cx, const Dia& d)
{
    const QDateTime e = instante(QDate(2024, 1, d.dia), QTime(8, 0));
    const QDateTime s = e.addSecs(9 * 3600), ec = e.addSecs(5 * 3600), sc = e.addSecs(6 * 3600);
    auto registro = [](const QDateTime& t, std::optional<int> m) { return m ? t.addSecs(*m * 60) : instanteVacio(); };
    auto status = [](std::optional<int> m) { return QString::fromLatin1(m ? "S" : "N"); };
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral(
        "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, NumDia, TipoDia, Entrada, Salida, EntradaComida, "
        "  SalidaComida, RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, StatusEntrada, "
        "  StatusSalida, StatusEntradaComida, StatusSalidaComida, RetardoEntrada, EntradaTolerancia, MinutosPorTrabajar, "
        "  MinutosTrabajados, TiempoExtraAutorizado, MinutosDeComida, MinutosParaComida, ClaveIncidencia) "
        "Values (:Num, :Empleado, 1, 1, :Entrada, :Salida, :EC, :SC, :RE, :RS, :REC, :RSC, :SE, :SS, :SEC, :SSC, "
        "  :Retardo, :Tolerancia, 480, :Minutos, :Extra, :Comida, :ParaComida, :Incidencia)"));
    q.param(QStringLiteral("Num"), d.num)
        .param(QStringLiteral("Empleado"), d.empleado)
        .param(QStringLiteral("Entrada"), e)
        .param(QStringLiteral("Salida"), s)
        .param(QStringLiteral("EC"), ec)
        .param(QStringLiteral("SC"), sc)
        .param(QStringLiteral("RE"), registro(e, d.entrada))
        .param(QStringLiteral("RS"), registro(s, d.salida))
        .param(QStringLiteral("REC"), registro(ec, d.inicioComida))
        .param(QStringLiteral("RSC"), registro(sc, d.finComida))
        .param(QStringLiteral("SE"), status(d.entrada))
        .param(QStringLiteral("SS"), status(d.salida))
        .param(QStringLiteral("SEC"), status(d.inicioComida))
        .param(QStringLiteral("SSC"), status(d.finComida))
        .param(QStringLiteral("Retardo"), d.entrada.value_or(0))
        .param(QStringLiteral("Tolerancia"), d.tolerancia)
        .param(QStringLiteral("Minutos"), d.minutos)
        .param(QStringLiteral("Extra"), d.extra)
        .param(QStringLiteral("Comida"), d.comida)
        .param(QStringLiteral("ParaComida"), d.paraComida)
        .param(QStringLiteral("Incidencia"), d.incidencia)
        .ejecuta();
    tr.commit();
}

// Builds on preparaAsistenciaDePrueba's data with incidence 4 'Permiso' and six days. Employee 1
// has the 8th, 9th and 10th, employee 2 the 8th and 9th, and employee 3 only the 8th.
class ReportesDeTiempo : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        preparaAsistenciaDePrueba(cx);
        {
            Transaccion tr(cx);
            Consulta(tr, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                        "DescripcionCorta) Values (4, 'Permiso', 'PER')"))
                .ejecuta();
            tr.commit();
        }
        // Minutes off schedule: the entry late, the exit early (negative
        // minutes), the meal start early, the meal end late.
        inserta(cx, {1, 1, 8, 0, 0, 0, 0});               // all on time
        inserta(cx, {2, 1, 9, 5, -5, 0, 0});              // 5 late, left 5 early
        inserta(cx, {3, 1, 10, 15, -15, -12, 25});        // 15 late, 15 early, meal 12 early, back 25 late
        inserta(cx, {4, 2, 8, 70, std::nullopt, 0, 0});   // 70 late, no exit (department 7)
        inserta(cx, {5, 2, 9, 0, -1, std::nullopt, std::nullopt});
        inserta(cx, {6, 3, 8, 30, 0, 0, 0});              // inactive employee
    }

    // Opens the window for menu option `opcion`, which must exist because the lookup's result is
    // dereferenced. The period of 8 to 31 January covers every fixture day. The report is not run
    // here, so callers can change filters first.
    std::unique_ptr<TfrmReporteDeTiempo> abre(ContextoDePrueba& ctx, int opcion)
    {
        auto w = std::make_unique<TfrmReporteDeTiempo>(ctx, *InformeDeTiempoDeOpcion(opcion));
        w->dtFechaINI()->setDate(QDate(2024, 1, 8));
        w->dtFechaFIN()->setDate(QDate(2024, 1, 31));
        return w;
    }

    // The same 8 to 31 January period as bare parameters, for calling the query builders without a
    // window.
    static ParametrosDeTiempo enero()
    {
        ParametrosDeTiempo p;
        p.desde = QDate(2024, 1, 8);
        p.hasta = QDate(2024, 1, 31);
        return p;
    }

    // "employee/day" of every row, the day taken from column `columnaFecha`.
    static QStringList dias(TfrmReporteDeTiempo& w, int columnaFecha)
    {
        ModeloDeRejilla* m = w.rejilla()->modelo();
        QStringList r;
        for (int f : m->filasDeDatos()) {
            const Valor v = m->valor(f, columnaFecha);
            // A date column gives the day directly; any other value is read as a date-time.
            const QDate d = v.tipo() == Valor::Tipo::Fecha ? v.toDate() : v.toDateTime().date();
            r << QStringLiteral("%1/%2").arg(m->valor(f, 0).toInt()).arg(d.day());
        }
        // Sorted as strings, so "1/10" comes before "1/8"; the expected lists are written in that
        // order.
        r.sort();
        return r;
    }

    // Display text of column `campo` (any case) in data row `fila`, which must be within
    // filasDeDatos. A missing column returns a marker naming it, so the comparison fails with a
    // readable value.
    static QString texto(TfrmReporteDeTiempo& w, int fila, const QString& campo)
    {
        ModeloDeRejilla* m = w.rejilla()->modelo();
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->columna(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
                return m->texto(m->filasDeDatos()[fila], i);
        return QStringLiteral("<sin columna %1>").arg(campo);
    }

    // Checks the items whose 1-based position is in `items` and unchecks all others, so an empty
    // list clears the box. Events and ranges are numbered from 1 this way.
    static void marca(QListWidget* l, const QList<int>& items)
    {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(items.contains(i + 1) ? Qt::Checked : Qt::Unchecked);
    }

    RegistroDeMensajes mensajes;
};

} // namespace

TEST(ConsultaPuntualidad, condicionesSoloConParametros)
{
    // Every event with every range: fixed fragments, values only as parameters.
    for (int e = 1; e <= 4; ++e)
        for (int r = 1; r <= 7; ++r) {
            ParametrosDeTiempo p;
            // The apostrophe must not appear in the SQL text at all.
            p.nombre = QStringLiteral("O'Brien");
            p.eventos = {e};
            p.rangos = {r};
            const ConsultaDeTiempo c = ConsultaPuntualidad(p);
            // Range 7 on its own is refused with kSeleccioneUnRango for every event.
            if (r == 7) {
                EXPECT_EQ(c.error, kSeleccioneUnRango);
                continue;
            }
            ASSERT_TRUE(c.error.isEmpty()) << e << "/" << r;
            EXPECT_FALSE(c.consulta.sql.contains(QStringLiteral("O'Brien")));
            // No bound appears as a literal number after Between, < or >. One event with one range
            // gives a single condition, without " or ".
            EXPECT_FALSE(c.consulta.sql.contains(QRegularExpression(QStringLiteral("Between \\d|[<>] \\d"))))
                << c.consulta.sql.toStdString();
            EXPECT_EQ(c.consulta.sql.count(QStringLiteral(" or ")), 0);
        }
    ParametrosDeTiempo p;
    p.eventos = {1, 2};
    p.rangos = {2, 7};
    const ConsultaDeTiempo c = ConsultaPuntualidad(p);
    // Two events × two ranges: one group of four alternatives, both punches required.
    EXPECT_EQ(c.consulta.sql.count(QStringLiteral(" or ")), 3);
    EXPECT_TRUE(c.consulta.sql.contains(QStringLiteral("A.StatusEntrada = 'S' and A.StatusSalida = 'S'")));
    EXPECT_TRUE(c.consulta.sql.endsWith(QStringLiteral("Order By Nombre")));

    p.eventos = {};
    EXPECT_EQ(ConsultaPuntualidad(p).error, kSeleccioneTipoDeRegistro);
    // Only a sort dialog's positions replace the default order.
    p.eventos = {1};
    p.orden = QStringLiteral("3 Desc, 1");
    EXPECT_TRUE(ConsultaPuntualidad(p).consulta.sql.endsWith(QStringLiteral("Order By 3 Desc, 1")));
    p.orden = QStringLiteral("1; Delete From Empleados");
    EXPECT_TRUE(ConsultaPuntualidad(p).consulta.sql.endsWith(QStringLiteral("Order By Nombre")));
}

TEST_F(ReportesDeTiempo, puntualidadPorEventoYRango)
{
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 9);
    // Entry, ranges 1–3 at first: the inactive employee and the 70-minute day stay out.
    w->Ejecutar();
    // Entry offsets 0 (1/8), 5 (1/9), 15 (1/10) and 0 (2/9) fall in ranges 1 to 3. Column 3 holds
    // the day.
    EXPECT_EQ(dias(*w, 3), (QStringList{"1/10", "1/8", "1/9", "2/9"}));

    // Events are entry, exit, meal start and meal end, numbered 1 to 4 as marca checks them.
    struct Caso { QList<int> eventos, rangos; QStringList esperado; };
    // Worked case for events 2 and 3 with ranges 2 and 3: 2/9 exits 1 minute early (range 2) but
    // has no meal-start punch, so it is left out. 1/9 is listed by its 5-minute early exit, though
    // its meal start was on time.
    const Caso casos[] = {
        {{1}, {7}, {}},                               // asks for a range (below)
        {{1}, {6, 7}, {"2/8"}},                        // more than 60 late
        {{2}, {2}, {"1/9", "2/9"}},                    // exits 1 to 10 minutes early
        {{2}, {3}, {"1/10"}},                          // 11 to 20
        {{2}, {1}, {"1/8"}},                           // on time; no exit punched on 2/8
        {{3}, {3}, {"1/10"}},                          // meal start 12 early
        {{4}, {4}, {"1/10"}},                          // meal end 25 late
        {{4}, {1}, {"1/8", "1/9", "2/8"}},             // meal end on time
        // Both punches required; either event's range lists the day.
        {{1, 2}, {3}, {"1/10"}},
        {{2, 3}, {2, 3}, {"1/10", "1/9"}},
    };
    for (const Caso& c : casos) {
        marca(w->cblTipoAsistencia(), c.eventos);
        marca(w->clbRango(), c.rangos);
        // Counting messages before the run shows whether this run added one.
        const qsizetype antes = mensajes.mensajes().size();
        w->Ejecutar();
        // A refused run adds exactly one message, and the grid is not checked; every other case
        // must add none.
        if (c.rangos == QList<int>{7}) {
            ASSERT_EQ(mensajes.mensajes().size(), antes + 1);
            EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneUnRango);
            continue;
        }
        EXPECT_EQ(mensajes.mensajes().size(), antes);
        EXPECT_EQ(dias(*w, 3), c.esperado) << c.eventos.first() << "/" << c.rangos.first();
    }
    // With no event checked, even a checked range gives kSeleccioneTipoDeRegistro.
    marca(w->cblTipoAsistencia(), {});
    marca(w->clbRango(), {1});
    w->Ejecutar();
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneTipoDeRegistro);

    // A user bound to department 7 sees only its employee.
    ContextoDePrueba restringido(ruta);
    // The new window starts with the default checks, and 2/8 stays out by its 70 minutes, so only
    // 2/9 remains.
    restringido.sesion().DepartamentoUsuario = 7;
    auto r = abre(restringido, 9);
    r->Ejecutar();
    EXPECT_EQ(dias(*r, 3), (QStringList{"2/9"}));
}

namespace {

// Runs the statements in one transaction and commits only after the last one.
void ejecuta(const Conexion& cx, std::initializer_list<const char*> sql)
{
    Transaccion tr(cx);
    for (const char* s : sql)
        Consulta(tr, QString::fromUtf8(s)).ejecuta();
    tr.commit();
}

} // namespace

TEST_F(ReportesDeTiempo, tiempoExtraFaltaYOrigenes)
{
    // Day 3 (employee 1, 10 Jan) gets 90 overtime minutes, 600 worked minutes and exit origin 1.
    // Day 1 (employee 1, 8 Jan) gets 30 overtime minutes, StatusAsistencia 1 and an entry marked
    // unpunched.
    ejecuta(cx, {"Update Asistencia Set TiempoExtraAutorizado = 90, MinutosTrabajados = 600, MinutosDeComida = 30, "
                 "OrigenSalida = 1 Where NumAsistencia = 3",
                 "Update Asistencia Set TiempoExtraAutorizado = 30, StatusAsistencia = 1, StatusEntrada = 'N' "
                 "Where NumAsistencia = 1"});
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 10);
    // Ordenar runs the report itself, with no Ejecutar. Only the two days with authorized overtime
    // return, 1/8 as row 0 and 1/10 as row 1.
    w->Ordenar(QStringLiteral("4"));
    ASSERT_EQ(dias(*w, 3), (QStringList{"1/10", "1/8"}));
    // StatusAsistencia 1 shows as "Falta". Overtime is written as hours, " :" and minutes: 30
    // gives "0 :30" and 90 gives "1 :30".
    EXPECT_EQ(texto(*w, 0, QStringLiteral("StatusDia")), QStringLiteral("Falta"));
    EXPECT_EQ(texto(*w, 0, QStringLiteral("TiempoExtra")), QStringLiteral("0 :30"));
    // Entry status 'N' blanks the entry origin and its register, though the row still holds an
    // entry time.
    EXPECT_EQ(texto(*w, 0, QStringLiteral("OrigenEntrada")), QString());
    // An exit origin left unset shows "Reloj"; origin 1 shows "Manual".
    EXPECT_EQ(texto(*w, 0, QStringLiteral("OrigenSalida")), QStringLiteral("Reloj"));
    EXPECT_EQ(texto(*w, 0, QStringLiteral("RegistroEntrada")), QString());
    EXPECT_EQ(texto(*w, 1, QStringLiteral("StatusDia")), QStringLiteral("Normal"));
    EXPECT_EQ(texto(*w, 1, QStringLiteral("TiempoExtra")), QStringLiteral("1 :30"));
    EXPECT_EQ(texto(*w, 1, QStringLiteral("TiempoTrabajado")), QStringLiteral("8 :0 "));
    EXPECT_EQ(texto(*w, 1, QStringLiteral("OrigenEntrada")), QStringLiteral("Reloj"));
    EXPECT_EQ(texto(*w, 1, QStringLiteral("OrigenSalida")), QStringLiteral("Manual"));
}

TEST_F(ReportesDeTiempo, tiempoLaboradoConYSinDescontar)
{
    // Both active employees now discount meals, and 1/10 records 45 meal minutes.
    ejecuta(cx, {"Update Empleados Set DescontarComida = 1 Where ClaveEmpleado In (1, 2)",
                 "Update Asistencia Set MinutosDeComida = 45 Where NumAsistencia = 3"});
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 11);
    ASSERT_TRUE(w->cbDescontarRetardos()->isChecked());
    // Ordenar runs the report; the rows come out 1/8, 1/9, 1/10, 2/8, 2/9.
    w->Ordenar(QStringLiteral("1,3"));
    auto minutos = [&] {
        QStringList r;
        for (int f = 0; f < static_cast<int>(w->rejilla()->modelo()->filasDeDatos().size()); ++f)
            r << texto(*w, f, QStringLiteral("MinutosTrabajados"));
        return r;
    };
    // Late beyond tolerance deducted; the actual meal with both meal punches,
    // the meal allowance without them.
    EXPECT_EQ(minutos(), (QStringList{"480", "480", "420", "410", "420"}));
    // 420 minutes written as hours and minutes: "7 :0 ".
    EXPECT_EQ(texto(*w, 2, QStringLiteral("HorasTrabajadas")), QStringLiteral("7 :0 "));
    w->cbDescontarRetardos()->setChecked(false);
    w->Ejecutar();
    // Unchecked, only 1/10 differs from 480: 435, which is 480 less its 45 recorded meal minutes.
    EXPECT_EQ(minutos(), (QStringList{"480", "480", "435", "480", "480"}));
}

TEST_F(ReportesDeTiempo, resumenesPasanDeCienHoras)
{
    // A month of 22 eight-hour days for employee 2.
    for (int d = 11; d <= 30; ++d)
        inserta(cx, {100 + d, 2, d, 0, 0, 0, 0});
    ParametrosDeTiempo p = enero();
    p.descontarRetardos = false;
    ConsultaDeTiempo c = ConsultaResumenTiempoLaborado(p);
    // The summary statement is run directly with its parameters, without a window; leeTodo reads
    // every row.
    ModeloConsulta laborado(cx, c.consulta.sql, c.consulta.parametros);
    laborado.leeTodo();
    // One row per active employee, employee 1 first.
    ASSERT_EQ(laborado.rowCount(), 2);
    EXPECT_EQ(laborado.fila(1).valores()[0].toInt(), 2);
    EXPECT_EQ(laborado.fila(1).valores()[2].toInt(), 22);
    // 22 days × 480 = 10560 minutes, shown as "176:0    " with three hour digits. Summaries pad
    // the minutes wider than the daily grid's "8 :0 ".
    EXPECT_EQ(laborado.fila(1).valores()[3].toString(), QStringLiteral("176:0    "));
    EXPECT_EQ(laborado.fila(1).valores()[4].toString(), QStringLiteral("8 :0    "));
    EXPECT_EQ(laborado.fila(1).valores()[5].toInt(), 10560);

    // Lateness beyond tolerance only, over worked days.
    c = ConsultaResumenPuntualidad(enero());
    ModeloConsulta puntualidad(cx, c.consulta.sql, c.consulta.parametros);
    puntualidad.leeTodo();
    ASSERT_EQ(puntualidad.rowCount(), 2);
    // Employee 1's 5 minutes on 1/9 are within tolerance, so only 15 count. Employee 2's 70
    // minutes on 2/8 show as "1 :10   " and as the number 70. Employee 3's 30 minutes appear in no
    // row.
    EXPECT_EQ(puntualidad.fila(0).valores()[3].toString(), QStringLiteral("0 :15   "));
    EXPECT_EQ(puntualidad.fila(1).valores()[3].toString(), QStringLiteral("1 :10   "));
    EXPECT_EQ(puntualidad.fila(1).valores()[5].toInt(), 70);
}

TEST_F(ReportesDeTiempo, incidenciasBitacoraResumenYTickets)
{
    // Two incidents in the period and one in February; two log entries with statuses 0 and 1;
    // incidence 4 on attendance days 2 and 3; and two tickets for employee 1, authorized by key 2,
    // with statuses 0 and 1.
    ejecuta(cx, {
        "Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, PagaEmpresa, LoginAplico) "
        "Values (4, 1, '2024-01-09', 1, 'ANA')",
        "Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, LoginAplico) "
        "Values (4, 2, '2024-01-10', 'ANA')",
        "Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, LoginAplico) "
        "Values (4, 1, '2024-02-10', 'ANA')",
        "Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Status, LoginAplico) "
        "Values (4, 1, '2024-01-09', 0, 'ANA')",
        "Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Status, LoginAplico) "
        "Values (4, 1, '2024-01-12', 1, 'ANA')",
        "Update Asistencia Set ClaveIncidencia = 4 Where NumAsistencia In (2, 3)",
        "Insert Into Tickets (NumTicket, Status, ClaveTipoTicket, Autorizo, ClaveEmpleado, FechaEmisionTicket) "
        "Values (1, 0, 1, 2, 1, '2024-01-09 13:00:00')",
        "Insert Into Tickets (NumTicket, Status, ClaveTipoTicket, Autorizo, ClaveEmpleado, FechaEmisionTicket) "
        "Values (2, 1, 1, 2, 1, '2024-01-09 13:05:00')",
    });
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 13);
    w->Ejecutar();
    ModeloDeRejilla* m = w->rejilla()->modelo();
    // The February incident falls outside the period, leaving two rows, with employee 1's first.
    ASSERT_EQ(m->filasDeDatos().size(), 2u);
    EXPECT_EQ(texto(*w, 0, QStringLiteral("ClaveEmpleado")), QStringLiteral("1"));
    // PagaEmpresa 1 shows "Si"; the row that omits it shows "No".
    EXPECT_EQ(texto(*w, 0, QStringLiteral("Paga Empresa")), QStringLiteral("Si"));
    EXPECT_EQ(texto(*w, 1, QStringLiteral("Paga Empresa")), QStringLiteral("No"));
    w->cbBitacora()->setChecked(true);
    w->Ejecutar();
    ASSERT_EQ(m->filasDeDatos().size(), 2u);
    // With the log checked there is one row per log entry. Their order is not fixed, so the labels
    // are sorted before comparing.
    QStringList operaciones = {texto(*w, 0, QStringLiteral("Operación")), texto(*w, 1, QStringLiteral("Operación"))};
    operaciones.sort();
    EXPECT_EQ(operaciones, (QStringList{"Aplicó", "Suprimió"}));

    ContextoDePrueba restringido(ruta);
    restringido.sesion().DepartamentoUsuario = 7;
    auto r = abre(restringido, 13);
    r->Ejecutar();
    // The department-7 user sees only employee 2's incident.
    ASSERT_EQ(r->rejilla()->modelo()->filasDeDatos().size(), 1u);
    EXPECT_EQ(texto(*r, 0, QStringLiteral("ClaveEmpleado")), QStringLiteral("2"));

    // Option 47 gives one row per incidence type; "Permiso" counts 2.
    auto resumen = abre(ctx, 47);
    resumen->Ejecutar();
    ASSERT_EQ(resumen->rejilla()->modelo()->filasDeDatos().size(), 1u);
    EXPECT_EQ(texto(*resumen, 0, QStringLiteral("DescripcionIncidencia")), QStringLiteral("Permiso"));
    EXPECT_EQ(texto(*resumen, 0, QStringLiteral("Incidencias")), QStringLiteral("2"));

    // Option 16 lists only ticket 1, the one with status 0. Authorizer key 2 is shown as a full
    // name and type 1 as its description.
    auto tickets = abre(ctx, 16);
    tickets->Ejecutar();
    ASSERT_EQ(tickets->rejilla()->modelo()->filasDeDatos().size(), 1u);
    EXPECT_EQ(texto(*tickets, 0, QStringLiteral("NumTicket")), QStringLiteral("1"));
    EXPECT_EQ(texto(*tickets, 0, QStringLiteral("Autorizo")), QStringLiteral("Beto Ruiz Paz"));
    EXPECT_EQ(texto(*tickets, 0, QStringLiteral("DescripcionTipoTicket")), QStringLiteral("Comida"));
}

TEST_F(ReportesDeTiempo, plantillasSaltoYDerechos)
{
    ContextoDePrueba ctx(ruta);
    // Each report is opened, its template key checked, run, its template fields looked up among
    // the grid's fields in upper case, and printed to at least one page.
    for (const InformeDeTiempo& i : InformesDeTiempo()) {
        auto w = abre(ctx, i.opcion);
        EXPECT_EQ(w->clave(), i.plantilla) << i.ventana.toStdString();
        // Every template field is a column of the member's statement.
        w->Ejecutar();
        ModeloDeRejilla* m = w->rejilla()->modelo();
        QStringList campos;
        for (int c = 0; c < m->columnCount(); ++c)
            campos << m->columna(c).campo.toUpper();
        for (const ColumnaDeTiempo& c : i.columnas)
            EXPECT_TRUE(campos.contains(QString::fromUtf8(c.campo).toUpper())) << i.ventana.toStdString() << " " << c.campo;
        w->Imprimir();
        EXPECT_GE(w->ultimoReporte().paginas.size(), 1u) << i.ventana.toStdString();
    }
    // A row opens the employee window; help opens the member's topic.
    auto w9 = abre(ctx, 9);
    w9->Ejecutar();
    // A current cell in row 0 gives AbreDetalle a row to open; the context records the requested
    // option.
    w9->rejilla()->vista()->setCurrentIndex(w9->rejilla()->modelo()->index(0, 1));
    w9->AbreDetalle();
    ASSERT_FALSE(ctx.opcionesPedidas.empty());
    EXPECT_EQ(ctx.opcionesPedidas.back(), 1);
    w9->Ayuda();
    EXPECT_EQ(ctx.temas.back(), QStringLiteral("Reporte de Puntualidad"));

    // "Opciones Varias": the three grid exports, and the punches' DAT file after them.
    for (const int opcion : {9, 12}) {
        auto o = abre(ctx, opcion);
        QStringList entradas;
        for (QAction* a : o->menuOpcionesVarias()->actions())
            entradas << a->objectName() + u'=' + a->text();
        QStringList esperadas = {"mnuExportaHTML=Exportar a HTML", "mnuExportaXML=Exportar a XML",
                                 "mnuExportaTXT=Exportar a TXT"};
        // Only option 12, the punches report, adds the DAT export after the three grid exports.
        if (opcion == 12)
            esperadas << QStringLiteral("mnuExportarDat=Exportar a DAT (Uno interno)");
        EXPECT_EQ(entradas, esperadas) << opcion;
    }

    ContextoDePrueba nivel2(ruta);
    // A level-2 user gets the design and original-report menu entries disabled.
    nivel2.sesion().NivelUsuario = 2;
    auto w = abre(nivel2, 9);
    EXPECT_FALSE(w->mnuDisenarReporte()->isEnabled());
    EXPECT_FALSE(w->mnuReporteOriginal()->isEnabled());
}

TEST(EscribeDat, lineasExactasYAgregaAlArchivo)
{
    QTemporaryDir dir;
    // The file name is the run instant as yyMMddhhmmss followed by "_Checadas.dat".
    const QString ruta = ArchivoDat(dir.path(), QDateTime(QDate(2024, 3, 1), QTime(8, 30, 5)));
    EXPECT_EQ(QFileInfo(ruta).fileName(), QStringLiteral("240301083005_Checadas.dat"));
    const QDateTime t(QDate(2024, 3, 1), QTime(8, 30, 0));
    // Each record is {employee key, station, instant, origin}; an empty returned string means
    // success.
    ASSERT_EQ(EscribeDat({{123, 5, t, 1}}, ruta), QString());
    // A second run in the same second appends; origin 10 takes two digits.
    ASSERT_EQ(EscribeDat({{7, 12, t.addSecs(61), 10}}, ruta), QString());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Fixed-width lines: the key right-aligned in 15 characters, the station in 5, then ddMMyyyy,
    // hhmmss and the origin, ending in CRLF. 08:31:01 is t plus 61 seconds.
    EXPECT_EQ(f.readAll(), QByteArray("            123    5010320240830001\r\n"
                                      "              7   120103202408310110\r\n"));
    // A path inside a missing directory returns an error text instead of an empty string.
    EXPECT_NE(EscribeDat({{1, 1, t, 0}}, dir.filePath(QStringLiteral("no/existe/x.dat"))), QString());
}

TEST_F(ReportesDeTiempo, checadasOrigenesTipoYArchivoDat)
{
    // Employee 1 punches at 08:00 and 17:00 on the 8th, employee 2 at 08:05 and 17:05 on the 9th.
    // The types are 1 and 3, the origins 0, 1, 10 and 2, and the stations 5 and 6.
    ejecuta(cx, {
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (1, 1, '2024-01-08 08:00:00', 1, 0, 5)",
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (2, 1, '2024-01-08 17:00:00', 3, 1, 5)",
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (3, 2, '2024-01-09 08:05:00', 1, 10, 6)",
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (4, 2, '2024-01-09 17:05:00', 3, 2, 6)",
    });
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 12);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    ASSERT_GT(w->cbTipoChecada()->count(), 1);
    EXPECT_EQ(w->cbTipoChecada()->itemText(0), QStringLiteral("Todos"));
    w->Ejecutar();
    QStringList origenes;
    for (int f = 0; f < 4; ++f)
        origenes << texto(*w, f, QStringLiteral("Origen"));
    // Each origin code maps to its own label, with 2 shown as "Por archivo". Rows come in punch
    // order, and the key footer counts them.
    EXPECT_EQ(origenes, (QStringList{"Reloj", "Manual", "ChelvoServer", "Por archivo"}));
    EXPECT_EQ(w->rejilla()->textoDePie(0), QStringLiteral("4"));

    // Times of day move the period's ends: the 8th's 08:00 punch drops.
    w->dtHoraINI()->setTime(QTime(12, 0));
    w->Ejecutar();
    EXPECT_EQ(texto(*w, 0, QStringLiteral("NumChecada")), QStringLiteral("2"));
    EXPECT_EQ(w->rejilla()->modelo()->filasDeDatos().size(), 3u);
    // A start one millisecond past midnight still keeps the 08:00 entry. The item whose data is 1
    // keeps only the two entries.
    w->dtHoraINI()->setTime(QTime(0, 0, 0, 1));
    w->cbTipoChecada()->setCurrentIndex(w->cbTipoChecada()->findData(1));
    w->Ejecutar();
    ASSERT_EQ(w->rejilla()->modelo()->filasDeDatos().size(), 2u);

    // ExportarDat writes the listed rows to a new file in a "Checadas" directory, shows its path
    // and returns it.
    const QString archivo = w->ExportarDat();
    ASSERT_FALSE(archivo.isEmpty()) << mensajes.ultimo().texto.toStdString();
    EXPECT_EQ(mensajes.ultimo().texto, QStringLiteral("Se generó el archivo: ") + archivo);
    EXPECT_EQ(QFileInfo(archivo).dir().dirName(), QStringLiteral("Checadas"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Employee 1 at station 5 on 08/01 at 08:00:00 with origin 0; employee 2 at station 6 on 09/01
    // at 08:05:00 with origin 10.
    EXPECT_EQ(f.readAll(), QByteArray("              1    5080120240800000\r\n"
                                      "              2    60901202408050010\r\n"));
    f.close();
    QFile::remove(archivo);
    // After exporting, the current row is back at 0.
    EXPECT_EQ(w->rejilla()->vista()->currentIndex().row(), 0);

    // "Instituto Corvena": by employee and time, one card per employee.
    w->cbTipoChecada()->setCurrentIndex(0);
    w->InstitutoCorvena();
    EXPECT_EQ(w->ordenActual(), QStringLiteral("2,4"));
    EXPECT_EQ(w->clave(), w->informe().plantilla);  // the card is never stored
    const ReportePreparado& tarjeta = w->ultimoReporte();
    ASSERT_GE(tarjeta.paginas.size(), 1u);
    const QStringList textos = tarjeta.textos(0);
    const QString todo = textos.join(u'\n');
    const qsizetype primero = todo.indexOf(QStringLiteral("Empleado: 1 "));
    const qsizetype segundo = todo.indexOf(QStringLiteral("Empleado: 2 "));
    ASSERT_GE(primero, 0) << todo.toStdString();
    ASSERT_GT(segundo, primero) << todo.toStdString();
    EXPECT_LT(todo.indexOf(QStringLiteral("08:00:00")), todo.indexOf(QStringLiteral("17:00:00")));
    EXPECT_LT(todo.indexOf(QStringLiteral("17:00:00")), segundo);
    // Each card counts its two punches and ends with a signature line.
    EXPECT_EQ(textos.count(QStringLiteral("Checadas: 2")), 2) << todo.toStdString();
    EXPECT_EQ(textos.count(QStringLiteral("Firma del empleado")), 2);

    // A name matching nobody leaves no rows. Exporting then refuses with kSeleccioneChecadas and
    // returns an empty path.
    w->edNombre()->setText(QStringLiteral("Nadie"));
    w->Ejecutar();
    EXPECT_TRUE(w->ExportarDat().isEmpty());
    EXPECT_EQ(mensajes.ultimo().texto, kSeleccioneChecadas);

    ejecuta(cx, {"Delete From TipoChecada"});
    auto sinTipos = abre(ctx, 12);
    EXPECT_EQ(mensajes.ultimo().texto, kSinTiposDeChecada);
    EXPECT_EQ(sinTipos->cbTipoChecada()->count(), 1);
}

TEST_F(ReportesDeTiempo, diasIncompletosConSusChecadas)
{
    // Day 4 (employee 2, 8 Jan) has no exit; day 5 (employee 2, 9 Jan) lacks both meal punches.
    ejecuta(cx, {
        "Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta) "
        "Values (5, 'Olvido de gafete', 'OLV')",
        "Update Asistencia Set ClaveIncidencia = 4, ClaveIncidencia_2 = 5 Where NumAsistencia = 4",
        "Update Asistencia Set StatusSalida = 'N', ClaveIncidencia = 5, ClaveIncidencia_2 = 4 Where NumAsistencia = 2",
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (1, 2, '2024-01-08 09:10:00', 1, 0, 5)",
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (2, 2, '2024-01-08 13:00:00', 2, 1, 5)",
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (3, 1, '2024-01-09 08:05:00', 1, 2, 5)",
        "Insert Into Checadas (NumChecada, ClaveEmpleado, Fecha, TipoChecada, Origen, Estacion) "
        "Values (4, 2, '2024-01-09 08:00:00', 1, 0, 5)",
    });
    ContextoDePrueba ctx(ruta);
    TfrmReporteDiasIncompletos w(ctx);
    w.dtFechaINI()->setDate(QDate(2024, 1, 8));
    w.dtFechaFIN()->setDate(QDate(2024, 1, 31));
    // The type combo starts on "Falta la Salida", so days 2 and 4, both without an exit punch, are
    // the two rows.
    ASSERT_EQ(w.cbTipo()->currentText(), QStringLiteral("Falta la Salida"));
    w.Ejecutar();
    ModeloDeRejilla* m = w.rejilla()->modelo();
    ASSERT_EQ(m->filasDeDatos().size(), 2u);
    // Display text by field name in data row `fila`, or a marker naming the field when it is
    // missing.
    auto celda = [&](int fila, const char* campo) {
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->columna(i).campo.compare(QString::fromUtf8(campo), Qt::CaseInsensitive) == 0)
                return m->texto(m->filasDeDatos()[static_cast<size_t>(fila)], i);
        return QStringLiteral("<sin %1>").arg(QString::fromUtf8(campo));
    };
    // Each incident with its own description; rows by key, then day.
    EXPECT_EQ(celda(0, "DescripcionIncidencia"), QStringLiteral("Olvido de gafete"));
    EXPECT_EQ(celda(0, "Descripción Incidencia (2)"), QStringLiteral("Permiso"));
    EXPECT_EQ(celda(1, "DescripcionIncidencia"), QStringLiteral("Permiso"));
    EXPECT_EQ(celda(1, "Descripción Incidencia (2)"), QStringLiteral("Olvido de gafete"));
    // Column 11's footer counts the two rows.
    EXPECT_EQ(w.rejilla()->textoDePie(11), QStringLiteral("2"));

    // The second grid follows the current row.
    ModeloDeRejilla* ch = w.rejillaDeChecadas()->modelo();
    // After the run the first row is current, employee 1 on 9 Jan. It has one punch: the 08:05
    // entry with origin 2.
    ASSERT_EQ(ch->filasDeDatos().size(), 1u);
    EXPECT_EQ(ch->texto(ch->filasDeDatos()[0], 2), QStringLiteral("Entrada"));
    EXPECT_EQ(ch->texto(ch->filasDeDatos()[0], 3), QStringLiteral("Por archivo"));
    // Moving to employee 2's 8 Jan row refills the second grid with that day's two punches: the
    // 09:10 entry and the manual 13:00 meal start. His 9 Jan punch is not listed.
    w.rejilla()->vista()->setCurrentIndex(m->index(1, 0));
    ASSERT_EQ(ch->filasDeDatos().size(), 2u);
    EXPECT_EQ(ch->texto(ch->filasDeDatos()[1], 2), QStringLiteral("EntradaComida"));
    EXPECT_EQ(ch->texto(ch->filasDeDatos()[1], 3), QStringLiteral("Manual"));

    // Type index 2 matches none of these days and empties both grids.
    w.cbTipo()->setCurrentIndex(2);
    w.Ejecutar();
    EXPECT_EQ(m->filasDeDatos().size(), 0u);
    EXPECT_EQ(w.rejillaDeChecadas()->modelo()->filasDeDatos().size(), 0u);

    // Printing an empty result still yields a first page carrying the title.
    w.Imprimir();
    EXPECT_TRUE(w.ultimoReporte().textos(0).contains(kTituloDiasIncompletos));
}

// Incidents belong to days: the period's first and last days count whole,
// whether the day is kept as a date (applied) or as midnight (the log).
TEST_F(ReportesDeTiempo, incidenciasDelPrimerYUltimoDiaDelPeriodo)
{
    ejecuta(cx, {
        "Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, LoginAplico) Values (4, 1, '2024-01-07', 'ANA')",
        "Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, LoginAplico) Values (4, 1, '2024-01-08', 'ANA')",
        "Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, LoginAplico) Values (4, 1, '2024-01-31', 'ANA')",
        "Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, LoginAplico) Values (4, 1, '2024-02-01', 'ANA')",
        "Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Status, LoginAplico) "
        "Values (4, 1, '2024-01-07 00:00:00', 0, 'ANA')",
        "Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Status, LoginAplico) "
        "Values (4, 1, '2024-01-08 00:00:00', 0, 'ANA')",
        "Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Status, LoginAplico) "
        "Values (4, 1, '2024-01-31 00:00:00', 1, 'ANA')",
        "Insert Into BitacoraIncidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Status, LoginAplico) "
        "Values (4, 1, '2024-02-01 00:00:00', 0, 'ANA')",
    });
    ContextoDePrueba ctx(ruta);
    auto w = abre(ctx, 13);
    // One window serves both modes; SCOPED_TRACE labels each failure with the mode.
    for (const bool bitacora : {false, true}) {
        SCOPED_TRACE(bitacora);
        w->cbBitacora()->setChecked(bitacora);
        w->Ejecutar();
        QStringList dias;
        for (int f = 0; f < static_cast<int>(w->rejilla()->modelo()->filasDeDatos().size()); ++f)
            dias << texto(*w, f, QStringLiteral("FechaIncidencia")).left(8);
        dias.sort();
        EXPECT_EQ(dias, (QStringList{"08/01/24", "31/01/24"}));
    }
}
