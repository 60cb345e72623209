#pragma once

#include "attendance/ConsultaDeEmpleados.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class ContextoDeVentana;
class QWidget;

// Incidents for a period, for one employee or a group, without a screen:
// shared by the apply-incidents window and chelvo-admin aplicar-incidencia.

inline const QString kMenuAplicarIncidencias = QStringLiteral("mnuAplicarIncidencias");

inline const QString kSeleccioneIncidencia = QStringLiteral("Seleccione una incidencia del cátalogo");
inline const QString kSeleccioneEmpleadoIncidencias = QStringLiteral("Seleccione un Empleado");
inline const QString kGrupoVacio = QStringLiteral("No se ha seleccionado a quien se va a aplicar la incidencia");
inline const QString kEncabezadoDeResultados = QStringLiteral("Restultados del proceso:");

// The text of an answer of `P_APLICA_INCIDENCIAS` (0 … 9) and of
// `P_SUPRIME_INCIDENCIAS` (0 … 5); another code reads as code 0.
QString TextoDeAplicacion(int codigo);
QString TextoDeSupresion(int codigo);
// One memo line: the answer's text, then "Empleado: … Fecha: dd/mm/yy Incidencia: …".
QString LineaDeResultado(const QString& texto, int empleado, const QDate& fecha, int incidencia);
// The instant the engine gets for a date of the period: 00:00:00.001.
QDateTime InstanteDeIncidencia(const QDate& fecha);

// What a catalogue row says of an incident.
struct IncidenciaDelCatalogo {
    int clave = 0;
    QString descripcion;
    QString descripcionCorta;
    bool afectarDia = false;
    bool conGoceDeSueldo = false;
    bool sancion = false;
    bool entrarTarde = false;
    bool salirTemprano = false;
    bool esFalta = false;
};
// The catalogue row; nothing when the key is not there. Throws ErrorBD.
std::optional<IncidenciaDelCatalogo> TraeIncidenciaDelCatalogo(const Conexion& cx, int clave);
// "La clave de la Incidencia N no ha sido registrada"
QString MensajeIncidenciaDesconocida(int clave);
inline const QString kClaveNoRegistrada = QStringLiteral("Esta clave no ha sido registrada");

// The payroll details of an absence (NOI 5 companies).
struct DatosDeNomina {
    double porCienFalta = 0;
    bool pagaEmpresa = false;
    double porCienEmpresa = 0;
    QString certificadoIMSS;
    double porCienIMSS = 0;
};

struct PeticionDeIncidencia {
    int incidencia = 0;
    QDate del, al;
    bool porGrupo = false;
    std::vector<int> empleados;  // the one employee, or the group's list in its order
    bool segunda = false;        // "Aplicar en la segunda incidencia"
    int minutosEntrarTarde = 0;  // already 0 when the permit box is not ticked
    int minutosSalirTemprano = 0;
    QString folio;
    QString observaciones;
    // Written after each answer 1 when the window shows the payroll group.
    std::optional<DatosDeNomina> nomina;
};

struct ProcesoDeIncidencias {
    QStringList memo;          // as the "Resultados" memo shows it
    bool iniciado = false;     // the request was complete and the calls began
    bool conRechazos = false;  // some call answered other than 1
    bool completo = false;     // every date and employee was called
    QString error;             // the database error that ended the run
};

// Called with each memo line as it is written.
using LineaDeProceso = std::function<void(const QString&)>;

// Records (or removes) the incident on every date of the period for the
// employee, or for every listed employee of the group, each call in a
// transaction of its own. For one employee the catalogue rules are checked
// before each date (a refusal shows its message and skips the date); never
// for a group nor for a removal. The missing incident, employee or group
// messages, the rule messages and a database error (which ends the run;
// what was committed stays) are shown by Mensaje. The activity log is
// written when the run began. `ahora` heads the memo.
ProcesoDeIncidencias AplicaIncidencia(ContextoDeVentana& ctx, const PeticionDeIncidencia& p, const QDateTime& ahora,
                                      const LineaDeProceso& linea = {}, QWidget* padre = nullptr);
ProcesoDeIncidencias SuprimeIncidencia(ContextoDeVentana& ctx, const PeticionDeIncidencia& p, const QDateTime& ahora,
                                       const LineaDeProceso& linea = {}, QWidget* padre = nullptr);

// The employee's incidents of a year: date, incident, descriptions,
// employee and name, the NOI 5 columns when `nomina`, the flags as
// "Si"/"No", folio, observations, who and when, position, department,
// calendar, branch and `Num`.
ConsultaSql ConsultaDeIncidenciasDelAnio(int empleado, int anio, bool nomina, const ClausulaDeOrden& orden);
// Captions the dictionary does not give, by field name.
QString TituloDeIncidenciasDelAnio(const QString& campo);

// Saves the observations of one register row; needs the Guardar right of
// the option. False (with its message shown) when refused or failed.
bool GuardaObservaciones(ContextoDeVentana& ctx, int empleado, const QDate& fecha, int incidencia, int num,
                         const QString& texto, QWidget* padre = nullptr);
