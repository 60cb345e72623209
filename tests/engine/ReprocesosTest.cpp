// Reprocessing of an employee's range (P_REPROCESA_CHECADAS,
// P_REPROCESA_TIEMPO_EXTRA, P_REPROCESA_RETARDOS), called as the
// reprocessing window calls it: one employee, the first and last date of the
// range carried at 00:00:00.001 and 23:59:59.999.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fixtura;

namespace {

// Every date in these tests falls in March 2025. Its 3rd is a Monday, so 3 to 7 are working days
// and 8 and 9 are the Saturday and Sunday of the same week.
QDate marzo(int dia) { return QDate(2025, 3, dia); }
// Builds an instant at an hour and minute of a day with no seconds, so a(marzo(3), 8, 30) is 3
// March 2025 at 08:30.
QDateTime a(const QDate& d, int h, int m) { return instante(d, QTime(h, m)); }

// The two output columns of P_REPROCESA_CHECADAS as checadas reads them back. REGISTROS holds the
// punches the run counted and DIASGENERADOS the days it made rows for.
struct Reproceso {
    int registros;
    int dias;
};

// Each test starts from the company PruebaConEmpresa prepares, with the tolerances and lateness
// settings below and calendar 1. It works on the connection cx through the helpers of this class.
class Reprocesos : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Tests below rely on these values: with a 15-minute entry tolerance an 08:30 punch on an
        // 08:00 schedule is expected 30 minutes late. Lateness control starts on, and single tests
        // raise MinutosHorarioAbierto to 45 or change the lateness rule.
        ejecuta(cx, QStringLiteral("Update Empresa Set ToleranciaEntrada = 15, ToleranciaSalida = 30, "
                                   "ToleranciaEntradaComida = 10, ToleranciaSalidaComida = 10, "
                                   "ControlDeRetardos = 1, Retardos = 10, PeriodoRetardos = 15, "
                                   "MinutosHorarioAbierto = 10"));
        // Monday to Friday 08:00 for 540 minutes with lunch 13:00-14:00, weekends rest.
        calendario(cx, 1);
    }

    // Registers a fixed-schedule employee on calendar 1 whose pointer starts at puntero, by
    // default Monday 3 March, then applies any extra column assignments. The day number is derived
    // from the pointer date so the two never disagree.
    void fijo(int clave, const QDate& puntero = marzo(3), const QString& ajustes = {})
    {
        empleado(cx, {.clave = clave, .calendario = 1, .puntero = puntero, .numDia = numDia(puntero)});
        ajusta(clave, ajustes);
    }

    // ajustes is a raw "Column = value" list spliced into the SET clause, such as
    // "ControlDeAsistencia = 1, TiempoExtraAutomatico = 1"; an empty string issues no update.
    void ajusta(int clave, const QString& ajustes)
    {
        if (!ajustes.isEmpty())
            ejecuta(cx, QStringLiteral("Update Empleados Set %1 Where ClaveEmpleado = :E").arg(ajustes), {{"E", clave}});
    }

    // Runs P_REPROCESA_CHECADAS over whole days, sending desde at 00:00:00.001 and hasta at
    // 23:59:59.999. genera 1 asks for the range's rows to be made again. A dia of 0 is replaced by
    // the day number of desde, and semana defaults to 1.
    Reproceso checadas(int empleado, const QDate& desde, const QDate& hasta, int genera, int dia = 0, int semana = 1)
    {
        const Fila f = una(cx,
                           QStringLiteral("Select REGISTROS, DIASGENERADOS From P_REPROCESA_CHECADAS(:E, :D, :H, :G, "
                                          ":Dia, :Semana)"),
                           {{"E", empleado},
                            {"D", instante(desde, QTime(0, 0, 0, 1))},
                            {"H", instante(hasta, QTime(23, 59, 59, 999))},
                            {"G", genera},
                            {"Dia", dia ? dia : numDia(desde)},
                            {"Semana", semana}});
        // Columns are read by position, REGISTROS first, matching the order of the Select.
        return {f[0].toInt(), f[1].toInt()};
    }

    // Calls a three-parameter procedure such as P_REPROCESA_TIEMPO_EXTRA or P_REPROCESA_RETARDOS
    // over the same whole-day bounds as checadas. The procedure name is spliced into the SQL and
    // its REGISTROS value comes back through cuenta.
    int otraVez(const char* procedimiento, int empleado, const QDate& desde, const QDate& hasta)
    {
        return cuenta(cx, QStringLiteral("Select REGISTROS From %1(:E, :D, :H)").arg(QLatin1String(procedimiento)),
                      {{"E", empleado},
                       {"D", instante(desde, QTime(0, 0, 0, 1))},
                       {"H", instante(hasta, QTime(23, 59, 59, 999))}});
    }

    // The employee's rows, punches and incidents up to 9 March, without the
    // keys a rebuild renumbers. The automatic absence is made anew by every
    // lateness count, so its application instant is left out.
    std::vector<std::string> todo(int empleado)
    {
        // The leading and trailing spaces let this fragment sit between a table name and the "And"
        // or "Order By" that follows it in each query.
        const QString donde = QStringLiteral(" Where ClaveEmpleado = %1 ").arg(empleado);
        // Ordering by Entrada then RegistroEntrada keeps an open-schedule day with several rows in
        // a fixed order. Rows are taken only before 10 March, while punches are taken for every
        // date.
        std::vector<std::string> r =
            foto(cx, QStringLiteral("Select * From Asistencia") + donde +
                         QStringLiteral("And Entrada < '2025-03-10' Order By Entrada, RegistroEntrada"),
                 {QStringLiteral("NumAsistencia"), QStringLiteral("ClaveEmpleado")});
        for (const std::string& l : foto(cx, QStringLiteral("Select * From Checadas") + donde + QStringLiteral("Order By Fecha"),
                                         {QStringLiteral("NumChecada"), QStringLiteral("ClaveEmpleado")}))
            r.push_back(l);
        // The left join keeps an incident whose key has no catalog entry. Listing the columns one
        // by one also leaves the employee key out of this part of the snapshot.
        for (const std::string& l :
             foto(cx, QStringLiteral("Select I.ClaveIncidencia, FechaIncidencia, Num, LoginAplico, Folio, Observaciones, "
                                     "Iif(C.DescripcionCorta = 'FXR', Null, FechaAplico) As FechaAplico "
                                     "From Incidencias I Left Join CatalogoIncidencias C "
                                     "On C.ClaveIncidencia = I.ClaveIncidencia") +
                          donde + QStringLiteral("Order By FechaIncidencia, Num")))
            r.push_back(l);
        return r;
    }

    // Adds a catalog incident whose short code is also its description, with no sanction. The
    // tests vary afectarDia, entrarTarde and salirTemprano: "F" and "FJ" set AfectarDia, "PET"
    // sets EntrarTarde and "PST" sets SalirTemprano.
    void incidencia(int clave, const QString& corta, int afectarDia, int entrarTarde = 0, int salirTemprano = 0)
    {
        ejecuta(cx,
                QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, DescripcionCorta, "
                               "Sancion, AfectarDia, EntrarTarde, SalirTemprano) Values (:C, :D, :D, 0, :A, :T, :S)"),
                {{"C", clave}, {"D", corta}, {"A", afectarDia}, {"T", entrarTarde}, {"S", salirTemprano}});
    }

    // An incident as the engine leaves it on a day: slot, permit minutes and
    // its register row.
    void registra(int empleado, const QDate& d, int clave, int minutosTarde = 0)
    {
        // Marks every row whose Entrada falls in [d, d+1) with the incident and its permit
        // minutes, without going through P_APLICA_INCIDENCIAS.
        ejecuta(cx,
                QStringLiteral("Update Asistencia Set ClaveIncidencia = :C, MinutosEntrarTarde = :M "
                               "Where ClaveEmpleado = :E And Entrada >= :D And Entrada < :H"),
                {{"C", clave}, {"M", minutosTarde}, {"E", empleado}, {"D", instante(d)}, {"H", instante(d.addDays(1))}});
        // The register row has a fixed Num, login, folio, application instant and note, so
        // snapshots taken before and after a run can be compared field by field.
        ejecuta(cx,
                QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, "
                               "LoginAplico, Folio, FechaAplico, Observaciones) "
                               "Values (:C, :E, :D, 1, 'ADMIN', 'F1', '2025-03-01 10:00:00', 'Permiso')"),
                {{"C", clave}, {"E", empleado}, {"D", d}});
    }

    // Applies an incident through P_APLICA_INCIDENCIAS on day d, with late-entry and early-leave
    // minutes and a fixed folio and note; the tests compare what comes back with 1 before going
    // on.
    int aplica(int empleado, const QDate& d, int incidencia, int tarde = 0, int temprano = 0)
    {
        return cuenta(cx,
                      QStringLiteral("Select MENSAJE From P_APLICA_INCIDENCIAS(:E, :F, :I, :T, :S, 'F-1', 'Permiso', 1)"),
                      {{"E", empleado}, {"F", instante(d)}, {"I", incidencia}, {"T", tarde}, {"S", temprano}});
    }

    // Removes an incident through P_SUPRIME_INCIDENCIAS with a fixed folio and reason; as with
    // aplica, the tests expect 1 back.
    int suprime(int empleado, const QDate& d, int incidencia)
    {
        return cuenta(cx, QStringLiteral("Select MENSAJE From P_SUPRIME_INCIDENCIAS(:E, :F, :I, 'S-1', 'Error')"),
                      {{"E", empleado}, {"F", instante(d)}, {"I", incidencia}});
    }

    // Worked, to work, overtime and authorised overtime of a day's row.
    std::vector<int> tiempos(int empleado, const QDate& d)
    {
        // The order is fixed because callers compare whole vectors, e.g. {180, 180, 0, 0} for
        // three hours on a rest day under attendance control.
        const Fila f = dia(cx, empleado, d);
        return {f[QStringLiteral("MinutosTrabajados")].toInt(), f[QStringLiteral("MinutosPorTrabajar")].toInt(),
                f[QStringLiteral("TiempoExtra")].toInt(), f[QStringLiteral("TiempoExtraAutorizado")].toInt()};
    }

    // Counts rows whose Entrada lies from the start of desde up to, but not including, the start
    // of the day after hasta, so filasDe(1, marzo(3), marzo(3)) counts only 3 March.
    int filasDe(int empleado, const QDate& desde, const QDate& hasta)
    {
        return cuenta(cx,
                      QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = :E "
                                     "And Entrada >= :D And Entrada < :H"),
                      {{"E", empleado}, {"D", instante(desde)}, {"H", instante(hasta.addDays(1))}});
    }
};

