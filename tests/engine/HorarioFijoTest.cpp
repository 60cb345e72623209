// Fixed-schedule classification, through P_REGISTRA_ASISTENCIA as the client
// calls it. The example day: entry 08:00, lunch 13:00 to 14:00, exit 17:00;
// row tolerances entry 10, exit 5, lunch start 5, lunch end 5; company
// tolerances before entry 15, after exit 30, after lunch start 10, before
// lunch end 10; 60 minutes to punch the entry.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// Sends punches through checa against the example day and checks the type and message code each
// punch gets back, then reads back the attendance row, punch or break that the punch left. The
// fixture builds two calendars from the same day, one with a 60-minute lunch and one without.
// nuevo registers an employee whose pointer starts on Monday and can patch that employee's row
// with a raw Set fragment. Most tests give each case a fresh employee so no earlier punch moves
// the windows. Other tests change the calendar, the employee flags or the company tolerances
// first, then check the day through dia or whole tables.
const QDate kLunes(2025, 3, 3);
// Tuesday is a working day, and Monday is free for punches that only need to create rows.
const QDate kMartes = kLunes.addDays(1);
// Five days after Monday is day 6, which jornada marks as a rest day (type 1).
const QDate kSabado = kLunes.addDays(5);

// The seconds argument is there so that boundary cases such as 07:44:59 and 09:01:01 can be given
// exactly.
QDateTime a(const QDate& d, int h, int m, int s = 0) { return instante(d, QTime(h, m, s)); }

class HorarioFijo : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // These are the company tolerances named in the header. ControlDeRetardos starts off, and
        // the tests that count late entries turn it on themselves.
        ejecuta(cx, QStringLiteral("Update Empresa Set ToleranciaEntrada = 15, ToleranciaSalida = 30, "
                                   "ToleranciaEntradaComida = 10, ToleranciaSalidaComida = 10, ControlDeRetardos = 0"));
        // Calendar 1 is the example day with its 60-minute lunch. Calendar 2 has the same times
        // but no lunch minutes.
        jornada(1, 60);
        jornada(2, 0);
    }

    // Monday to Friday the example day, weekends rest.
    void jornada(int clave, int minutosComida, QTime entrada = QTime(8, 0), int minutos = 540)
    {
        maestro(cx, clave);
        // Days 1 to 5 get day type 0 and days 6 and 7 get type 1, so a calendar always has all
        // seven detail rows.
        for (int dia = 1; dia <= 7; ++dia)
            detalle(cx, clave,
                    {.numDia = dia,
                     .tipo = dia <= 5 ? 0 : 1,
                     .entrada = entrada,
                     .minutos = minutos,
                     .comida = entrada.addSecs(5 * 3600),
                     .finComida = entrada.addSecs(6 * 3600),
                     .minutosComida = minutosComida,
                     .tolEntrada = 10,
                     .tolSalida = 5,
                     .tolEntradaComida = 5,
                     .tolSalidaComida = 5});
    }

    // calendario defaults to 1. ajustes is a Set fragment for Empleados, such as "Receso = 1,
    // ...", and is applied after the employee exists.
    void nuevo(int clave, int cal = 1, const QString& ajustes = {})
    {
        empleado(cx, {.clave = clave, .calendario = cal, .puntero = kLunes});
        // The fragment is pasted into the SQL with arg and only the employee key is bound, so it
        // must be valid Firebird SQL on its own.
        if (!ajustes.isEmpty())
            ejecuta(cx, QStringLiteral("Update Empleados Set %1 Where ClaveEmpleado = :E").arg(ajustes),
                    {{"E", clave}});
    }
};

