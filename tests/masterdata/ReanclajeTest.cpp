/*
 * Checks re-anchoring: each employee's calendar pointer moves to a given day and attendance rows
 * are generated again from there. PunteroReanclado is tested on its own as arithmetic on a date, a
 * day number and a week within a cycle of weeks. The fixture then builds a database with six
 * employees in different states. Reancla runs over all of them, or over those of one calendar or
 * one vacation calendar, and reports progress through a callback. Snapshots taken before and after
 * show which rows are kept, which are replaced, and that a database error undoes the whole run.
 */
#include "db/ErrorBD.h"
#include "engine/Fixtura.h"
#include "masterdata/Reanclaje.h"
#include "support/BaseDePrueba.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace fixtura;

namespace {

// A Saturday: day 6 of the week.
const QDate kHoy(2030, 1, 5);

// PunteroReanclado takes the old pointer, today, whether the employee punched today and the weeks
// in the cycle. It steps day and week through the cycle to today, and day 7 of the last week steps
// on to day 1 of week 1. Traced for "pasado": ten days forward from day 3 of week 2 reach day 7 at
// +4, wrap to day 1 of week 1 at +5, and land on day 6 of week 1 at +10. With a one-week cycle,
// eight days back from day 3 is one day back, day 2. When checo is set, the result is tomorrow,
// one step further.
TEST(PunteroReanclado, vuelveAHoyPorElCicloDeSemanas)
{
    struct Caso {
        const char* nombre;
        PunteroDeCalendario antes;
        bool checo;
        int semanas;
        PunteroDeCalendario despues;
    } casos[] = {
        // Three days back from Tuesday of week 1 crosses into the last week.
        {"adelantado", {kHoy.addDays(3), 2, 1}, false, 2, {kHoy, 6, 2}},
        {"adelantadoYChecoHoy", {kHoy.addDays(3), 2, 1}, true, 2, {kHoy.addDays(1), 7, 2}},
        // One day forward again past the last week starts the cycle over.
        {"checoHoyAlCerrarElCiclo", {kHoy.addDays(2), 2, 1}, true, 2, {kHoy.addDays(1), 1, 1}},
        {"unaSemana", {kHoy.addDays(8), 3, 1}, false, 1, {kHoy, 2, 1}},
        {"pasado", {kHoy.addDays(-10), 3, 2}, false, 2, {kHoy, 6, 1}},
        {"nuncaGenerado", {QDate(1899, 12, 30), 1, 1}, false, 2, {kHoy, 6, 1}},
        {"hoy", {kHoy, 4, 2}, false, 2, {kHoy, 4, 2}},
    };
    for (const Caso& c : casos) {
        const PunteroDeCalendario p = PunteroReanclado(c.antes, kHoy, c.checo, c.semanas);
        EXPECT_EQ(p.fecha, c.despues.fecha) << c.nombre;
        EXPECT_EQ(p.numDia, c.despues.numDia) << c.nombre;
        EXPECT_EQ(p.semana, c.despues.semana) << c.nombre;
    }
}

class Reanclaje : public PruebaConEmpresa {
protected:
    void SetUp() override
    {
        PruebaConEmpresa::SetUp();
        // Two weeks: week w enters at 7 + w o'clock, so a row tells its week.
        calendario(cx, 1, 2);
        calendario(cx, 2, 1);

        // Generated from Tuesday 1 January for 7 days: the pointer is three
        // days ahead of today, Tuesday of week 1.
        empleado(cx, {.clave = 1, .calendario = 1, .puntero = QDate(2030, 1, 1), .numDia = 2, .semana = 2, .vacaciones = 7});
        initDia(cx, 1, 7);
        // The same, and he has punched in today.
        empleado(cx, {.clave = 2, .calendario = 1, .puntero = QDate(2030, 1, 1), .numDia = 2, .semana = 2});
        initDia(cx, 2, 7);
        // Marks today's row as punched with 123 worked minutes. The run must keep this row and
        // start from tomorrow.
        ejecuta(cx, QStringLiteral("Update Asistencia Set StatusEntrada = 'S', MinutosTrabajados = 123 "
                                   "Where ClaveEmpleado = 2 And Entrada >= :Hoy And Entrada < :Manana"),
                {{"Hoy", instante(kHoy)}, {"Manana", instante(kHoy.addDays(1))}});
        // Generation stopped before Christmas: the pointer is in the past.
        empleado(cx, {.clave = 3, .calendario = 1, .puntero = QDate(2029, 12, 20), .numDia = 4, .semana = 2});
        initDia(cx, 3, 5);
        // Discharged, with days generated ahead.
        empleado(cx, {.clave = 4, .calendario = 1, .puntero = QDate(2030, 1, 1), .numDia = 2, .semana = 2, .status = 2});
        initDia(cx, 4, 14);
        // Open schedule: no calendar, a row made by his punch today.
        empleado(cx, {.clave = 5, .calendario = 0, .horarioAbierto = 1});
        // The open-schedule employee's only row is inserted by hand, as his punch would make it,
        // and Gen_Id supplies the next NumAsistencia.
        ejecuta(cx,
                QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado, NumDia, TipoDia, Entrada, "
                               "  RegistroEntrada, StatusEntrada, HorarioAbierto) "
                               "Values (Gen_Id(NumAsistencia, 1), 5, 6, 1, :Entrada, :Entrada, 'S', 1)"),
                {{"Entrada", instante(kHoy, QTime(9, 30))}});
        // Another calendar, same vacation calendar as employee 1.
        empleado(cx, {.clave = 6, .calendario = 2, .puntero = QDate(2030, 1, 1), .numDia = 2, .semana = 1, .vacaciones = 7});
        initDia(cx, 6, 7);
    }

