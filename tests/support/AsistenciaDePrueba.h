/*
 * Fills a company database with the fixed employees and attendance days that the attendance report
 * tests read. preparaAsistenciaDePrueba must run first, since the rows inserted by diaDePrueba
 * refer to its employees. Each call of diaDePrueba inserts one Asistencia row and commits it in
 * its own transaction.
 */
#pragma once

#include "db/Consulta.h"

#include <QDate>
#include <QTime>

// A small company for the attendance reports: employees 1 (department 3),
// 2 (department 7) and 3 (temporarily inactive, department 3), branch
// "Matriz"; the days of 8 to 14 January 2024 are inserted by `diaDePrueba`.
inline void preparaAsistenciaDePrueba(const Conexion& cx)
{
    Transaccion tr(cx);
    // The departments and the branch come before the employees that use their keys. The statements
    // run in array order inside one transaction.
    const char* const sql[] = {
        "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta) "
        "Values (3, 'Acabados', 'ACA')",
        "Insert Into Departamentos (ClaveDepartamento, DescripcionDepartamento, DescripcionDepartamentoCorta) "
        "Values (7, 'Ventas', 'VEN')",
        "Insert Into Sucursales (ClaveSucursal, DescripcionSucursal) Values (5, 'Matriz')",
        "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, DescontarComida, "
        "  ClaveDepartamento, ClaveSucursal, Referencia, Status) Values (1, 'Ana', 'López', 'Ruiz', 0, 3, 5, 'R-1', 0)",
        "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, DescontarComida, "
        "  ClaveDepartamento, ClaveSucursal, Referencia, Status) Values (2, 'Beto', 'Ruiz', 'Paz', 0, 7, 5, '', 0)",
        "Insert Into Empleados (ClaveEmpleado, Nombre, ApellidoPaterno, ApellidoMaterno, DescontarComida, "
        "  ClaveDepartamento, ClaveSucursal, Referencia, Status) Values (3, 'Carla', 'Díaz', 'Gil', 0, 3, 5, '', 1)",
    };
    // fromUtf8 keeps the accented names intact, and nothing is committed unless every insert has
    // succeeded first.
    for (const char* s : sql)
        Consulta(tr, QString::fromUtf8(s)).ejecuta();
    tr.commit();
}

// One day 08:00 to 17:00 of January 2024; the entry `retardo` minutes late.
inline void diaDePrueba(const Conexion& cx, int num, int empleado, int dia, int tipoDia, bool entrada, bool salida,
                        int minutos, int retardo = 0, int tolerancia = 10)
{
    // e is the planned entry at 08:00. For dia 8, NumDia becomes 1, because 8 January 2024 is a
    // Monday and Qt numbers Monday as 1.
    const QDateTime e = instante(QDate(2024, 1, dia), QTime(8, 0));
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral(
        "Insert Into Asistencia (NumAsistencia, ClaveEmpleado, NumDia, TipoDia, Entrada, Salida, EntradaComida, "
        "  SalidaComida, RegistroEntrada, RegistroSalida, RegistroEntradaComida, RegistroSalidaComida, StatusEntrada, "
        "  StatusSalida, RetardoEntrada, EntradaTolerancia, MinutosPorTrabajar, MinutosTrabajados) "
        "Values (:Num, :Empleado, :NumDia, :TipoDia, :Entrada, :Salida, :Vacio, :Vacio, :RegistroEntrada, "
        "  :RegistroSalida, :Vacio, :Vacio, :SE, :SS, :Retardo, :Tolerancia, 480, :Minutos)"));
    // A punch that did not happen is stored as instanteVacio with status N. A registered entry is
    // e plus retardo minutes, so retardo 15 gives 08:15 with status S, while a registered exit is
    // always 17:00. All four meal columns share the Vacio value, MinutosPorTrabajar is fixed at
    // 480 and minutos fills MinutosTrabajados.
    q.param(QStringLiteral("Num"), num)
        .param(QStringLiteral("Empleado"), empleado)
        .param(QStringLiteral("NumDia"), e.date().dayOfWeek())
        .param(QStringLiteral("TipoDia"), tipoDia)
        .param(QStringLiteral("Entrada"), e)
        .param(QStringLiteral("Salida"), e.addSecs(9 * 3600))
        .param(QStringLiteral("Vacio"), instanteVacio())
        .param(QStringLiteral("RegistroEntrada"), entrada ? e.addSecs(retardo * 60) : instanteVacio())
        .param(QStringLiteral("RegistroSalida"), salida ? e.addSecs(9 * 3600) : instanteVacio())
        .param(QStringLiteral("SE"), entrada ? "S" : "N")
        .param(QStringLiteral("SS"), salida ? "S" : "N")
        .param(QStringLiteral("Retardo"), retardo)
        .param(QStringLiteral("Tolerancia"), tolerancia)
        .param(QStringLiteral("Minutos"), minutos)
        .ejecuta();
    tr.commit();
}
