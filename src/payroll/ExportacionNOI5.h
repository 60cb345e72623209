#pragma once

// The two workbooks Aspel NOI 5 imports: the absences ("Faltas.xls") and the
// overtime hours per weekday ("HorasExtras.xls") of a pay period, computed
// from the attendance days as grid rows of texts, and written from whatever
// the grid then holds.

#include "payroll/Nomina.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class LibroXls;

struct AjustesNOI5 {
    int Ausentismo = 2;        // NOI absence type of an unjustified absence
    double DiasPorSemana = 3;  // written truncated
    double HorasPorDia = 3;
    Redondeo redondeo = Redondeo::HorasCompletas;
    bool Referencia = false;   // the worker is the employee's reference
};

// What an absence row needs beyond the attendance day: the incident's
// catalogue flag and the employee's incident record of that day (absent
// values stay empty).
struct IncidenciaDelDia {
    int EsFalta = 0;
    std::optional<double> PorCienFalta;
    std::optional<int> PagaEmpresa;
    std::optional<double> PorCienEmpresa;
    QString CertificadoIMSS;
    std::optional<double> PorCienIMSS;
};

struct DiaNOI5 {
    FilaDeAsistencia dia;
    IncidenciaDelDia incidencia;
};

// The attendance days of the period with their incident records.
std::vector<DiaNOI5> TraeDiasNOI5(const Conexion& cx, const FiltrosDeEmpleados& filtros, const QDate& desde,
                                  const QDate& hasta, const QDate& hoy);

// Grid rows: the texts of the grid's columns from "Clave Trabajador" on.
using FilaDeTextos = QStringList;

// Absence grid: worker, type, % absence, paid by company ("S"/"N"), % paid by
// company, IMSS certificate, % paid by IMSS, start, end ("dd/mm/yyyy"), name.
inline const QStringList kColumnasFaltas = {
    QStringLiteral("Clave Trabajador"), QStringLiteral("Tipo falta"),        QStringLiteral("% falta"),
    QStringLiteral("Pagado por empresa"), QStringLiteral("% pagado por emp."), QStringLiteral("Certificado IMSS"),
    QStringLiteral("% pagado por IMSS"), QStringLiteral("Fecha inicio"),      QStringLiteral("Fecha fin"),
    QStringLiteral("Nombre")};
// Overtime grid: worker, week, days per week, hours per day, Sunday ...
// Saturday, name.
inline const QStringList kColumnasHorasExtra = {
    QStringLiteral("Clave Trabajador"), QStringLiteral("Semana"),    QStringLiteral("Días por semana"),
    QStringLiteral("Horas por día"),    QStringLiteral("Domingo"),   QStringLiteral("Lunes"),
    QStringLiteral("Martes"),           QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
    QStringLiteral("Viernes"),          QStringLiteral("Sabado"),    QStringLiteral("Nombre")};

// One row per work day before today with the entry or exit punch missing,
// either without incident (the default absence type, 100 %) or with an
// incident that counts as an absence.
std::vector<FilaDeTextos> CalculaFaltas(const std::vector<DiaNOI5>& dias, const AjustesNOI5& a);
// One row per employee with authorised overtime, hours in the column of the
// day's weekday (a later day of the same weekday replaces an earlier one).
std::vector<FilaDeTextos> CalculaHorasExtra(const std::vector<FilaDeAsistencia>& dias, const QDate& desde,
                                            const AjustesNOI5& a);
// Reads the period's days and computes the rows of the export type, as
// "Calcular" does; `sinDias` learns whether the period held no attendance
// day at all. Throws ErrorBD.
std::vector<FilaDeTextos> FilasNOI5DelPeriodo(const Conexion& cx, const FiltrosDeEmpleados& filtros, const QDate& desde,
                                              const QDate& hasta, const QDate& hoy, const AjustesNOI5& a,
                                              bool horasExtra, bool* sinDias = nullptr);
// The hours of m authorised minutes as the rounding gives them, as text.
QString HorasNOI5(int minutos, Redondeo r);

inline const QString kHojaNOI = QStringLiteral("Chelvo => NOI");
inline const QString kArchivoFaltas = QStringLiteral("Faltas.xls");
inline const QString kArchivoHorasExtras = QStringLiteral("HorasExtras.xls");

// The workbooks from the grid's texts (the name column is not written).
LibroXls LibroDeFaltas(const std::vector<FilaDeTextos>& filas);
LibroXls LibroDeHorasExtra(const std::vector<FilaDeTextos>& filas, Redondeo r);

inline const QString kNoHayRegistrosNOI5 = QStringLiteral("No hay registros que procesar");