    std::vector<std::string> filasDe(int empleado)
    {
        return foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1 Order By Entrada").arg(empleado));
    }
    // Snapshot of every attendance row plus each employee's pointer columns, used to show that
    // nothing at all changed.
    std::vector<std::string> todo()
    {
        std::vector<std::string> r = foto(cx, QStringLiteral("Select * From Asistencia Order By NumAsistencia"));
        const std::vector<std::string> e = foto(
            cx, QStringLiteral("Select ClaveEmpleado, FechaCalendario, NumDia, Semana From Empleados Order By 1"));
        r.insert(r.end(), e.begin(), e.end());
        return r;
    }
    // Counts an employee's rows that enter on or after the given day.
    int filasDesde(int empleado, const QDate& desde)
    {
        return cuenta(cx, QStringLiteral("Select Count(*) From Asistencia Where ClaveEmpleado = :E And Entrada >= :D"),
                      {{"E", empleado}, {"D", instante(desde)}});
    }
    // Rows before `hasta`, as they stand.
    std::vector<std::string> antesDe(int empleado, const QDate& hasta)
    {
        return foto(cx, QStringLiteral("Select * From Asistencia Where ClaveEmpleado = %1 And Entrada < '%2' Order By Entrada")
                            .arg(empleado)
                            .arg(hasta.toString(Qt::ISODate)));
    }
};

