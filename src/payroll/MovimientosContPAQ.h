#pragma once

// The movement and vacation files of CONTPAQi Nóminas and NomiPAQ: from the
// attendance days and the export settings to grid rows, and from grid rows
// to the bytes of each file.

#include "payroll/Nomina.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

inline const QStringList kTiposDeNomina = {QStringLiteral("Semanal"), QStringLiteral("Decenal"),
                                           QStringLiteral("Quincenal"), QStringLiteral("Catorcenal")};

struct AjustesContPAQ {
    QString TipoDeNomina = QStringLiteral("Semanal");
    int Periodo = 1;
    bool ExportarFaltasPorAusentismo = true;
    QString Ausentismo = QStringLiteral("FINJ");
    bool ExportarRetardos = true;
    QString Retardos = QStringLiteral("RET");
    bool ExportarDiasTrabajados = false;
    QString DiasTrabajados = QStringLiteral("TRAB");
    bool ExportarIncidenciasVarias = false;
    bool ExportarHorasExtrasDobles = true;
    QString ClaveTiempoExtraDoble = QStringLiteral("HE1");
    bool ExportarHorasExtrasTriples = true;
    QString ClaveTiempoExtraTriple = QStringLiteral("HE2");
    int HorasExtras = 9;  // double-overtime allowance per employee in the period
    Redondeo redondeo = Redondeo::ParteFraccionaria;
    bool FraccionesDecimales = false;
    bool Referencia = true;  // identify employees by `Referencia`
};

// One row of the movement grid.
struct FilaDeMovimiento {
    int ClaveEmpleado = 0;
    QString Nombre;
    QDate Fecha;
    QString ClaveIncidencia;  // the movement code
    QString Incidencia;       // its description
    Decimal Valor;
    QString Referencia;
};

// One row of the vacation grid.
struct FilaDeVacacion {
    int ClaveEmpleado = 0;
    QString Nombre;
    QDate Fecha;
    QString Referencia;
};

// The catalogue description of a movement code (empty when no incident has
// it as short description).
using DescripcionDeClave = std::function<QString(const QString& clave)>;
DescripcionDeClave descripcionesDelCatalogo(const Conexion& cx);

// The movements of the days, in their order. Overtime is split in minutes:
// the allowance, the accumulated overtime of the employee and each day's
// rounded quantity are compared as minutes and each part is then written
// in the chosen form; a part of zero gives no row.
std::vector<FilaDeMovimiento> CalculaMovimientos(const std::vector<FilaDeAsistencia>& dias, const AjustesContPAQ& a,
                                                 const DescripcionDeClave& descripcion);
std::vector<FilaDeVacacion> CalculaVacaciones(const std::vector<FilaDeAsistencia>& dias);

// The files, Windows-1252 with CR LF after every line. An E line opens each
// employee: his reference (trimmed) or key.
QByteArray ArchivoDeMovimientos(const std::vector<FilaDeMovimiento>& filas, const AjustesContPAQ& a);
QByteArray ArchivoDeVacaciones(const std::vector<FilaDeVacacion>& filas, bool referencia);

// Reads the period's days and computes its movements or vacation days, as
// "Calcular" and "Vacaciones" do; `sinDias` learns whether the period held
// no attendance day at all (the only case "Calcular" reports). Throws ErrorBD.
std::vector<FilaDeMovimiento> MovimientosDelPeriodo(const Conexion& cx, const FiltrosDeEmpleados& filtros,
                                                    const QDate& desde, const QDate& hasta, const QDate& hoy,
                                                    const AjustesContPAQ& a, bool* sinDias = nullptr);
std::vector<FilaDeVacacion> VacacionesDelPeriodo(const Conexion& cx, const FiltrosDeEmpleados& filtros,
                                                 const QDate& desde, const QDate& hasta, const QDate& hoy);

// Writes the whole file or nothing; the error text when it could not.
QString EscribeArchivoDeNomina(const QString& ruta, const QByteArray& bytes);

// "MovimientoDYH_" + period + ".txt".
QString NombreDeArchivoDeMovimientos(int periodo);

inline const QString kNoHayRegistros = QStringLiteral("¡No hay registros que procesar!");
inline const QString kCalculePrimero = QStringLiteral("Calcule primero las incidencias para preparar la exportación");
inline const QString kSeleccionePrimeroVacaciones =
    QStringLiteral("Seleccione primero las vacaciones para preparar la exportación");
inline const QString kSeleccioneNombre = QStringLiteral("Seleccione un Nombre de Archivo");
inline const QString kSeGeneroArchivo = QStringLiteral("Se generó el Archivo de datos:");