// The cases come in pairs on each side of a window edge. Entry opens at 07:45 (08:00 less the
// company's 15). At 08:11 it changes code because the row's 10 minutes of tolerance are used up.
// Lunch start runs from 12:55 (13:00 less the row's 5) to 13:10 (13:00 plus the company's 10).
// Lunch end starts at 13:50 and exit runs from 16:55 to 17:30 (17:00 plus 30).
TEST_F(HorarioFijo, cadaVentanaDelDiaDeEjemplo)
{
    // One expected result: the punch time on Tuesday, the type it should get and the message code
    // it should return.
    struct Caso {
        QTime hora;
        int tipo;
        int mensaje;
    } casos[] = {
        {QTime(7, 44, 59), 0, 16}, {QTime(7, 45), 1, 7},     {QTime(8, 9), 1, 7},      {QTime(8, 11), 1, 8},
        {QTime(9, 1, 0), 1, 8},    {QTime(9, 1, 1), 0, 17},  {QTime(12, 55), 2, 10},   {QTime(13, 10), 2, 10},
        {QTime(13, 11), 0, 18},    {QTime(13, 50), 4, 12},   {QTime(14, 6), 4, 12},    {QTime(14, 7), 0, 19},
        {QTime(16, 55), 3, 14},    {QTime(17, 30), 3, 14},   {QTime(17, 31), 0, 6},    {QTime(18, 31), 0, 0},
    };
    int clave = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hora.toString().toStdString());
        // Each case gets a new employee, so no case sees another case's entry. Otherwise a lunch
        // punch would be read against an entry that an earlier case had made.
        nuevo(++clave);
        const Checada r = checa(cx, clave, instante(kMartes, c.hora));
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.mensaje, c.mensaje);
    }
}

// An entry at 08:09 is within the row tolerance, and RetardoEntrada still records 9 = 08:09 -
// 08:00 minutes.
TEST_F(HorarioFijo, laEntradaGuardaSuRetardoYSuOrigen)
{
    nuevo(1);
    checa(cx, 1, a(kMartes, 8, 9));
    const Fila f = dia(cx, 1, kMartes);
    EXPECT_EQ(f["RetardoEntrada"].toInt(), 9);
    EXPECT_EQ(f["StatusEntrada"].toString(), QStringLiteral("S"));
    EXPECT_EQ(f["OrigenEntrada"].toInt(), 1);
    EXPECT_EQ(f["RegistroEntrada"].toDateTime(), a(kMartes, 8, 9));
}

// Under calendar 1 the instant 09:01 is still a late entry. Under calendar 2, which has no lunch,
// it gets the same message as the 14:07 case of the first test.
TEST_F(HorarioFijo, sinComidaElFinDeLaEntradaYaEsEntreVentanas)
{
    nuevo(1, 2);
    const Checada r = checa(cx, 1, a(kMartes, 9, 1));
    EXPECT_EQ(r.tipo, 0);
    EXPECT_EQ(r.mensaje, 19);
}

// After an 08:00 entry, an exit at 17:00 gives 540 worked minutes, all of 08:00 to 17:00.
TEST_F(HorarioFijo, segundaSalidaYLaMismaSalidaOtraVez)
{
    nuevo(1);
    checa(cx, 1, a(kMartes, 8, 0));
    const Checada salida = checa(cx, 1, a(kMartes, 17, 0));
    EXPECT_EQ(salida.tipo, 3);
    EXPECT_EQ(salida.mensaje, 14);
    EXPECT_EQ(dia(cx, 1, kMartes)["StatusAsistencia"].toInt(), 0);
    EXPECT_EQ(dia(cx, 1, kMartes)["MinutosTrabajados"].toInt(), 540);

    // A second exit at 17:10 is rejected and RegistroSalida keeps the first exit. Sending the
    // original 17:00 again still returns type 3.
    const Checada otra = checa(cx, 1, a(kMartes, 17, 10));
    EXPECT_EQ(otra.tipo, 0);
    EXPECT_EQ(otra.mensaje, 15);
    EXPECT_EQ(dia(cx, 1, kMartes)["RegistroSalida"].toDateTime(), a(kMartes, 17, 0));

    EXPECT_EQ(checa(cx, 1, a(kMartes, 17, 0)).tipo, 3);
}

// Calendar 3 starts at 22:00 and lasts 480 minutes, so Monday's shift ends at 06:00 Tuesday. A
// 05:58 punch on Tuesday is therefore Monday's exit and leaves Tuesday's exit unrecorded.
TEST_F(HorarioFijo, turnoNocturnoSaleAlDiaSiguiente)
{
    jornada(3, 30, QTime(22, 0), 480);
    nuevo(1, 3);
    const Checada r = checa(cx, 1, a(kMartes, 5, 58));
    EXPECT_EQ(r.tipo, 3);
    EXPECT_EQ(dia(cx, 1, kLunes)["RegistroSalida"].toDateTime(), a(kMartes, 5, 58));
    EXPECT_EQ(dia(cx, 1, kMartes)["StatusSalida"].toString(), QStringLiteral("N"));
}

