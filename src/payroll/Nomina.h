#pragma once

// What the four payroll interfaces share below their windows: the employee
// filters, the attendance days of a pay period, the day's status and the
// conversion of minutes to payroll hours.

#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/Valor.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The employee filters of a payroll window; a 0 key or an empty name filters
// nothing.
struct FiltrosDeEmpleados {
    int ClaveDepartamento = 0;
    int ClaveCalendario = 0;
    int ClavePuesto = 0;
    int ClaveSucursal = 0;
    QString Nombre = QString(); // prefix of "Nombre ApellidoPaterno ApellidoMaterno", any case
    int ClaveEmpleadoINI = 0;   // the range counts when both are above 0
    int ClaveEmpleadoFIN = 0;   // and the end is not below the start
    int TipoNomina = 0;         // 0: any; otherwise `Empleados`.`TipoNomina`
};

// The filters as " And …" conditions on the employee alias `E`, every value
// a parameter of the statement.
struct CondicionDeFiltros {
    QString sql;
    std::vector<std::pair<QString, Valor>> parametros;
    void aplica(Consulta& q) const;
};
CondicionDeFiltros condicionDeFiltros(const FiltrosDeEmpleados& f);

// The employee list of the selection tab.
inline const QStringList kColumnasDeSeleccion = {
    QStringLiteral("ClaveEmpleado"), QStringLiteral("Nombre"), QStringLiteral("ApellidoPaterno"),
    QStringLiteral("ApellidoMaterno"), QStringLiteral("Referencia"), QStringLiteral("RFC"),
    QStringLiteral("ClavePuesto"), QStringLiteral("DescripcionPuesto"), QStringLiteral("ClaveDepartamento"),
    QStringLiteral("DescripcionDepartamento"), QStringLiteral("ClaveCalendario"),
    QStringLiteral("DescripcionCalendario"), QStringLiteral("ClaveSucursal"), QStringLiteral("DescripcionSucursal")};
// The statement of the list ordered by `orden`: a comma list of columns of
// the list (by name or 1-based position), each optionally followed by Asc or
// Desc. Anything else is
// refused (ErrorBD), so an order never carries other SQL.
QString sentenciaDeSeleccion(const CondicionDeFiltros& c, const QString& orden);

// One attendance day of an active employee in the pay period.
struct FilaDeAsistencia {
    int ClaveEmpleado = 0;
    QString Referencia;
    QString Nombre;  // "Nombre ApellidoPaterno ApellidoMaterno"
    QString Estado;  // the day status
    QDate Dia;
    int TipoDia = 0;
    int MinutosTrabajados = 0;   // without meal time
    int MinutosPorTrabajar = 0;  // without the meal allowance
    int TiempoExtra = 0;
    int TiempoExtraAutorizado = 0;
    int RetardoEntrada = 0;
    int EntradaTolerancia = 0;
    int ClaveIncidencia = 0;
    QString DescripcionCorta;
    QString DescripcionIncidencia;
};

// The day status from the day type, the entry and exit punch statuses and
// the day against today.
inline const QString kFalta = QStringLiteral("Falta");
inline const QString kAunNoHaChecado = QStringLiteral("Aun no ha checado");
inline const QString kLaborando = QStringLiteral("Laborando");
inline const QString kAsistencia = QStringLiteral("Asistencia");
inline const QString kNoHaChecadoSuSalida = QStringLiteral("No ha checado su salida");
inline const QString kProximo = QStringLiteral("Próximo");
QString EstadoDelDia(int tipoDia, const QString& statusEntrada, const QString& statusSalida, const QDate& dia,
                     const QDate& hoy);

// The attendance days whose `Entrada` falls from `desde` 00:00 to the end of
// `hasta`, ordered by employee and day; `soloVacaciones` keeps the vacation
// days only. Read in a read-only transaction; throws ErrorBD.
std::vector<FilaDeAsistencia> TraeAsistenciaDeNomina(const Conexion& cx, const FiltrosDeEmpleados& filtros,
                                                     const QDate& desde, const QDate& hasta, const QDate& hoy,
                                                     bool soloVacaciones = false);

// How authorised minutes become payroll hours.
enum class Redondeo { HorasCompletas, MediasHoras, ParteFraccionaria };

// The minutes a rounding keeps: whole hours, whole hours plus a half when 30
// or more minutes are left, or every minute.
int MinutosRedondeados(int minutos, Redondeo r);
// Minutes as hours with four decimals: minutes / 60 (decimal fractions) or
// hours + remaining minutes / 100 (hours.minutes).
Decimal HorasDeMinutos(int minutos, bool fraccionesDecimales);