TEST_F(Reprocesos, regenerarUnRangoPasadoConservaElPunteroYSoloReconstruyeElRango)
{
    fijo(1, marzo(1));
    // Starting 1 March, 50 days make rows up to 19 April and leave the pointer on 20 April, which
    // the next assertion pins down.
    EXPECT_EQ(initDia(cx, 1, 50).dias, 50);
    const Puntero antes = puntero(cx, 1);
    ASSERT_EQ(antes.fecha, QDate(2025, 4, 20));
    checa(cx, 1, a(marzo(3), 8, 0));
    checa(cx, 1, a(marzo(3), 17, 0));
    // The 12 March punch lies outside the reprocessed range, so its row belongs to the snapshot
    // that must stay untouched.
    checa(cx, 1, a(marzo(12), 8, 0));
    const std::vector<std::string> despues10 =
        foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = 1 And Entrada >= '2025-03-11' "
                                "Order By Entrada"));

    // The calendar changes afterwards: only the range takes the new length.
    ejecuta(cx, QStringLiteral("Update CalendarioDetalle Set MinutosPorTrabajar = 480 Where Tipo = 0"));
    // The ten days from 1 to 10 March are made again, and the two 3 March punches are the only
    // ones in range.
    const Reproceso r = checadas(1, marzo(1), marzo(10), 1);
    EXPECT_EQ(r.dias, 10);
    EXPECT_EQ(r.registros, 2);

    // A past range leaves the pointer's date, day number and week exactly as they were.
    const Puntero p = puntero(cx, 1);
    EXPECT_EQ(p.fecha, antes.fecha);
    EXPECT_EQ(p.numDia, antes.numDia);
    EXPECT_EQ(p.semana, antes.semana);

    EXPECT_EQ(filasDe(1, marzo(1), marzo(10)), 10);
    // Monday 3 to Friday 7 are the range's working days; each takes the new 480 minutes.
    for (int d = 3; d <= 7; ++d)
        EXPECT_EQ(dia(cx, 1, marzo(d))[QStringLiteral("MinutosPorTrabajar")].toInt(), 480) << d;
    EXPECT_EQ(diferencias(despues10, foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = 1 "
                                                             "And Entrada >= '2025-03-11' Order By Entrada"))),
              "");

    // The punches of the range were registered again on the new rows.
    const Fila lunes = dia(cx, 1, marzo(3));
    EXPECT_EQ(lunes[QStringLiteral("StatusEntrada")].toString(), QStringLiteral("S"));
    EXPECT_EQ(lunes[QStringLiteral("RegistroEntrada")].toDateTime(), a(marzo(3), 8, 0));
    // With 480 minutes from 08:00 the scheduled exit moves from 17:00 to 16:00.
    EXPECT_EQ(lunes[QStringLiteral("Salida")].toDateTime(), a(marzo(3), 16, 0));
}