// A rest day accepts an entry when the employee is allowed overtime on any day. 09:00 to 13:30
// makes 270 minutes, which count as worked, overtime and authorized overtime.
TEST_F(HorarioFijo, descansoTrabajadoConYSinPermiso)
{
    nuevo(1);
    const Checada entra = checa(cx, 1, a(kSabado, 9, 0));
    EXPECT_EQ(entra.tipo, 1);
    EXPECT_EQ(entra.mensaje, 20);
    const Checada sale = checa(cx, 1, a(kSabado, 13, 30));
    EXPECT_EQ(sale.tipo, 3);
    EXPECT_EQ(sale.mensaje, 22);
    EXPECT_EQ(sale.minutos, 270);
    Fila f = dia(cx, 1, kSabado);
    EXPECT_EQ(f["TiempoExtra"].toInt(), 270);
    EXPECT_EQ(f["TiempoExtraAutorizado"].toInt(), 270);
    EXPECT_EQ(f["MinutosTrabajados"].toInt(), 270);

    // A recompute of the day keeps the overtime the day off gave it.
    una(cx, QStringLiteral("Select * From P_CALCULA_DIA(:N)"), {{"N", f["NumAsistencia"]}});
    f = dia(cx, 1, kSabado);
    EXPECT_EQ(f["TiempoExtra"].toInt(), 270);
    EXPECT_EQ(f["TiempoExtraAutorizado"].toInt(), 270);

    // The same punch from an employee with TiempoExtraEnCualquierDia = 0 is rejected, and the
    // day's entry status stays N.
    nuevo(2, 1, QStringLiteral("TiempoExtraEnCualquierDia = 0"));
    const Checada sinPermiso = checa(cx, 2, a(kSabado, 9, 0));
    EXPECT_EQ(sinPermiso.tipo, 0);
    EXPECT_EQ(sinPermiso.mensaje, 23);
    EXPECT_EQ(dia(cx, 2, kSabado)["StatusEntrada"].toString(), QStringLiteral("N"));
}

// With an open entry, the 07:50 punch becomes the day's entry and the exit is set 480 minutes
// later, at 15:50. So the entry carries no lateness.
TEST_F(HorarioFijo, entradaAbiertaFijaElHorarioDelDia)
{
    ejecuta(cx, QStringLiteral("Update CalendarioDetalle Set MinutosPorTrabajar = 480 Where ClaveCalendario = 1"));
    nuevo(1, 1, QStringLiteral("HorarioEntradaAbierto = 1"));
    const Checada r = checa(cx, 1, a(kMartes, 7, 50));
    EXPECT_EQ(r.tipo, 1);
    const Fila f = dia(cx, 1, kMartes);
    EXPECT_EQ(f["Entrada"].toDateTime(), a(kMartes, 7, 50));
    EXPECT_EQ(f["Salida"].toDateTime(), a(kMartes, 15, 50));
    EXPECT_EQ(f["RetardoEntrada"].toInt(), 0);
}

// Lunch is flexible here. 10:30 is still refused with the between-windows message, but 11:30 opens
// lunch, and its end is set 60 minutes later, at 12:30, from the calendar's lunch minutes.
// Returning at 12:31 counts 61 minutes of lunch.
TEST_F(HorarioFijo, comidaFlexibleEmpiezaCuandoYaSePuede)
{
    nuevo(1, 1, QStringLiteral("HorarioGeneralComida = 1, MinutosGeneralComida = 180"));
    checa(cx, 1, a(kMartes, 8, 0));
    const Checada pronto = checa(cx, 1, a(kMartes, 10, 30));
    EXPECT_EQ(pronto.tipo, 0);
    EXPECT_EQ(pronto.mensaje, 17);
    const Checada come = checa(cx, 1, a(kMartes, 11, 30));
    EXPECT_EQ(come.tipo, 2);
    EXPECT_EQ(come.mensaje, 10);
    const Fila f = dia(cx, 1, kMartes);
    EXPECT_EQ(f["EntradaComida"].toDateTime(), a(kMartes, 11, 30));
    EXPECT_EQ(f["SalidaComida"].toDateTime(), a(kMartes, 12, 30));
    const Checada regresa = checa(cx, 1, a(kMartes, 12, 31));
    EXPECT_EQ(regresa.tipo, 4);
    EXPECT_EQ(dia(cx, 1, kMartes)["MinutosDeComida"].toInt(), 61);
}

