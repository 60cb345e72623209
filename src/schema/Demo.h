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

// Fills a new, empty company database with a small demonstration company:
// departments, positions, a branch, a cost centre, three attendance
// calendars, the official holidays of hoy's year and 25 active employees
// (each mirrored into ASUsuarios). One transaction: on any error nothing is
// kept and ErrorBD is thrown. Refuses a company that already has catalogue
// or employee rows.
void llenaEmpresaDemo(const Conexion& cx, const QDate& hoy = QDate::currentDate());