TEST_F(Reprocesos, unaFilaRezagadaDelantePunteroMueveElPunteroAlDiaSiguiente)
{
    fijo(1, marzo(3));
    initDia(cx, 1, 29);  // 3 to 31 March
    // The pointer was put back by hand: 31 March would be made twice.
    ejecuta(cx, QStringLiteral("Update Empleados Set FechaCalendario = '2025-03-05', NumDia = 3, Semana = 1"));
    // The regenerating run moves the pointer past the latest row, 31 March, to 1 April with its
    // day number and week 1, instead of leaving it on 5 March.
    checadas(1, marzo(3), marzo(4), 1);

    const Puntero p = puntero(cx, 1);
    EXPECT_EQ(p.fecha, QDate(2025, 4, 1));
    EXPECT_EQ(p.numDia, numDia(QDate(2025, 4, 1)));
    EXPECT_EQ(p.semana, 1);
    // Still one row per day for the 29 days, so no day was made twice.
    EXPECT_EQ(filasDe(1, marzo(3), marzo(31)), 29);
}

TEST_F(Reprocesos, sinRegenerarUnaFilaSinChecadasQuedaSinStatusNiRetardo)
{
    fijo(1);
    // Monday starts 30 minutes late and Tuesday is on time.
    for (const QDateTime& t : {a(marzo(3), 8, 30), a(marzo(3), 17, 0), a(marzo(4), 8, 0), a(marzo(4), 17, 0)})
        checa(cx, 1, t);
    const Fila tarde = dia(cx, 1, marzo(3));
    ASSERT_EQ(tarde[QStringLiteral("RetardoEntrada")].toInt(), 30);
    ASSERT_EQ(tarde[QStringLiteral("NumRetardo")].toInt(), 1);
    ASSERT_EQ(tarde[QStringLiteral("StatusAsistencia")].toInt(), 0);
    // Tuesday's row is kept so that the final comparison can show the day with punches comes back
    // unchanged.
    const std::vector<std::string> martes =
        foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = 1 And Entrada >= '2025-03-04' "
                                "And Entrada < '2025-03-05'"));

    // Only Monday's punches are deleted; its row stays.
    ejecuta(cx, QStringLiteral("Delete From Checadas Where Fecha < '2025-03-04'"));
    // Without regeneration no day is made and only Tuesday's two punches are counted.
    const Reproceso r = checadas(1, marzo(3), marzo(7), 0);
    EXPECT_EQ(r.registros, 2);
    EXPECT_EQ(r.dias, 0);

    const Fila f = dia(cx, 1, marzo(3));
    // Monday, now without punches, gets every status back to "N" and its minute and lateness
    // counters cleared. It also gets StatusAsistencia 1, the scheduled 08:00 entry and the same
    // NumAsistencia, so the row was updated rather than replaced.
    for (const char* c : {"StatusEntrada", "StatusSalida", "StatusEntradaComida", "StatusSalidaComida"})
        EXPECT_EQ(f[QString::fromLatin1(c)].toString(), QStringLiteral("N")) << c;
    for (const char* c : {"MinutosTrabajados", "MinutosDeComida", "TiempoExtra", "TiempoExtraAutorizado",
                          "RetardoEntrada", "NumRetardo"})
        EXPECT_EQ(f[QString::fromLatin1(c)].toInt(), 0) << c;
    EXPECT_EQ(f[QStringLiteral("StatusAsistencia")].toInt(), 1);
    EXPECT_EQ(f[QStringLiteral("Entrada")].toDateTime(), a(marzo(3), 8, 0));
    EXPECT_EQ(f[QStringLiteral("NumAsistencia")].toInt(), tarde[QStringLiteral("NumAsistencia")].toInt());
    // A rest day keeps its status; the day with punches comes back the same.
    EXPECT_EQ(dia(cx, 1, marzo(8))[QStringLiteral("StatusAsistencia")].toInt(), 0);
    EXPECT_EQ(foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = 1 And Entrada >= '2025-03-04' "
                                      "And Entrada < '2025-03-05'")),
              martes);
}

