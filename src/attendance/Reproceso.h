#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ContextoDeVentana;
class Conexion;

// Reprocessing without a screen: shared by the reprocessing window and
// chelvo-admin reprocesar. Every call of the engine for one employee runs
// in one transaction, committed when that employee is done, so a stop or an
// error never leaves an employee half-done.

inline const QString kMenuGenerarCalendarios = QStringLiteral("mnuGenerarCalendarios");

enum class TipoDeReproceso {
    ChecadasSinRecalcular = 0,
    TiempoExtra = 1,
    Retardos = 2,
    ChecadasRecalculando = 3,
    Incidencias = 4,
};

// The choices' texts, by index.
const QStringList& TiposDeReproceso();
QString TextoDeReproceso(TipoDeReproceso t);

inline const QString kSeleccioneGrupo = QStringLiteral("Seleccione un Grupo de Empleados");
inline const QString kVerifiqueFechas = QStringLiteral("Verifique en el rango de fechas");
inline const QString kTituloCuidado = QStringLiteral("  Cuidado !!!! ");
inline const QString kAvisoIrreversible = QStringLiteral(
    "El proceso que usted va a realizar al usar esta\rfunción, va afectar irreversiblemente el periodo\rde fechas "
    "que esta seleccionando.\r\r¿Desea continuar?");
inline const QString kFin = QStringLiteral("Fin");

struct PeticionDeReproceso {
    std::vector<int> empleados;  // in the order they are run
    TipoDeReproceso tipo = TipoDeReproceso::ChecadasRecalculando;
    QDate desde, hasta;
    int numDia = 1;  // the calendar day and week of `desde` when days are made again
    int semana = 1;
};

// What the engine answered for one employee.
struct EmpleadoReprocesado {
    int empleado = 0;
    int registros = 0;       // punches re-registered, or rows gone through
    int diasGenerados = 0;
    int incidencias = 0;     // slots written back from the register
};

struct ResultadoDeReproceso {
    std::vector<EmpleadoReprocesado> hechos;  // committed, in order
    bool cancelado = false;
    int empleadoConError = 0;  // 0: none
    QString error;
    bool ok() const { return !cancelado && empleadoConError == 0 && error.isEmpty(); }
};

// Called after each committed employee with how many are done and his
// answer; false stops before the next one.
using AvanceDeReproceso = std::function<bool(int hechos, const EmpleadoReprocesado& e)>;

// Logs the run ("Reproceso … Periodo dd/mm/yyyy al dd/mm/yyyy") and runs
// the choice for every employee in order. The incident choice first merges
// the register's duplicated rows and resolves clashing slot numbers (one
// transaction for the whole register), then writes each listed employee's
// register back into his day slots. A database error rolls that employee
// back and ends the run. The checks of the request (no employees, dates
// out of order) and the confirmation are the caller's.
ResultadoDeReproceso Reprocesa(ContextoDeVentana& ctx, const PeticionDeReproceso& p,
                               const AvanceDeReproceso& avance = {});

// The register repairs of the incident choice, each in the caller's
// transaction. Rows equal in employee, date, time applied, incident,
// observations and login become one, `Num` 1, keeping the first's other
// columns; answers how many rows went away.
class Transaccion;
int AjustaIncidenciasDuplicadas(Transaccion& tr);
// Two rows of one employee and date with one `Num`: the latest applied
// become 2. Answers how many rows changed.
int AjustaIncidencias(Transaccion& tr);

// "Error al reprocesar al empleado N" + two line breaks + the server's text.
QString MensajeDeErrorDeReproceso(int empleado, const QString& error);
