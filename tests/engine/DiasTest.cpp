// Day generation (P_INIT_DIA, P_AGREGA_DIA) and schedule changes
// (P_CAMBIO_DE_HORARIO), called as the client calls them.

#include "engine/Fixtura.h"
#include "support/BaseDePrueba.h"
#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

using namespace fixtura;

namespace {

// A Monday: day 1 of a calendar week.
const QDate kLunes(2025, 3, 3);

// Each test works on the company attachment cx from PruebaConEmpresa; the helpers read Asistencia
// and write CambiosDeHorario, for employee 1 unless another is given.
class Generacion : public PruebaConEmpresa {
protected:
    // All of an employee's generated days ordered by Entrada, so index i is the i-th day counted
    // from the pointer.
    std::vector<Fila> dias(int empleado = 1)
    {
        return filas(cx,
                     QStringLiteral("Select * From Asistencia Where ClaveEmpleado = :Empleado Order By Entrada"),
                     {{"Empleado", empleado}});
    }

    // The row whose Entrada falls in [fecha, fecha + 1 day); a night shift's row is found by its
    // entry date even though Salida is on the next date.
    Fila diaDe(const QDate& fecha, int empleado = 1)
    {
        return una(cx,
                   QStringLiteral("Select * From Asistencia Where ClaveEmpleado = :Empleado "
                                  "And Entrada >= :Desde And Entrada < :Hasta"),
                   {{"Empleado", empleado}, {"Desde", instante(fecha)}, {"Hasta", instante(fecha.addDays(1))}});
    }