// The break is at 10:00 and lasts 15 minutes, yet a 09:56 punch already starts it. The return at
// 10:14 reports 18 = 10:14 - 09:56 minutes.
TEST_F(HorarioFijo, recesoCuentaDesdeSuInicioHastaLaUltimaChecada)
{
    nuevo(1, 1, QStringLiteral("Receso = 1, RecesoHora = '2025-01-01 10:00:00', RecesoDuracion = 15"));
    checa(cx, 1, a(kMartes, 8, 0));
    const Checada sale = checa(cx, 1, a(kMartes, 9, 56));
    EXPECT_EQ(sale.tipo, 100);
    EXPECT_EQ(sale.mensaje, 100);
    const Checada vuelve = checa(cx, 1, a(kMartes, 10, 14));
    EXPECT_EQ(vuelve.tipo, 101);
    EXPECT_EQ(vuelve.mensaje, 101);
    EXPECT_EQ(vuelve.minutos, 18);

    // A further punch in the window is the new end, not 18 minutes more.
    EXPECT_EQ(checa(cx, 1, a(kMartes, 10, 16)).minutos, 20);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select MinutosReceso From Recesos")), 20);
    // Outside the break window it is between entry and lunch again.
    EXPECT_EQ(checa(cx, 1, a(kMartes, 10, 21)).mensaje, 17);
}

// Incident 5 lets the employee arrive late. The Update puts it, with 90 minutes, on every Tuesday
// row whatever the employee, so both employees get it.
TEST_F(HorarioFijo, unPermisoDeLlegarTardeMueveLasVentanas)
{
    ejecuta(cx, QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                               "DescripcionCorta, Sancion, AfectarDia, EntrarTarde) Values (5, 'Permiso', 'PLT', 0, 0, 1)"));
    nuevo(1);
    nuevo(2);
    checa(cx, 1, a(kLunes, 8, 0));  // makes the days
    checa(cx, 2, a(kLunes, 8, 0));
    ejecuta(cx, QStringLiteral("Update Asistencia Set ClaveIncidencia = 5, MinutosEntrarTarde = 90 "
                               "Where Entrada >= :D And Entrada < :H"),
            {{"D", instante(kMartes)}, {"H", instante(kMartes.addDays(1))}});

    // With the permit the entry window moves later, so 08:00 gets the same code as the 07:44:59
    // case of the first test.
    const Checada aTiempo = checa(cx, 1, a(kMartes, 8, 0));
    EXPECT_EQ(aTiempo.tipo, 0);
    EXPECT_EQ(aTiempo.mensaje, 16);
    const Checada conPermiso = checa(cx, 2, a(kMartes, 9, 25));
    EXPECT_EQ(conPermiso.tipo, 1);
    EXPECT_EQ(conPermiso.mensaje, 8);  // the row's own entry is untouched
    EXPECT_EQ(dia(cx, 2, kMartes)["Entrada"].toDateTime(), a(kMartes, 8, 0));
}

// Calendar 4 gives each day two detail rows of 240 minutes with no lunch. The second row starts 30
// minutes after the first ends.
TEST_F(HorarioFijo, turnoPartidoConPocoDescansoConservaSuSalida)
{
    // Two shifts on one date, 08:00-12:00 and 12:30-16:30: the gap is shorter
    // than two hours, yet the first shift still takes its exit.
    maestro(cx, 4);
    for (int dia = 1; dia <= 7; ++dia) {
        detalle(cx, 4, {.numDia = dia, .entrada = QTime(8, 0), .minutos = 240, .minutosComida = 0,
                        .tolEntrada = 10, .tolSalida = 5});
        detalle(cx, 4, {.numDia = dia, .entrada = QTime(12, 30), .minutos = 240, .minutosComida = 0, .difDias = 1,
                        .tolEntrada = 10, .tolSalida = 5});
    }
    nuevo(1, 4);
    checa(cx, 1, a(kMartes, 8, 0));
    const Checada r = checa(cx, 1, a(kMartes, 12, 0));
    EXPECT_EQ(r.tipo, 3);
    EXPECT_EQ(r.mensaje, 14);
}

