#pragma once

// What the payroll commands of chelvo-admin read from their "--name value"
// options, the same way for every payroll system: the company database,
// the employee filters, the rounding, an item of a fixed list and today's
// date.

#include "db/Conexion.h"
#include "payroll/Nomina.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

using OpcionesDeOrden = QHash<QString, QString>;

// The options of the company database and of the employee filters, which
// every payroll command takes.
inline const QStringList kOpcionesDeEmpresa = {QStringLiteral("servidor"), QStringLiteral("usuario"),
                                               QStringLiteral("clave")};
inline const QStringList kOpcionesDeFiltros = {
    QStringLiteral("departamento"), QStringLiteral("calendario"),   QStringLiteral("puesto"),
    QStringLiteral("sucursal"),     QStringLiteral("nombre"),       QStringLiteral("empleado-ini"),
    QStringLiteral("empleado-fin")};

// The company database `ruta` with --servidor (blank: the embedded engine),
// --usuario (SYSDBA when left out), --clave (else CHELVO_CLAVE) and the role
// the login window takes for that user.
ParametrosConexion ParametrosDeOrden(const OpcionesDeOrden& v, const QString& ruta);

// The employee filters: the keys as whole numbers of 0 or more and the name.
// Empty, or the problem.
QString FiltrosDeOrden(const OpcionesDeOrden& v, FiltrosDeEmpleados& f);

// --redondeo completas, medias or fraccion; `porOmision` without the option.
// Empty, or the problem.
QString RedondeoDeOrden(const OpcionesDeOrden& v, Redondeo porOmision, Redondeo& r);

// The option `nombre` as one of `lista` in any case: its position, left
// alone without the option. Empty, or the problem ("--x debe ser A, B o C").
QString ElementoDeOrden(const OpcionesDeOrden& v, const QString& nombre, const QStringList& lista, int& posicion);

// Today by the server's clock.
QDate HoyDelServidor(const Conexion& cx);
