#pragma once

#include "db/Consulta.h"

#include <QDate>
#include <functional>

// Whose attendance rows are rebuilt after the master data they come from
// changed.
struct EmpleadosAReanclar {
    enum class Por { Calendario, Vacaciones, Todos };
    Por por = Por::Todos;
    int clave = 0;  // the attendance or vacation calendar

    static EmpleadosAReanclar delCalendario(int clave) { return {Por::Calendario, clave}; }
    static EmpleadosAReanclar deVacaciones(int clave) { return {Por::Vacaciones, clave}; }
    static EmpleadosAReanclar todos() { return {Por::Todos, 0}; }
};

// An employee's generation pointer: the next day to generate and its
// position in the calendar's cycle.
struct PunteroDeCalendario {
    QDate fecha;
    int numDia = 1;
    int semana = 1;
    bool operator==(const PunteroDeCalendario&) const = default;
};

// Where the pointer goes so that generation starts again today (tomorrow
// when the employee has already punched in today): a pointer ahead walks
// back through the cycle of `semanas` weeks, a past one restarts at today's
// day of the week and week 1, today's stays.
PunteroDeCalendario PunteroReanclado(const PunteroDeCalendario& p, const QDate& hoy, bool checoHoy, int semanas);

// Called after each employee: done so far, out of the total.
using AvanceDeReanclaje = std::function<void(int hechos, int total)>;

// For every selected employee who is active (`Status` 0) and has an
// attendance calendar: deletes the attendance rows from `hoy` on (after
// `hoy` when he punched in today), moves his pointer with PunteroReanclado
// and generates 60 days with P_INIT_DIA. Discharged and open-schedule
// employees keep their rows. Runs inside `tr`, so a caller can save its own
// rows and the employees' together; returns how many were re-anchored.
int Reancla(Transaccion& tr, const QDate& hoy, const EmpleadosAReanclar& empleados,
            const AvanceDeReanclaje& avance = {});

// The same in one transaction of its own: committed at the end, rolled back
// whole on any error (ErrorBD is thrown).
int Reancla(const Conexion& cx, const QDate& hoy, const EmpleadosAReanclar& empleados,
            const AvanceDeReanclaje& avance = {});