TEST_F(Reprocesos, unaFaltaSinFilaVuelveSobreUnDiaRecienGenerado)
{
    incidencia(5, QStringLiteral("F"), 1);
    fijo(1);
    initDia(cx, 1, 29);
    const Puntero antes = puntero(cx, 1);
    // The absence goes straight into Incidencias for Wednesday 5 March, and that day's row is
    // deleted, leaving an incident with no row.
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, Folio) "
                               "Values (5, 1, '2025-03-05', 1, 'A')"));
    ejecuta(cx, QStringLiteral("Delete From Asistencia Where Entrada >= '2025-03-05' And Entrada < '2025-03-06'"));

    // Even with genera 0 the missing day is made: one day with the incident in its first slot,
    // working-day type and day number 3, while the pointer does not move.
    const Reproceso r = checadas(1, marzo(3), marzo(7), 0);
    EXPECT_EQ(r.dias, 1);
    const Fila f = dia(cx, 1, marzo(5));
    EXPECT_EQ(f[QStringLiteral("ClaveIncidencia")].toInt(), 5);
    EXPECT_EQ(f[QStringLiteral("ClaveIncidencia_2")].toInt(), 0);
    EXPECT_EQ(f[QStringLiteral("TipoDia")].toInt(), 1);
    EXPECT_EQ(f[QStringLiteral("NumDia")].toInt(), 3);
    // Five rows for Monday to Friday: the four kept plus the one made again.
    EXPECT_EQ(filasDe(1, marzo(3), marzo(7)), 5);
    EXPECT_EQ(puntero(cx, 1).fecha, antes.fecha);
}

