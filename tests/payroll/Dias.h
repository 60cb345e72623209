/*
 * Writes attendance days and incidence-catalogue entries straight into a company database through
 * fixtura::ejecuta with named parameters, so payroll tests can start from the rows the engine
 * would otherwise leave. A Dia holds defaults for an ordinary complete day, so a test sets the
 * employee and entry time and overrides only what it varies.
 */
#pragma once

// Attendance days written straight into a company database, as the engine
// leaves them, for the payroll tests.

#include "engine/Fixtura.h"

namespace nomina {

// Defaults give a worked day: both check statuses "S", 540 minutes worked with 60 for meals, a
// 10-minute tolerance, and no overtime, delay or incidence.
struct Dia {
    int empleado;
    QDateTime entrada;
    int tipo = 1;
    const char* statusEntrada = "S";
    const char* statusSalida = "S";
    int extra = 0;
    int retardo = 0;
    int tolerancia = 10;
    int incidencia = 0;
    int trabajados = 540;
    int comida = 60;
};

inline void dia(const Conexion& cx, const Dia& d)
{
    // The entry time fills both Entrada and Salida, and the scheduled 540 and 60 minutes are fixed
    // in the statement whatever the Dia holds; NumAsistencia is drawn from the NumAsistencia
    // generator.
    fixtura::ejecuta(cx,
                     QStringLiteral("Insert Into Asistencia (NumAsistencia, ClaveEmpleado, TipoDia, Entrada, Salida, "
                                    "StatusEntrada, StatusSalida, TiempoExtraAutorizado, RetardoEntrada, "
                                    "EntradaTolerancia, ClaveIncidencia, MinutosTrabajados, MinutosDeComida, "
                                    "MinutosPorTrabajar, MinutosParaComida) "
                                    "Values (Gen_Id(NumAsistencia, 1), :E, :T, :Entrada, :Entrada, :SE, :SS, :X, :R, "
                                    ":Tol, :I, :Trab, :Com, 540, 60)"),
                     {{"E", d.empleado},
                      {"T", d.tipo},
                      {"Entrada", d.entrada},
                      {"SE", QString::fromLatin1(d.statusEntrada)},
                      {"SS", QString::fromLatin1(d.statusSalida)},
                      {"X", d.extra},
                      {"R", d.retardo},
                      {"Tol", d.tolerancia},
                      {"I", d.incidencia},
                      {"Trab", d.trabajados},
                      {"Com", d.comida}});
}

inline void incidencia(const Conexion& cx, int clave, const QString& descripcion, const QString& corta)
{
    fixtura::ejecuta(cx,
                     QStringLiteral("Insert Into CatalogoIncidencias (ClaveIncidencia, DescripcionIncidencia, "
                                    "DescripcionCorta) Values (:C, :D, :DC)"),
                     {{"C", clave}, {"D", descripcion}, {"DC", corta}});
}

} // namespace nomina