    // Inserts a schedule change for employee 1 with ControlDeAsistencia and HorarioEntradaAbierto
    // at 0; numDia and semana give the position in the new calendar where it starts.
    void cambio(const QDate& fecha, int calendario, int numDia, int semana, int horarioAbierto = 0)
    {
        ejecuta(cx,
                QStringLiteral("Insert Into CambiosDeHorario (ClaveEmpleado, Fecha, ClaveCalendario, HorarioAbierto, "
                               "  ControlDeAsistencia, HorarioEntradaAbierto, NumDia, Semana) "
                               "Values (1, :Fecha, :Cal, :Abierto, 0, 0, :Dia, :Semana)"),
                {{"Fecha", instante(fecha)},
                 {"Cal", calendario},
                 {"Abierto", horarioAbierto},
                 {"Dia", numDia},
                 {"Semana", semana}});
    }
};

// Each refusal must return 0 days with its warning, write no Asistencia row, and leave the pointer
// at 1899-12-30 with the employee's calendar unchanged.
TEST_F(Generacion, lasNegativasNoEscribenNiElPuntero)
{
    calendario(cx, 1);
    maestro(cx, 2);  // no detail rows
    struct Caso {
        const char* nombre;
        int empleado;
        int calendario;
        QString aviso;
    } casos[] = {
        {"empleado inexistente", 9, 1, QStringLiteral("El empleado 9 no existe")},
        {"sin calendario", 1, 0, QStringLiteral("El empleado 1 no tiene asignado un calendario")},
        {"calendario sin detalle", 1, 2, QStringLiteral("El calendario 2 no esta definido")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Employees are emptied each round so employee 1 is rebuilt with that case's calendar; the
        // first case asks for employee 9, who does not exist.
        ejecuta(cx, QStringLiteral("Delete From Empleados"));
        empleado(cx, {.calendario = c.calendario});  // pointer 1899: would start today

        // fixtura::Generacion is written out because the test class here is also named Generacion.
        const fixtura::Generacion g = initDia(cx, c.empleado, 30);
        EXPECT_EQ(g.dias, 0);
        EXPECT_EQ(g.aviso, c.aviso);
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select Count(*) From Asistencia")), 0);
        const Puntero p = puntero(cx, 1);
        EXPECT_EQ(p.fecha, QDate(1899, 12, 30));
        EXPECT_EQ(p.calendario, c.calendario);
    }
}

// With the 1899 pointer the first run starts on the date hoy reads through cx. It makes 3 days in
// week 1, each with the NumDia of its own date, and leaves the pointer 3 days after hoy.
TEST_F(Generacion, laPrimeraVezEmpiezaHoy)
{
    calendario(cx, 1);
    empleado(cx, {.numDia = 0, .semana = 0});  // pointer 1899

    const fixtura::Generacion g = initDia(cx, 1, 3);
    EXPECT_EQ(g.dias, 3);
    EXPECT_EQ(g.aviso, QString());

    const QDate hoy = fixtura::hoy(cx);
    const std::vector<Fila> r = dias();
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QDate d = hoy.addDays(i);
        EXPECT_EQ(r[i]["Entrada"].toDateTime().date(), d);
        EXPECT_EQ(r[i]["NumDia"].toInt(), numDia(d));
        EXPECT_EQ(r[i]["Semana"].toInt(), 1);
    }
    const Puntero p = puntero(cx, 1);
    EXPECT_EQ(p.fecha, hoy.addDays(3));
    EXPECT_EQ(p.numDia, numDia(hoy.addDays(3)));
}

// calendario(cx, 1, 2) gives a two-week calendar. Fourteen days from a Monday go through week 1
// and then week 2, and the pointer lands on the third Monday back at day 1 of week 1.
TEST_F(Generacion, unCalendarioDeDosSemanasCicla)
{
    calendario(cx, 1, 2);
    empleado(cx, {.puntero = kLunes});

    EXPECT_EQ(initDia(cx, 1, 14).dias, 14);

    const std::vector<Fila> r = dias();
    ASSERT_EQ(r.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        // Rows 0–6 are week 1 and rows 7–13 week 2. In this calendar week 1 enters at 08:00 and
        // week 2 at 09:00, which is what 7 + semana gives.
        const int semana = i < 7 ? 1 : 2;
        EXPECT_EQ(r[i]["Semana"].toInt(), semana);
        EXPECT_EQ(r[i]["NumDia"].toInt(), i % 7 + 1);
        // Each week's detail rows enter at their own hour.
        EXPECT_EQ(r[i]["Entrada"].toDateTime(), instante(kLunes.addDays(i), QTime(7 + semana, 0)));
    }
    const Puntero p = puntero(cx, 1);
    EXPECT_EQ(p.fecha, kLunes.addDays(14));
    EXPECT_EQ(p.numDia, 1);
    EXPECT_EQ(p.semana, 1);
}

// A 22:00 entry with 480 minutes ends at 06:00 the next date. The 02:00 meal moves to the next
// date only on the working day (tipo 0, TipoDia 1, status 1); the rest day (tipo 1, TipoDia 2,
// status 0) keeps its meal on the entry date.
TEST_F(Generacion, turnoNocturnoPasaALaFechaSiguiente)
{
    maestro(cx, 1);
    // Monday works the night shift; Tuesday has the same times as a rest day.
    for (int tipo : {0, 1})
        detalle(cx, 1,
                {.numDia = 1 + tipo, .tipo = tipo, .entrada = QTime(22, 0), .minutos = 480,
                 .comida = QTime(2, 0), .finComida = QTime(2, 30), .minutosComida = 30});
    empleado(cx, {.puntero = kLunes});
    initDia(cx, 1, 2);

    struct Caso {
        QDate dia;
        int tipoDia;
        int status;
        int comidaEnDia;  // days after the entry date
    } casos[] = {
        {kLunes, 1, 1, 1},
        {kLunes.addDays(1), 2, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipoDia);
        const Fila f = diaDe(c.dia);
        EXPECT_EQ(f["TipoDia"].toInt(), c.tipoDia);
        EXPECT_EQ(f["StatusAsistencia"].toInt(), c.status);
        EXPECT_EQ(f["Entrada"].toDateTime(), instante(c.dia, QTime(22, 0)));
        EXPECT_EQ(f["Salida"].toDateTime(), instante(c.dia.addDays(1), QTime(6, 0)));
        EXPECT_EQ(f["EntradaComida"].toDateTime(), instante(c.dia.addDays(c.comidaEnDia), QTime(2, 0)));
        EXPECT_EQ(f["SalidaComida"].toDateTime(), instante(c.dia.addDays(c.comidaEnDia), QTime(2, 30)));
        EXPECT_EQ(f["MinutosPorTrabajar"].toInt(), 480);
        EXPECT_EQ(f["MinutosParaComida"].toInt(), 30);
    }
}

// Tuesday, Thursday and Sunday are holidays, and Wednesday and Thursday are dates of vacation
// calendar 4. Monday is a vacation date only in calendar 5, which this employee does not have, so
// Monday stays a workday.
TEST_F(Generacion, festivosYVacaciones)
{
    calendario(cx, 1);
    const QDate martes = kLunes.addDays(1), miercoles = kLunes.addDays(2), jueves = kLunes.addDays(3),
                sabado = kLunes.addDays(5), domingo = kLunes.addDays(6);
    for (const QDate& d : {martes, jueves, domingo})
        ejecuta(cx, QStringLiteral("Insert Into Festivos (Fecha, DescripcionFestivo, Oficial) Values (:F, 'Fiesta', 'S')"),
                {{"F", d}});
    for (const QDate& d : {miercoles, jueves})
        ejecuta(cx, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (4, :F)"), {{"F", d}});
    // Another vacation calendar's dates are not this employee's.
    ejecuta(cx, QStringLiteral("Insert Into VacacionesDetalle (ClaveVacaciones, Fecha) Values (5, :F)"),
            {{"F", kLunes}});
    empleado(cx, {.puntero = kLunes, .vacaciones = 4});
    initDia(cx, 1, 7);

    const QTime medianoche(0, 0);
    // On Thursday the vacation sets TipoDia 3 while the holiday still zeroes the times and
    // minutes. Every holiday, whatever the underlying day, gets midnight times and 0 minutes.
    struct Caso {
        const char* nombre;
        QDate dia;
        int tipoDia;
        int status;
        QTime entrada;
        QTime salida;
        int minutos;
    } casos[] = {
        {"laboral", kLunes, 1, 1, QTime(8, 0), QTime(17, 0), 540},
        {"festivo en día laboral", martes, 4, 0, medianoche, medianoche, 0},
        {"vacaciones", miercoles, 3, 0, QTime(8, 0), QTime(17, 0), 540},
        {"vacaciones en festivo", jueves, 3, 0, medianoche, medianoche, 0},
        {"descanso", sabado, 2, 0, QTime(8, 0), QTime(17, 0), 540},
        {"festivo en descanso", domingo, 4, 0, medianoche, medianoche, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Fila f = diaDe(c.dia);
        EXPECT_EQ(f["TipoDia"].toInt(), c.tipoDia);
        EXPECT_EQ(f["StatusAsistencia"].toInt(), c.status);
        EXPECT_EQ(f["Entrada"].toDateTime(), instante(c.dia, c.entrada));
        EXPECT_EQ(f["Salida"].toDateTime(), instante(c.dia, c.salida));
        // Exactly the holiday cases have 0 minutes, so minutes decide which meal times and meal
        // minutes to expect.
        const bool festivo = c.minutos == 0;
        EXPECT_EQ(f["EntradaComida"].toDateTime(), instante(c.dia, festivo ? medianoche : QTime(13, 0)));
        EXPECT_EQ(f["SalidaComida"].toDateTime(), instante(c.dia, festivo ? medianoche : QTime(14, 0)));
        EXPECT_EQ(f["MinutosPorTrabajar"].toInt(), c.minutos);
        EXPECT_EQ(f["MinutosParaComida"].toInt(), festivo ? 0 : 60);
    }

    // What every generated row starts with.
    const Fila f = diaDe(kLunes);
    // Before any punch, the registered times hold the empty instant and their statuses hold N.
    for (const char* columna : {"RegistroEntrada", "RegistroSalida", "RegistroEntradaComida", "RegistroSalidaComida"})
        EXPECT_EQ(f[QString::fromLatin1(columna)].toDateTime(), instanteVacio()) << columna;
    for (const char* columna : {"StatusEntrada", "StatusSalida", "StatusEntradaComida", "StatusSalidaComida"})
        EXPECT_EQ(f[QString::fromLatin1(columna)].toString(), QStringLiteral("N")) << columna;
    EXPECT_EQ(f["EntradaTolerancia"].toInt(), 11);
    EXPECT_EQ(f["SalidaTolerancia"].toInt(), 12);
    EXPECT_EQ(f["EntradaComidaTolerancia"].toInt(), 13);
    EXPECT_EQ(f["SalidaComidaTolerancia"].toInt(), 14);
    EXPECT_EQ(f["ClaveCalendario"].toInt(), 1);
    EXPECT_EQ(f["ClaveIncidencia"].toInt(), 0);
    EXPECT_EQ(f["MinutosTrabajados"].toInt(), 0);
}

// An incidence with Num 1 goes in ClaveIncidencia and one with Num 2 in ClaveIncidencia_2, on its
// own date. Incidence 73, nine days out, lies beyond the first 7 days and is placed only when the
// second initDia makes that day.
TEST_F(Generacion, lasIncidenciasFuturasVuelvenASuLugar)
{
    calendario(cx, 1);
    empleado(cx, {.puntero = kLunes});
    struct Incidencia {
        int clave;
        QDate fecha;
        int num;
    } incidencias[] = {{71, kLunes.addDays(1), 1}, {72, kLunes.addDays(2), 2}, {73, kLunes.addDays(9), 1}};
    for (const Incidencia& i : incidencias)
        ejecuta(cx,
                QStringLiteral("Insert Into Incidencias (ClaveIncidencia, ClaveEmpleado, FechaIncidencia, Num) "
                               "Values (:Clave, 1, :Fecha, :Num)"),
                {{"Clave", i.clave}, {"Fecha", i.fecha}, {"Num", i.num}});

    initDia(cx, 1, 7);

    struct Caso {
        QDate dia;
        int slot1;
        int slot2;
    } casos[] = {{kLunes, 0, 0}, {kLunes.addDays(1), 71, 0}, {kLunes.addDays(2), 0, 72}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
        const Fila f = diaDe(c.dia);
        EXPECT_EQ(f["ClaveIncidencia"].toInt(), c.slot1);
        EXPECT_EQ(f["ClaveIncidencia_2"].toInt(), c.slot2);
    }

    // The one beyond the generated span finds its row when that is made.
    initDia(cx, 1, 7);
    // The second run continues from the pointer, covering days 7–13, so day 9 now exists and
    // carries 73.
    EXPECT_EQ(diaDe(kLunes.addDays(9))["ClaveIncidencia"].toInt(), 73);
}

// On the second Monday the employee moves to calendar 2 at day 3 of week 2. Rows from that date
// use calendar 2, NumDia 3, week 2 and the 09:00 entry, while the day before keeps calendar 1.
TEST_F(Generacion, adoptaElCambioDeHorarioConSuSemanaYDia)
{
    calendario(cx, 1);
    calendario(cx, 2, 2);
    empleado(cx, {.puntero = kLunes});
    const QDate dia10(2025, 3, 10);
    cambio(dia10, 2, 3, 2);

    const fixtura::Generacion g = initDia(cx, 1, 14);
    EXPECT_EQ(g.dias, 14);
    EXPECT_EQ(g.aviso, QString());

    const Fila antes = diaDe(dia10.addDays(-1));
    EXPECT_EQ(antes["ClaveCalendario"].toInt(), 1);
    const Fila f = diaDe(dia10);
    EXPECT_EQ(f["ClaveCalendario"].toInt(), 2);
    EXPECT_EQ(f["NumDia"].toInt(), 3);
    EXPECT_EQ(f["Semana"].toInt(), 2);
    EXPECT_EQ(f["Entrada"].toDateTime(), instante(dia10, QTime(9, 0)));  // week 2's hour
    // Day 7 of week 2 on the 14th, then the new calendar starts over.
    EXPECT_EQ(diaDe(dia10.addDays(5))["Semana"].toInt(), 1);
    EXPECT_EQ(diaDe(dia10.addDays(5))["NumDia"].toInt(), 1);

    // The applied change records the calendar it replaced, 1, in ClaveCalendario_Anterior.
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select ClaveCalendario_Anterior From CambiosDeHorario")), 1);
    const Puntero p = puntero(cx, 1);
    // Fourteen days from 3 March end on 16 March, so the pointer is 17 March. Counting from day 1
    // of week 1 on the 15th, that is day 3 of week 1 in calendar 2.
    EXPECT_EQ(p.fecha, kLunes.addDays(14));
    EXPECT_EQ(p.calendario, 2);
    EXPECT_EQ(p.numDia, 3);
    EXPECT_EQ(p.semana, 1);
}

// A change on 10 March to an open schedule, to calendar 0 or to undefined calendar 9 stops
// generation after the 7 days before it, with its own warning. A change dated on the pointer's
// first date is not examined, so all 14 days are made. Each case starts with Asistencia,
// CambiosDeHorario and Empleados emptied.
TEST_F(Generacion, cambiosQueDetienenLaGeneracion)
{
    calendario(cx, 1);
    maestro(cx, 9);  // no detail rows
    const QDate dia10(2025, 3, 10);
    struct Caso {
        const char* nombre;
        QDate fecha;
        int calendario;
        int horarioAbierto;
        int diasAgregados;
        QString aviso;
        int calendarioFinal;
    } casos[] = {
        {"a horario abierto", dia10, 0, 1, 7, QStringLiteral("Cambio a Horario Abierto"), 1},
        {"a calendario cero", dia10, 0, 0, 7,
         QStringLiteral("Error en el cambio de horario, la clave de calendario no puede ser cero"), 0},
        {"a calendario sin detalle", dia10, 9, 0, 7, QStringLiteral("El calendario 9 no esta definido"), 1},
        {"en la primera fecha no se examina", kLunes, 9, 0, 14, QString(), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta(cx, QStringLiteral("Delete From Asistencia"));
        ejecuta(cx, QStringLiteral("Delete From CambiosDeHorario"));
        ejecuta(cx, QStringLiteral("Delete From Empleados"));
        empleado(cx, {.puntero = kLunes});
        cambio(c.fecha, c.calendario, 1, 1, c.horarioAbierto);

        const fixtura::Generacion g = initDia(cx, 1, 14);
        EXPECT_EQ(g.dias, c.diasAgregados);
        EXPECT_EQ(g.aviso, c.aviso);
        EXPECT_EQ(dias().size(), static_cast<size_t>(c.diasAgregados));
        // The days made so far and the pointer are kept.
        const Puntero p = puntero(cx, 1);
        EXPECT_EQ(p.fecha, kLunes.addDays(c.diasAgregados));
        // Only the calendar-zero change writes its calendar to the employee before stopping; the
        // open-schedule and undefined-calendar cases leave calendar 1.
        EXPECT_EQ(p.calendario, c.calendarioFinal);
        // A change that stopped generation, or was not examined, leaves ClaveCalendario_Anterior
        // at 0.
        EXPECT_EQ(cuenta(cx, QStringLiteral("Select ClaveCalendario_Anterior From CambiosDeHorario")), 0);
    }
}

// Changes take effect on 1 March (calendar 2), 10 March (calendar 3) and five days after today
// (calendar 4). A punch on or before today, even an old one from February, applies the latest
// change not after today, which is calendar 3. A punch on the future change's date applies
// calendar 4.
TEST_F(Generacion, elCambioDeHorarioVigenteNoRetrocede)
{
    calendario(cx, 1);
    empleado(cx, {.puntero = kLunes, .numDia = 1, .semana = 1});
    const QDate hoy = fixtura::hoy(cx);
    cambio(QDate(2025, 3, 1), 2, 5, 2);
    cambio(QDate(2025, 3, 10), 3, 6, 1);
    cambio(hoy.addDays(5), 4, 7, 1);

    struct Caso {
        const char* nombre;
        QDate checada;
        int calendario;
    } casos[] = {
        // An old punch registered again keeps the schedule in force today.
        {"checada anterior a los cambios", QDate(2025, 2, 20), 3},
        {"checada de hoy", hoy, 3},
        {"checada en la fecha del cambio futuro", hoy.addDays(5), 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta(cx, QStringLiteral("Execute Procedure P_CAMBIO_DE_HORARIO :Empleado, :Fecha"),
                {{"Empleado", 1}, {"Fecha", instante(c.checada, QTime(8, 0))}});
        const Puntero p = puntero(cx, 1);
        EXPECT_EQ(p.calendario, c.calendario);
        // The generation position is left to the generator.
        EXPECT_EQ(p.fecha, kLunes);
        EXPECT_EQ(p.numDia, 1);
        EXPECT_EQ(p.semana, 1);
    }
}

// The change's calendar 0 and its three schedule flags 2, 3 and 4 are copied to the employee; its
// NumDia 5 and Semana 6 are not checked here.
TEST_F(Generacion, elCambioDeHorarioEscribeElTipoDeHorario)
{
    calendario(cx, 1);
    empleado(cx, {.puntero = kLunes});
    ejecuta(cx,
            QStringLiteral("Insert Into CambiosDeHorario (ClaveEmpleado, Fecha, ClaveCalendario, HorarioAbierto, "
                           "  ControlDeAsistencia, HorarioEntradaAbierto, NumDia, Semana) "
                           "Values (1, :Fecha, 0, 2, 3, 4, 5, 6)"),
            {{"Fecha", instante(QDate(2025, 3, 1), QTime(10, 30))}});
    ejecuta(cx, QStringLiteral("Execute Procedure P_CAMBIO_DE_HORARIO :Empleado, :Fecha"),
            {{"Empleado", 1}, {"Fecha", instante(QDate(2025, 3, 1), QTime(8, 0))}});
    const Fila f = una(cx, QStringLiteral("Select ClaveCalendario, HorarioAbierto, ControlDeAsistencia, "
                                          "HorarioEntradaAbierto From Empleados"));
    EXPECT_EQ(f[0].toInt(), 0);
    EXPECT_EQ(f[1].toInt(), 2);
    EXPECT_EQ(f[2].toInt(), 3);
    EXPECT_EQ(f[3].toInt(), 4);
}

// With no change rows the procedure keeps calendar 1. Since no days were generated, the day type
// that P_TRAE_TIPO_DIA gives for the current timestamp reads 0.
TEST_F(Generacion, sinCambiosNadaCambia)
{
    calendario(cx, 1);
    empleado(cx, {.puntero = kLunes});
    ejecuta(cx, QStringLiteral("Execute Procedure P_CAMBIO_DE_HORARIO :Empleado, :Fecha"),
            {{"Empleado", 1}, {"Fecha", instante(kLunes, QTime(8, 0))}});
    EXPECT_EQ(puntero(cx, 1).calendario, 1);
    EXPECT_EQ(cuenta(cx, QStringLiteral("Select TIPODIA From P_TRAE_TIPO_DIA(1, Current_Timestamp)")), 0);
}

} // namespace