TEST_F(Reprocesos, unaFechaQueElCalendarioNoTieneNoSeReprocesaSinFin)
{
    incidencia(5, QStringLiteral("F"), 1);
    // No Sunday in this calendar: nothing can ever be made for one.
    maestro(cx, 2);
    // Detail rows exist for day numbers 1 to 6 only.
    for (int d = 1; d <= 6; ++d)
        detalle(cx, 2, {.numDia = d});
    empleado(cx, {.clave = 2, .calendario = 2, .puntero = marzo(3), .numDia = 1});
    // The absence falls on Sunday 9 March, a date no detail row covers.
    ejecuta(cx, QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num, Folio) "
                               "Values (5, 2, '2025-03-09', 1, 'A')"));

    // With and without regeneration the run returns, 9 March still has no row, and the single
    // incident is kept.
    for (int genera : {0, 1}) {
        SCOPED_TRACE(genera);
        checadas(2, marzo(3), marzo(9), genera);
        EXPECT_EQ(filasDe(2, marzo(9), marzo(9)), 0);
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Incidencias Where ClaveEmpleado = 2")), 1);
    }
    // Monday to Saturday keep their six rows.
    EXPECT_EQ(filasDe(2, marzo(3), marzo(8)), 6);
}

TEST_F(Reprocesos, tiempoExtraYRetardosSeCalculanDeNuevo)
{
    fijo(1);
    // Monday runs from 08:30 to 19:00 and Tuesday from 08:40 to 17:00, leaving overtime and
    // lateness to recompute.
    for (const QDateTime& t : {a(marzo(3), 8, 30), a(marzo(3), 19, 0), a(marzo(4), 8, 40), a(marzo(4), 17, 0)})
        checa(cx, 1, t);
    // bien is the correct state. estropeado is the damaged one the procedures must repair, taken
    // after worked minutes, overtime and lateness numbers are zeroed on every row.
    const std::vector<std::string> bien = todo(1);
    ejecuta(cx, QStringLiteral("Update Asistencia Set MinutosTrabajados = 0, TiempoExtra = 0, NumRetardo = 0"));
    const std::vector<std::string> estropeado = todo(1);

    // Lateness control off: nothing to count, nothing touched.
    ejecuta(cx, QStringLiteral("Update Empresa Set ControlDeRetardos = 0"));
    // With control off, the lateness procedure reports no rows and the snapshot stays the damaged
    // one.
    EXPECT_EQ(otraVez("P_REPROCESA_RETARDOS", 1, marzo(3), marzo(9)), 0);
    EXPECT_EQ(diferencias(estropeado, todo(1)), "");
    ejecuta(cx, QStringLiteral("Update Empresa Set ControlDeRetardos = 1"));

    // Employee 0 has no rows, so each procedure reports 0. qstrcmp returns 0 only for
    // P_REPROCESA_CHECADAS, the only procedure that gets the three extra arguments genera, dia and
    // semana, all 1.
    for (const char* p : {"P_REPROCESA_CHECADAS", "P_REPROCESA_TIEMPO_EXTRA", "P_REPROCESA_RETARDOS"})
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select REGISTROS From %1(0, '2025-03-03', '2025-03-09'%2)")
                                 .arg(QLatin1String(p),
                                      QLatin1String(qstrcmp(p, "P_REPROCESA_CHECADAS") ? "" : ", 1, 1, 1"))),
                  0)
            << p;

    // Both procedures report 7 over the seven days from 3 to 9 March, and the state matches bien
    // only after both have run.
    EXPECT_EQ(otraVez("P_REPROCESA_TIEMPO_EXTRA", 1, marzo(3), marzo(9)), 7);
    EXPECT_EQ(otraVez("P_REPROCESA_RETARDOS", 1, marzo(3), marzo(9)), 7);
    EXPECT_EQ(diferencias(bien, todo(1)), "");
}

