#pragma once

#include "db/Conexion.h"
#include "schema/Demo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// What the new-company wizard puts into a new company beyond the schema:
// the catalogues the user kept, holidays, the default attendance calendars,
// the stored queries, the automatic absence for lateness and the incident
// catalogue of the chosen payroll system.

struct RenglonDeCatalogo {
    QString texto;
    bool incluir = true;
};

struct CalendarioPropuesto {
    QString nombre;
    QString descripcion;  // shown only
};

struct FestivoPropuesto {
    QDate fecha;
    QString descripcion;
    bool incluir = true;
};

QStringList departamentosPropuestos();
QStringList puestosPropuestos();
QStringList sucursalesPropuestas();
const std::vector<CalendarioPropuesto>& calendariosPropuestos();

// The holidays of every year from `desde` to `hasta` (none when hasta < desde).
std::vector<FestivoPropuesto> festivosOficialesDesde(int desde, int hasta);
std::vector<FestivoPropuesto> festivosNoOficialesDesde(int desde, int hasta);

// The wizard's administrator login from the computer's user name: "Chelvo"
// when that is blank, has anything but the letters A-Z, a-z, is longer than
// 20 characters or is reserved.
QString loginPropuesto(const QString& nombreDelSistema);
bool loginReservado(const QString& login);

// 0 NOI 5; 1 NOI 3.5, 4.0 y 4.5; 2 ContPAQ iNominas y NomiPAQ.
struct IncidenciaPropuesta {
    int clave = 0;
    QString descripcion;
    QString corta;
    int sancion = 0;
    int afectarDia = 1;
    int conGoce = 0;
    int entrarTarde = 0;
    int salirTemprano = 0;
    int esFalta = 0;
    QString dia7, ptu, infonavit, imss;  // NOI 5 only
};
std::vector<IncidenciaPropuesta> incidenciasDeNomina(int tipoNomina);

struct OpcionesDeAsistente {
    std::vector<RenglonDeCatalogo> departamentos, puestos, sucursales, centrosDeCosto;
    std::vector<bool> calendarios;  // one per calendariosPropuestos(); missing rows count as included
    bool sinDepartamentos = false, sinPuestos = false, sinSucursales = false, sinCentrosDeCosto = false,
         sinCalendarios = false;
    std::vector<FestivoPropuesto> festivos, festivosNoOficiales;
    int tipoNomina = 0;

    // The wizard's grids as it opens: every default row included and the
    // holidays of hoy's year.
    static OpcionesDeAsistente porOmision(const QDate& hoy);
};

// Writes the wizard's rows into a new company (schema already in), in one
// transaction, every value a parameter. Catalogue keys run 1, 2, 3, ... over
// the included, non-blank rows; each calendar's details go under the key its
// master row received. Throws ErrorBD.
void llenaEmpresaNueva(const Conexion& cx, const OpcionesDeAsistente& o);
