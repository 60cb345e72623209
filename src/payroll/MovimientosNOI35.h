#pragma once

// The movement file of Aspel NOI 3.5 and NOI 4: from the attendance days
// and the export settings to grid rows, and from grid rows to the bytes of
// the ".dat" file NOI imports.

#include "payroll/Nomina.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The items of "Tipo Nómina"; an item's position is `Empleados`.`TipoNomina`
// ("Todos", 0, filters nothing).
inline const QStringList kTiposNominaNOI = {QStringLiteral("Todos"),     QStringLiteral("Semanal"),
                                            QStringLiteral("Quincenal"), QStringLiteral("Mensual"),
                                            QStringLiteral("Catorcenal"), QStringLiteral("Especial")};

struct AjustesNOI35 {
    int TipoNomina = 0;  // position in kTiposNominaNOI
    QString ClaveSueldo = QStringLiteral("P001");
    QString ClaveTiempoExtraDoble = QStringLiteral("P003");
    QString ClaveTiempoExtraTriple = QStringLiteral("P005");
    QString Ausentismo = QStringLiteral("2");
    Redondeo redondeo = Redondeo::ParteFraccionaria;
    bool ExportarFaltasPorAusentismo = true;
    bool ExportarHorasExtrasDobles = true;
    bool ExportarHorasExtrasTriples = true;  // only together with doubles
    int IncapacidadP = 100;                  // "Temporal (p)"
    int IncapacidadQ = 50;                   // "Permanente parcial (q)"
    int IncapacidadR = 100;                  // "Permanente total (r)"
    bool Desplazar = false;
    int DiasDesplazar = 0;
    bool Referencia = false;             // write `Referencia` instead of the key
    bool ReferenciaALaIzquierda = false;  // the reference left-aligned in its field
    bool AplicaDestajo = false;          // piecework: also the worked hours

    int desplazamiento() const { return Desplazar ? DiasDesplazar : 0; }
};

// One row of the movement grid.
struct FilaNOI35 {
    int ClaveEmpleado = 0;
    QString Nombre;
    QDate Fecha;
    QString ClaveIncidencia;  // the NOI concept or absence type
    QString Incidencia;       // its description
    Decimal Valor;
    QDate FechaFinal;         // period rows only
    QString Referencia;
};

// Row descriptions the calculation writes.
inline const QString kAusentismo = QStringLiteral("Ausentismo");
inline const QString kSueldo = QStringLiteral("Sueldo");
inline const QString kTiempoExtraDoble = QStringLiteral("Tiempo Extra doble");
inline const QString kTiempoExtraTriple = QStringLiteral("Tiempo Extra triple");
inline const QString kHorasDeLabor = QStringLiteral("Horas de labor");

inline const QString kPeriodoMayor = QStringLiteral("El período debe ser igual o menor a 28 días");

// Both ends count: 28 days pass, 29 do not.
bool PeriodoNOI35Valido(const QDate& desde, const QDate& hasta);
// The week of the period a day falls in: 0 for days 1–7, 1 for 8–14, 2 for
// 15–21, 3 for the rest.
int SemanaDelPeriodo(const QDate& desde, const QDate& dia);

// The grid rows of the days (ordered by employee and day) for the period.
// Per employee: the absences in day order (outside piecework), then the
// worked hours (piecework), then each week's double and triple overtime.
std::vector<FilaNOI35> CalculaMovimientosNOI35(const std::vector<FilaDeAsistencia>& dias, const QDate& desde,
                                                const QDate& hasta, const AjustesNOI35& a);

// Fixed-width fields: the text padded with blanks to `ancho`, never cut.
QString CampoIzquierda(const QString& texto, int ancho);
QString CampoDerecha(const QString& texto, int ancho);

// The bytes of the file (Windows-1252, CR LF after every line), or the
// message that stopped it: a worker id wider than its 5 characters would
// shift every later field of its line, so nothing is written.
struct ArchivoNOI35 {
    QByteArray bytes;
    QString error;
};
ArchivoNOI35 EscribeMovimientosNOI35(const std::vector<FilaNOI35>& filas, const AjustesNOI35& a);
QString ClaveNoCabe(const QString& id);

// Reads the period's days and computes their rows, as "Calcular" does;
// `sinDias` learns whether the period held no attendance day at all.
// Throws ErrorBD.
std::vector<FilaNOI35> MovimientosNOI35DelPeriodo(const Conexion& cx, FiltrosDeEmpleados filtros, const QDate& desde,
                                                  const QDate& hasta, const QDate& hoy, const AjustesNOI35& a,
                                                  bool* sinDias = nullptr);