TEST_F(Reprocesos, horarioAbiertoSeReconstruyeDeSusChecadas)
{
    incidencia(5, QStringLiteral("F"), 1);
    empleado(cx, {.clave = 1, .calendario = 0, .horarioAbierto = 1});
    // Four punches on Monday and two on Tuesday; under the initial 10-minute setting Monday holds
    // two rows.
    for (const QDateTime& t : {a(marzo(3), 9, 0), a(marzo(3), 9, 30), a(marzo(3), 10, 0), a(marzo(3), 11, 0),
                               a(marzo(4), 9, 0), a(marzo(4), 12, 0)})
        checa(cx, 1, t);
    // An incident on a punched day: its rows come only from the punches.
    ASSERT_EQ(cuenta(cx, QStringLiteral("Select MENSAJE From P_APLICA_INCIDENCIAS(1, '2025-03-04', 5, 0, 0, 'A', '', 1)")),
              1);
    ASSERT_EQ(filasDe(1, marzo(3), marzo(3)), 2);

    // A longer minimum stay and a punch taken away: the rows follow.
    ejecuta(cx, QStringLiteral("Update Empresa Set MinutosHorarioAbierto = 45"));
    ejecuta(cx, QStringLiteral("Delete From Checadas Where Fecha = '2025-03-03 11:00:00'"));
    // Regenerating counts the five punches left.
    const Reproceso r = checadas(1, marzo(3), marzo(4), 1);
    EXPECT_EQ(r.registros, 5);

    const std::vector<Fila> lunes =
        filas(cx, QStringLiteral("Select RegistroEntrada, RegistroSalida, StatusSalida, MinutosTrabajados "
                                 "From Asistencia Where ClaveEmpleado = 1 And Entrada < '2025-03-04'"));
    // Monday's 09:00, 09:30 and 10:00 now give a single row from 09:00 to 10:00 worth 60 minutes.
    ASSERT_EQ(lunes.size(), 1u);
    EXPECT_EQ(lunes[0][0].toDateTime(), a(marzo(3), 9, 0));
    EXPECT_EQ(lunes[0][1].toDateTime(), a(marzo(3), 10, 0));
    EXPECT_EQ(lunes[0][3].toInt(), 60);
    const Fila martes = dia(cx, 1, marzo(4));
    // Tuesday keeps the incident applied earlier together with its 180 minutes from 09:00 to
    // 12:00.
    EXPECT_EQ(martes[QStringLiteral("ClaveIncidencia")].toInt(), 5);
    EXPECT_EQ(martes[QStringLiteral("MinutosTrabajados")].toInt(), 180);
}

// Work on a rest day under attendance control is the stay the employee
// made, not overtime, whichever maintenance step computes the day again; on
// a fixed schedule the same work stays all overtime.
TEST_F(Reprocesos, descansoTrabajadoConControlDeAsistenciaNoSeVuelveTiempoExtra)
{
    // "PET" sets EntrarTarde and leaves AfectarDia at 0; it is applied and removed below.
    incidencia(7, QStringLiteral("PET"), 0, 1);
    // Employee 1 is under attendance control and employee 2 on a plain fixed schedule; both have
    // automatic overtime.
    fijo(1, marzo(3), QStringLiteral("ControlDeAsistencia = 1, TiempoExtraAutomatico = 1"));
    fijo(2, marzo(3), QStringLiteral("TiempoExtraAutomatico = 1"));
    for (int e : {1, 2}) {
        initDia(cx, e, 30);
        checa(cx, e, a(marzo(8), 9, 0));  // Saturday, a rest day
        checa(cx, e, a(marzo(8), 12, 0));
    }
    const std::vector<int> control = tiempos(1, marzo(8));
    // Under attendance control the three hours count as both worked and to-work time, with no
    // overtime.
    EXPECT_EQ(control, (std::vector<int>{180, 180, 0, 0}));
    const std::vector<int> fijoAntes = tiempos(2, marzo(8));
    EXPECT_EQ(fijoAntes[2], fijoAntes[0]);  // all of it overtime
    EXPECT_GT(fijoAntes[2], 0);

    for (int e : {1, 2}) {
        SCOPED_TRACE(e);
        const std::vector<int> antes = tiempos(e, marzo(8));
        // Reprocessing overtime for Saturday alone reports its one row and must leave all four
        // values as they were.
        EXPECT_EQ(otraVez("P_REPROCESA_TIEMPO_EXTRA", e, marzo(8), marzo(8)), 1);
        EXPECT_EQ(tiempos(e, marzo(8)), antes);
        // A permit applied and taken away computes the day again too.
        ASSERT_EQ(aplica(e, marzo(8), 7, 30), 1);
        ASSERT_EQ(suprime(e, marzo(8), 7), 1);
        EXPECT_EQ(tiempos(e, marzo(8)), antes);
    }
}