TEST_F(Reanclaje, cadaEmpleadoVuelveAGenerarDesdeHoy)
{
    // Snapshots of the rows that must survive: those before today, or before tomorrow for employee
    // 2, whose row for today stays.
    const auto anteriores1 = antesDe(1, kHoy);
    const auto anteriores2 = antesDe(2, kHoy.addDays(1));
    const auto anteriores3 = antesDe(3, kHoy);
    const auto baja = filasDe(4);
    const auto abierto = filasDe(5);
    const Puntero punteroBaja = puntero(cx, 4);

    std::vector<std::pair<int, int>> avance;
    // The callback receives (done, total). Employees 4 and 5 are skipped, so only 1, 2, 3 and 6
    // are counted, out of 4.
    const int n = Reancla(cx, kHoy, EmpleadosAReanclar::todos(), [&](int h, int t) { avance.emplace_back(h, t); });
    EXPECT_EQ(n, 4);
    EXPECT_EQ(avance, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    // Each regenerated employee gets 60 rows from the first day. The entry hour is 7 + week, so 9
    // means week 2 and 8 means week 1.
    struct Caso {
        int empleado;
        const std::vector<std::string>& anteriores;
        QDate primerDia;  // first regenerated day
        int numDia, semana, entrada;
        Puntero final;
    } casos[] = {
        // Ahead at Tuesday week 1: today is Saturday of week 2.
        {1, anteriores1, kHoy, 6, 2, 9, {QDate(2030, 3, 6), 3, 1, 1}},
        // Punched in: today's row stays, tomorrow is Sunday of week 2.
        {2, anteriores2, kHoy.addDays(1), 7, 2, 9, {QDate(2030, 3, 7), 4, 1, 1}},
        // Past pointer: today restarts at week 1.
        {3, anteriores3, kHoy, 6, 1, 8, {QDate(2030, 3, 6), 3, 2, 1}},
    };
    // Final pointers are the first day plus 60 days, so 5 January gives 6 March. Employee 1 starts
    // at position 12 of the 14-day cycle (day 6 of week 2), and 12 + 60 = 72, which is 2 mod 14,
    // or day 3 of week 1.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empleado);
        EXPECT_EQ(antesDe(c.empleado, c.primerDia), c.anteriores) << diferencias(antesDe(c.empleado, c.primerDia), c.anteriores);
        EXPECT_EQ(filasDesde(c.empleado, c.primerDia), 60);
        const Fila d = dia(cx, c.empleado, c.primerDia);
        EXPECT_EQ(d[QStringLiteral("NumDia")].toInt(), c.numDia);
        EXPECT_EQ(d[QStringLiteral("Semana")].toInt(), c.semana);
        EXPECT_EQ(d[QStringLiteral("Entrada")].toDateTime().time().hour(), c.entrada);
        const Puntero p = puntero(cx, c.empleado);
        EXPECT_EQ(p.fecha, c.final.fecha);
        EXPECT_EQ(p.numDia, c.final.numDia);
        EXPECT_EQ(p.semana, c.final.semana);
    }
    // Employee 2's punched row for today keeps its status and its worked minutes.
    const Fila checada = dia(cx, 2, kHoy);
    EXPECT_EQ(checada[QStringLiteral("StatusEntrada")].toString(), QStringLiteral("S"));
    EXPECT_EQ(checada[QStringLiteral("MinutosTrabajados")].toInt(), 123);

    // Discharged and open-schedule employees are left as they were.
    EXPECT_EQ(filasDe(4), baja) << diferencias(filasDe(4), baja);
    EXPECT_EQ(puntero(cx, 4).fecha, punteroBaja.fecha);
    EXPECT_EQ(filasDe(5), abierto) << diferencias(filasDe(5), abierto);
}

TEST_F(Reanclaje, soloLosEmpleadosElegidos)
{
    struct Caso {
        const char* nombre;
        EmpleadosAReanclar empleados;
        std::vector<int> tocados;
    } casos[] = {
        {"calendario", EmpleadosAReanclar::delCalendario(2), {6}},
        {"vacaciones", EmpleadosAReanclar::deVacaciones(7), {1, 6}},
        {"calendarioSinEmpleados", EmpleadosAReanclar::delCalendario(9), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<std::vector<std::string>> antes;
        // Snapshots are retaken for each case because all cases share one database and earlier
        // cases have already regenerated rows.
        for (int e = 1; e <= 6; ++e)
            antes.push_back(filasDe(e));
        // Reancla returns how many employees it regenerated, and 0 for a calendar with no
        // employees.
        EXPECT_EQ(Reancla(cx, kHoy, c.empleados), static_cast<int>(c.tocados.size()));
        for (int e = 1; e <= 6; ++e) {
            const bool tocado = std::find(c.tocados.begin(), c.tocados.end(), e) != c.tocados.end();
            EXPECT_EQ(filasDe(e) != antes[static_cast<size_t>(e - 1)], tocado) << "empleado " << e;
            if (tocado) {
                EXPECT_EQ(filasDesde(e, kHoy), 60) << "empleado " << e;
            }
        }
    }
}

TEST_F(Reanclaje, unErrorDeshaceTodo)
{
    // The third employee's new rows are refused by the database.
    ejecuta(cx, QStringLiteral("Create Exception E_Prueba 'Fila rechazada'"));
    // The trigger rejects inserts for employee 3, the third one processed, after employees 1 and 2
    // are done.
    ejecuta(cx, QStringLiteral("Create Trigger T_Prueba For Asistencia Before Insert As "
                               "Begin If (New.ClaveEmpleado = 3) Then Exception E_Prueba; End"));
    const auto antes = todo();
    int avances = 0;
    EXPECT_THROW(Reancla(cx, kHoy, EmpleadosAReanclar::todos(), [&](int, int) { ++avances; }), ErrorBD);
    EXPECT_EQ(avances, 2);
    EXPECT_EQ(todo(), antes) << diferencias(todo(), antes);
}

} // namespace
