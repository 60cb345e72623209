#pragma once

#include "db/Conexion.h"

#include <QDate>
#include <QString>
#include <vector>

struct Festivo {
    QDate fecha;
    QString descripcion;
};

// Mexico's official holidays of one year, in calendar order, as the
// new-company wizard proposes them (Monday holidays from 2006 on).
std::vector<Festivo> festivosOficiales(int anio);

// The 14 customary non-official days of one year, in calendar order, as the
// holiday window proposes them.
std::vector<Festivo> festivosNoOficiales(int anio);

// Fills a new, empty company database with a small demonstration company:
// departments, positions, a branch, a cost centre, four attendance calendars
// (one a night shift), the official holidays of hoy's year, a vacation
// calendar, the incident catalogue and 29 active employees (each mirrored
// into ASUsuarios), among them one on an open schedule and one under
// attendance control; lateness control and the activity log switched on.
// One transaction: on any error nothing is kept and ErrorBD is thrown.
// Refuses a company that already has catalogue or employee rows.
void llenaEmpresaDemo(const Conexion& cx, const QDate& hoy = QDate::currentDate());

// The demo's days, as the employee window would leave them: generated from
// the first of last month to 30 days past hoy, for every employee with a
// calendar. One transaction.
void generaDiasDemo(const Conexion& cx, const QDate& hoy);

// The demo's recent history, from the first of last month to the day before
// hoy, made the way a company makes it: punches registered by the engine as
// manual punches, one transaction per employee (on time with lunch, a few
// late, overtime authorised and not, a night shift, an open schedule,
// attendance control, a few days missed, an automatic absence for
// accumulated lateness), a paid permit and a sick leave applied by the
// engine, an employee discharged halfway (status 2, no punches from that
// date on), and the activity-log rows the windows write for those actions.
// The same company and hoy always give the same rows. Needs
// llenaEmpresaDemo and generaDiasDemo first.
void registraHistoriaDemo(const Conexion& cx, const QDate& hoy);