// One day reprocessed with regeneration, as the reprocessing window asks it
// most often: an open-schedule day keeps its incident in its slot, a permit
// keeps its slot and its minutes, and removing it afterwards clears both.
TEST_F(Reprocesos, unSoloDiaDeHorarioAbiertoConservaSusIncidencias)
{
    // "FJ" sets AfectarDia; "PST" sets SalirTemprano.
    incidencia(5, QStringLiteral("FJ"), 1);
    incidencia(8, QStringLiteral("PST"), 0, 0, 1);
    empleado(cx, {.clave = 1, .calendario = 0, .horarioAbierto = 1});
    empleado(cx, {.clave = 2, .calendario = 0, .horarioAbierto = 1});
    // Both open-schedule employees punch from 09:00 to 09:40 on Wednesday 5 March.
    for (int e : {1, 2}) {
        checa(cx, e, a(marzo(5), 9, 0));
        checa(cx, e, a(marzo(5), 9, 40));
    }
    ASSERT_EQ(aplica(1, marzo(5), 5), 1);
    // Employee 2's permit carries 60 minutes of early leave.
    ASSERT_EQ(aplica(2, marzo(5), 8, 0, 60), 1);
    const std::vector<std::string> antes1 = todo(1);
    const std::vector<std::string> antes2 = todo(2);

    // The single-day run is done with regeneration first and then without. Both times the slot,
    // the minutes and the whole snapshot must stay as they were.
    for (int genera : {1, 0}) {
        SCOPED_TRACE(genera);
        checadas(1, marzo(5), marzo(5), genera);
        checadas(2, marzo(5), marzo(5), genera);
        EXPECT_EQ(dia(cx, 1, marzo(5))[QStringLiteral("ClaveIncidencia")].toInt(), 5);
        const Fila permiso = dia(cx, 2, marzo(5));
        EXPECT_EQ(permiso[QStringLiteral("ClaveIncidencia")].toInt(), 8);
        EXPECT_EQ(permiso[QStringLiteral("MinutosSalirTemprano")].toInt(), 60);
        EXPECT_EQ(diferencias(antes1, todo(1)), "");
        EXPECT_EQ(diferencias(antes2, todo(2)), "");
    }

    // The permit is still the day's: taking it away clears slot and minutes
    // and leaves its audit row.
    const int auditoria = cuenta(cx, QStringLiteral("Select Count(*) From BitacoraIncidencias Where ClaveEmpleado = 2"));
    ASSERT_EQ(suprime(2, marzo(5), 8), 1);
    const Fila sin = dia(cx, 2, marzo(5));
    EXPECT_EQ(sin[QStringLiteral("ClaveIncidencia")].toInt(), 0);
    EXPECT_EQ(sin[QStringLiteral("MinutosSalirTemprano")].toInt(), 0);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From BitacoraIncidencias Where ClaveEmpleado = 2")),
              auditoria + 1);
    // The Incidencias row itself is gone.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Incidencias Where ClaveEmpleado = 2")), 0);
}

