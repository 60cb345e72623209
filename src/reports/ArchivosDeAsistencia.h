#pragma once

#include "db/Valor.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class Conexion;
struct Columnas;

// The payroll and customer files built from the rows of the general
// attendance report: the DUROD/Libra incident file, the two DIZI line files
// (with their dBASE table of meal tickets) and the weekly pre-payroll
// workbook. Nothing here touches a screen; the window and chelvo-admin call
// the same functions.

// The columns of one report row these files read. `MinutosTrabajados` is the
// view's minutes between punches and `MinutosPorTrabajar` the scheduled
// minutes without lunch.
struct RenglonAsistencia {
    int ClaveEmpleado = 0;
    QString Nombre;
    QString StatusAsistencia;
    QDateTime Entrada;
    QDateTime Salida;
    QDateTime RegistroEntrada;
    QDateTime RegistroSalida;
    QString StatusEntrada;
    QString StatusSalida;
    int TipoDia = 0;
    int ClaveIncidencia = 0;
    QString DescripcionIncidencia;
    QString DescripcionCorta;
    int AfectarDia = 0;
    int EntrarTarde = 0;
    int SalirTemprano = 0;
    int ConGoceDeSueldo = 0;
    int Sancion = 0;
    int MinutosTrabajados = 0;
    int MinutosPorTrabajar = 0;
    int TiempoExtraAutorizado = 0;
    int RetardoEntrada = 0;
    int LimiteParaChecar = 0;
    QString Referencia;
    QString DescripcionSucursal;
};

// Rows of the report's result set as the files read them. When a name occurs
// twice in the select list the first column of that name is taken.
std::vector<RenglonAsistencia> RenglonesDeAsistencia(const QStringList& campos,
                                                     const std::vector<std::vector<Valor>>& filas);

// --- DUROD/Libra ---------------------------------------------------------

// The incident codes the DUROD file uses, kept in "Durod.ini".
struct ClavesDurod {
    int ClaveFalta = 1;
    int ClaveDescansoTrabajado = 2;
    int ClaveFestivoTrabajado = 3;
    int ClaveVacacionesTrabajadas = 4;
    int ClavePrimaDominicalDUROD = 0;
};
// Missing keys take the defaults; a missing file gives all of them.
ClavesDurod LeeClavesDurod(const QString& rutaIni);
bool GuardaClavesDurod(const QString& rutaIni, const ClavesDurod& claves);

// Item of the "Tipo Nómina" radio group: 0 "C", 1 "S", 2 "Q", 3 "M",
// anything else "Q".
QChar LetraDeNomina(int item);

// Complete days between the start (00:00:00.001) and the end
// (23:59:59.999) of a period.
int DiasCompletos(const QDate& inicio, const QDate& fin);

// "" when the period fits the payroll letter, otherwise the message to show.
QString ValidaPeriodoDurod(QChar tipo, const QDate& inicio, const QDate& fin);

// End date "yyyymmdd" + "_" + branch + "_" + letter + ".txt"; the branch is
// trimmed and "/" and "\" in it become "_".
QString NombreDurod(const QDate& fin, const QString& sucursal, QChar tipo);

// The whole file: "CAB|" line, the "DET|" lines of every row in order and
// "#EOF", Windows-1252 with CR LF after every line.
QByteArray EscribeDurod(const std::vector<RenglonAsistencia>& renglones, const QDate& inicio, const QDate& fin,
                        QChar tipo, const ClavesDurod& claves);

// --- DIZI ----------------------------------------------------------------

// "%0.9d %s000000%0.3d%0.7d": key, day "yyyymmdd", concept and quantity.
QByteArray LineaDizi(int empleado, const QDate& dia, int concepto, int cantidad);

// GRUPO ALMENDRAL: rows grouped by consecutive employee and day.
QByteArray EscribeDiziAlmendral(const std::vector<RenglonAsistencia>& renglones);

// PLASTICOS RENVA: lateness, early leave, overtime, absences and the count
// of incident 109 per employee.
QByteArray EscribeDiziRenva(const std::vector<RenglonAsistencia>& renglones);

// Meal tickets issued in the period per employee, in key order.
std::vector<std::pair<int, int>> TicketsDelPeriodo(const Conexion& cx, const QDate& inicio, const QDate& fin);

// The dBASE table beside a DIZI file: same folder and base name, ".dbf".
QString RutaDbfDeDizi(const QString& rutaTxt);

// CODIGO, CONCEPTO (180) and IMPORTE, numeric(10,0), one record per
// employee. "" on success, otherwise the error.
QString EscribeDbfDeTickets(const QString& rutaDbf, const std::vector<std::pair<int, int>>& tickets);

// --- Pre-payroll workbook ------------------------------------------------

// "No hay registros" or "Seleccione un rango de 7 días" when the workbook
// cannot be made; "" otherwise.
QString ValidaPrenomina(const std::vector<RenglonAsistencia>& renglones, const QDate& inicio, const QDate& fin);

// Writes the .xlsx workbook. `sucursal` is the branch shown in the title.
// "" on success, otherwise the error.
QString EscribePrenomina(const QString& ruta, const std::vector<RenglonAsistencia>& renglones, const QDate& inicio,
                         const QDate& fin, const QString& sucursal);

// --- Writing -------------------------------------------------------------

// Writes the bytes to the file, replacing it; "" on success, otherwise the
// platform's error text. A failed write leaves no partial file behind.
QString GuardaBytes(const QString& ruta, const QByteArray& bytes);

inline const QString kSeleccioneRango14 = QStringLiteral("Seleccione un rango de 14 días");
inline const QString kSeleccioneRango7 = QStringLiteral("Seleccione un rango de 7 días");
inline const QString kQuincenaEmpezar = QStringLiteral("La quncena debe empezar en 1 o 16 ");
inline const QString kQuincenaTerminar15 = QStringLiteral("La quncena debe terminar en 15");
inline const QString kQuincenaTerminarDia = QStringLiteral("La quncena debe terminar en el día");
inline const QString kErrorRangoMensual = QStringLiteral("Error en el Rango Mensual");
inline const QString kNoHayRegistros = QStringLiteral("No hay registros");
inline const QString kHojaPrenomina = QStringLiteral("Chelvo 2.5 (Alverna)");
