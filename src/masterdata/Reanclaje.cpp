/*
 * Re-anchors employees' attendance generation at today. PunteroReanclado moves a calendar pointer
 * back or forward onto today, or onto tomorrow when the employee already punched in. Reancla first
 * reads every selected employee into a vector, along with his cycle length and whether he punched
 * in today. For each one it then deletes his attendance rows from the cutoff, stores the moved
 * pointer if it changed, and runs P_INIT_DIA. All of this happens in the caller's transaction. The
 * second overload opens its own transaction and commits it.
 */
#include "masterdata/Reanclaje.h"

#include <vector>

PunteroDeCalendario PunteroReanclado(const PunteroDeCalendario& p, const QDate& hoy, bool checoHoy, int semanas)
{
    // A cycle length below 1 (for example a null Max(Semana) read as 0) is taken as 1, so wrapping
    // back never yields week 0.
    const int w = semanas < 1 ? 1 : semanas;
    if (p.fecha < hoy)
        return {hoy, hoy.dayOfWeek(), 1};
    if (p.fecha == hoy)
        return p;
    PunteroDeCalendario r = p;
    // Walks back one day at a time, wrapping the day 1 → 7 and, on that wrap, the week 1 → w.
    // Example with w = 2, pointer three days ahead at day 2 week 1: it goes to day 1 week 1, then
    // day 7 week 2, then day 6 week 2.
    while (r.fecha > hoy) {
        r.fecha = r.fecha.addDays(-1);
        if (--r.numDia < 1) {
            r.numDia = 7;
            if (--r.semana < 1)
                r.semana = w;
        }
    }
    // Steps one day forward so generation starts tomorrow. A past pointer returned earlier and is
    // not moved by this step.
    if (checoHoy) {
        r.fecha = r.fecha.addDays(1);
        if (++r.numDia > 7) {
            r.numDia = 1;
            if (++r.semana > w)
                r.semana = 1;
        }
    }
    return r;
}

namespace {

struct Pendiente {
    int clave;
    PunteroDeCalendario puntero;
    int semanas;
    bool checoHoy;
};

} // namespace

int Reancla(Transaccion& tr, const QDate& hoy, const EmpleadosAReanclar& empleados, const AvanceDeReanclaje& avance)
{
    // Today's bounds as instants. They form the window [inicio, manana) for the Checo count and
    // are the two possible delete cutoffs.
    const QDateTime inicio = instante(hoy);
    const QDateTime manana = instante(hoy.addDays(1));

    // Only active employees with a calendar: anyone else's rows are history
    // (a discharge) or made by his punches (an open schedule).
    QString sql = QStringLiteral(
        "Select E.ClaveEmpleado, Cast(E.FechaCalendario As Date) As FechaCalendario, E.NumDia, E.Semana, "
        "  (Select Max(D.Semana) From CalendarioDetalle D Where D.ClaveCalendario = E.ClaveCalendario) As Semanas, "
        "  (Select Count(*) From Asistencia A Where A.ClaveEmpleado = E.ClaveEmpleado And A.Entrada >= :Hoy "
        "     And A.Entrada < :Manana And A.StatusEntrada = 'S') As Checo "
        "From Empleados E Where E.Status = 0 And E.ClaveCalendario > 0");
    // The :Clave filter is bound only when it was appended, which is checked again before binding.
    switch (empleados.por) {
    case EmpleadosAReanclar::Por::Calendario:
        sql += QStringLiteral(" And E.ClaveCalendario = :Clave");
        break;
    case EmpleadosAReanclar::Por::Vacaciones:
        sql += QStringLiteral(" And E.ClaveVacaciones = :Clave");
        break;
    case EmpleadosAReanclar::Por::Todos:
        break;
    }
    sql += QStringLiteral(" Order By E.ClaveEmpleado");

    // All rows are read and the query is released before any delete or update runs on the same
    // transaction.
    std::vector<Pendiente> pendientes;
    {
        Consulta q(tr, sql);
        q.param(QStringLiteral("Hoy"), inicio).param(QStringLiteral("Manana"), manana);
        if (empleados.por != EmpleadosAReanclar::Por::Todos)
            q.param(QStringLiteral("Clave"), empleados.clave);
        for (const Fila& f : q.filas())
            pendientes.push_back({f[0].toInt(), {f[1].toDate(), f[2].toInt(), f[3].toInt()}, f[4].toInt(), f[5].toInt() > 0});
    }

    const int total = static_cast<int>(pendientes.size());
    int hechos = 0;
    for (const Pendiente& e : pendientes) {
        // With a punch today, today's rows are kept and only those from tomorrow on are deleted.
        Consulta borra(tr, QStringLiteral("Delete From Asistencia Where ClaveEmpleado = :ClaveEmpleado And Entrada >= :Desde"));
        borra.param(QStringLiteral("ClaveEmpleado"), e.clave).param(QStringLiteral("Desde"), e.checoHoy ? manana : inicio);
        borra.ejecuta();

        const PunteroDeCalendario p = PunteroReanclado(e.puntero, hoy, e.checoHoy, e.semanas);
        // The employee row is written only when the pointer actually moved.
        if (!(p == e.puntero)) {
            Consulta mueve(tr, QStringLiteral("Update Empleados Set FechaCalendario = :FechaCalendario, NumDia = :NumDia, "
                                              "Semana = :Semana Where ClaveEmpleado = :ClaveEmpleado"));
            mueve.param(QStringLiteral("FechaCalendario"), instante(p.fecha))
                .param(QStringLiteral("NumDia"), p.numDia)
                .param(QStringLiteral("Semana"), p.semana)
                .param(QStringLiteral("ClaveEmpleado"), e.clave);
            mueve.ejecuta();
        }

        // Generates 60 days from the stored pointer. filas() just drives the procedure, and its
        // result is discarded.
        Consulta genera(tr, QStringLiteral("Select DiasAgregados From P_INIT_DIA(:ClaveEmpleado,60) "));
        genera.param(QStringLiteral("ClaveEmpleado"), e.clave);
        genera.filas();
        ++hechos;
        // The progress callback is optional, and an empty function is skipped.
        if (avance)
            avance(hechos, total);
    }
    return hechos;
}

int Reancla(const Conexion& cx, const QDate& hoy, const EmpleadosAReanclar& empleados, const AvanceDeReanclaje& avance)
{
    // commit is reached only when the inner Reancla returns without throwing.
    Transaccion tr(cx);
    const int n = Reancla(tr, hoy, empleados, avance);
    tr.commit();
    return n;
}