// Whoever the employee, reprocessing a period whose master data did not
// change gives back exactly the rows, punches and incidents it had.
TEST_F(Reprocesos, sinCambiosElPeriodoQuedaIgual)
{
    incidencia(7, QStringLiteral("PET"), 0, 1);
    incidencia(5, QStringLiteral("F"), 1);
    // A stricter lateness rule than the fixture's, 2 per 7 days instead of 10 per 15, so the late
    // arrivals of the week come into play.
    ejecuta(cx, QStringLiteral("Update Empresa Set Retardos = 2, PeriodoRetardos = 7"));
    // Each scenario has a name for SCOPED_TRACE, a step that prepares employee e, and the punches
    // registered after that step.
    struct Escenario {
        const char* nombre;
        std::function<void(int)> prepara;
        std::vector<QDateTime> checadas;
    } escenarios[] = {
        {"horario fijo con permiso, retardos y descanso trabajado",
         [&](int e) {
             // The punches give a late Monday, a 09:05 Tuesday covered by the permit, a lone
             // Wednesday punch, no Friday punches and a worked Saturday from 09:00 to 13:00.
             fijo(e);
             initDia(cx, e, 30);
             registra(e, marzo(4), 7, 60);
         },
         {a(marzo(3), 8, 30), a(marzo(3), 13, 0), a(marzo(3), 14, 0), a(marzo(3), 18, 10), a(marzo(4), 9, 5),
          a(marzo(4), 17, 0), a(marzo(5), 8, 20), a(marzo(6), 7, 55), a(marzo(6), 17, 3), a(marzo(8), 9, 0),
          a(marzo(8), 13, 0)}},
        {"horario abierto con una falta",
         [&](int e) {
             empleado(cx, {.clave = e, .calendario = 0, .horarioAbierto = 1});
             // The absence is applied on Wednesday 5 March, a day without punches.
             EXPECT_EQ(cuenta(cx, QStringLiteral("Select MENSAJE From P_APLICA_INCIDENCIAS(:E, '2025-03-05', 5, 0, 0, "
                                                 "'A', 'Falta', 1)"),
                              {{"E", e}}),
                       1);
         },
         {a(marzo(3), 9, 0), a(marzo(3), 9, 5), a(marzo(3), 13, 0), a(marzo(3), 14, 0), a(marzo(3), 18, 0),
          a(marzo(4), 7, 0), a(marzo(4), 15, 0)}},
        {"control de asistencia",
         [&](int e) {
             fijo(e, marzo(3), QStringLiteral("ControlDeAsistencia = 1"));
             initDia(cx, e, 30);
         },
         {a(marzo(3), 8, 0), a(marzo(3), 14, 0), a(marzo(3), 14, 10), a(marzo(3), 15, 0), a(marzo(3), 18, 0),
          a(marzo(4), 9, 0), a(marzo(4), 12, 0)}},
        {"tiempo extra discontinuo",
         [&](int e) {
             // Overtime comes in separate blocks after the regular exit: Monday from 19:00 to
             // 21:30 and Tuesday from 17:05 to 20:00.
             fijo(e, marzo(3), QStringLiteral("TiempoExtraDiscontinuo = 1, TiempoExtraAutomatico = 1"));
             initDia(cx, e, 30);
         },
         {a(marzo(3), 8, 0), a(marzo(3), 17, 0), a(marzo(3), 19, 0), a(marzo(3), 21, 30), a(marzo(4), 8, 0),
          a(marzo(4), 17, 0), a(marzo(4), 17, 5), a(marzo(4), 20, 0)}},
    };
    int clave = 0;
    for (const Escenario& e : escenarios) {
        SCOPED_TRACE(e.nombre);
        e.prepara(++clave);
        for (const QDateTime& t : e.checadas)
            checa(cx, clave, t);
        const std::vector<std::string> antes = todo(clave);
        // The pointer is kept to check that no run moves it.
        const Puntero p = puntero(cx, clave);

        // Regeneration, none, then regeneration again. Every run must count all of the scenario's
        // punches (11, 7, 7 and 8) and leave the snapshot and the pointer as they were.
        for (int genera : {1, 0, 1}) {
            SCOPED_TRACE(genera);
            const Reproceso r = checadas(clave, marzo(3), marzo(9), genera);
            EXPECT_EQ(r.registros, static_cast<int>(e.checadas.size()));
            EXPECT_EQ(diferencias(antes, todo(clave)), "");
            EXPECT_EQ(puntero(cx, clave).fecha, p.fecha);
        }
        // One day at a time, as the window's most common request.
        for (int genera : {1, 0}) {
            // Each day of the week is run alone, rest days included, and every run must leave the
            // snapshot unchanged.
            for (QDate d = marzo(3); d <= marzo(9); d = d.addDays(1)) {
                SCOPED_TRACE(QStringLiteral("%1 con generación %2").arg(d.toString(Qt::ISODate)).arg(genera).toStdString());
                checadas(clave, d, d, genera);
                EXPECT_EQ(diferencias(antes, todo(clave)), "");
            }
        }
    }
}

// A corrected calendar: reprocessing gives what registering the same punches
// under the corrected calendar gives.
TEST_F(Reprocesos, trasCambiarElCalendarioIgualQueChecarDeNuevo)
{
    const std::vector<QDateTime> semana = {
        a(marzo(3), 8, 3),  a(marzo(3), 13, 0), a(marzo(3), 14, 2), a(marzo(3), 17, 10), a(marzo(4), 8, 10),
        a(marzo(4), 17, 0), a(marzo(5), 8, 4),  a(marzo(5), 18, 30), a(marzo(6), 8, 20), a(marzo(7), 16, 0)};
    fijo(1);
    // Employee 1 punches the week under the original 08:00 entry.
    for (const QDateTime& t : semana)
        checa(cx, 1, t);

    // The correction moves the scheduled entry of every detail row of calendar 1 to 08:05.
    ejecuta(cx, QStringLiteral("Update CalendarioDetalle Set Entrada = '08:05:00' Where ClaveCalendario = 1"));
    // The week is run with regeneration, passing day 1 and week 1 for Monday 3 March explicitly.
    checadas(1, marzo(3), marzo(9), 1, 1, 1);

    // Employee 2 is created after the correction, so the same punches are registered under it from
    // the start.
    fijo(2);
    for (const QDateTime& t : semana)
        checa(cx, 2, t);
    EXPECT_EQ(dia(cx, 2, marzo(3))[QStringLiteral("Entrada")].toDateTime(), a(marzo(3), 8, 5));

    auto semanaDe = [&](int e) {
        std::vector<std::string> r =
            foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1 And Entrada < '2025-03-10' "
                                    "Order By Entrada").arg(e),
                 {QStringLiteral("NumAsistencia"), QStringLiteral("ClaveEmpleado")});
        for (const std::string& l : foto(cx, QStringLiteral("Select Fecha, TipoChecada From Checadas "
                                                            "Where ClaveEmpleado = %1 Order By Fecha").arg(e)))
            r.push_back(l);
        return r;
    };
    EXPECT_EQ(diferencias(semanaDe(1), semanaDe(2)), "");
}

} // namespace