// Late entries count here: two in seven days. Each scenario records its punches and takes a
// snapshot of its tables. Then it replays the punches, first by instant and then by existing punch
// number, and expects nothing in the snapshot to change.
TEST_F(HorarioFijo, registrarOtraVezLaMismaChecadaNoCambiaNada)
{
    ejecuta(cx, QStringLiteral("Update Empresa Set ControlDeRetardos = 1, Retardos = 2, PeriodoRetardos = 7"));
    struct Escenario {
        const char* nombre;
        QString ajustes;
        std::vector<QDateTime> checadas;
    } escenarios[] = {
        {"dia laboral con retardos",
         {},
         {a(kLunes, 8, 30), a(kMartes, 8, 30), a(kMartes, 13, 0), a(kMartes, 14, 0), a(kMartes, 17, 5),
          a(kMartes, 18, 31)}},
        {"descanso trabajado", {}, {a(kSabado, 9, 0), a(kSabado, 13, 30)}},
        {"receso",
         QStringLiteral("Receso = 1, RecesoHora = '2025-01-01 10:00:00'"),
         {a(kMartes, 8, 0), a(kMartes, 9, 56), a(kMartes, 10, 14)}},
        {"comida flexible",
         QStringLiteral("HorarioGeneralComida = 1, MinutosGeneralComida = 180"),
         {a(kMartes, 8, 0), a(kMartes, 11, 30), a(kMartes, 12, 35)}},
        {"entrada abierta", QStringLiteral("HorarioEntradaAbierto = 1"), {a(kMartes, 7, 50), a(kMartes, 16, 50)}},
    };
    int clave = 0;
    for (const Escenario& e : escenarios) {
        SCOPED_TRACE(e.nombre);
        nuevo(++clave, 1, e.ajustes);
        for (const QDateTime& t : e.checadas)
            checa(cx, clave, t);
        // Ordering by the first three columns keeps the snapshot rows in a fixed order, so the
        // vectors can be compared line by line.
        const QString dondeEmpleado = QStringLiteral(" Where ClaveEmpleado = %1 Order By 1, 2, 3").arg(clave);
        auto todo = [&] {
            std::vector<std::string> r = foto(cx, QStringLiteral("Select * From Asistencia") + dondeEmpleado);
            for (const QString& tabla : {QStringLiteral("Checadas"), QStringLiteral("Recesos")})
                for (const std::string& l : foto(cx, QStringLiteral("Select * From ") + tabla + dondeEmpleado))
                    r.push_back(l);
            // Only the key, date and Num of Incidencias go into the snapshot. Any other column may
            // differ between runs without failing the check.
            for (const std::string& l :
                 foto(cx, QStringLiteral("Select ClaveIncidencia, FechaIncidencia, Num From Incidencias") + dondeEmpleado))
                r.push_back(l);
            return r;
        };
        const std::vector<std::string> antes = todo();

        for (const QDateTime& t : e.checadas)
            checa(cx, clave, t);
        EXPECT_EQ(todo(), antes) << "same instant again";

        // The fourth argument passes the stored NumChecada, so each punch is sent again as the one
        // already on record.
        for (const Fila& f : filas(cx, QStringLiteral("Select NumChecada, Fecha From Checadas Where ClaveEmpleado = :E "
                                                      "Order By Fecha"),
                                   {{"E", clave}}))
            checa(cx, clave, f[1].toDateTime(), f[0].toInt());
        EXPECT_EQ(todo(), antes) << "again by number";
    }
}

// At first the Monday 07:30 punch is too early: the window opens at 07:45. It is still stored,
// which is why Checadas ends up with two rows.
TEST_F(HorarioFijo, elRecuentoClasificaDeNuevoLasChecadasSinTipo)
{
    ejecuta(cx, QStringLiteral("Update Empresa Set ControlDeRetardos = 1, Retardos = 3, PeriodoRetardos = 7"));
    nuevo(1);
    EXPECT_EQ(checa(cx, 1, a(kLunes, 7, 30)).mensaje, 16);
    // Once the entry window opens earlier, a late entry's recount of the week
    // turns the early punch into Monday's entry.
    ejecuta(cx, QStringLiteral("Update Empresa Set ToleranciaEntrada = 40"));
    const Checada tarde = checa(cx, 1, a(kMartes, 8, 30));
    EXPECT_EQ(tarde.mensaje, 30);
    EXPECT_EQ(tarde.retardos, 1);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select TipoChecada From Checadas Where Fecha = :H"), {{"H", a(kLunes, 7, 30)}}),
              1);
    EXPECT_EQ(dia(cx, 1, kLunes)["RegistroEntrada"].toDateTime(), a(kLunes, 7, 30));
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Checadas")), 2);
}

} // namespace
