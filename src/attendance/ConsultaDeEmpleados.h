#pragma once

#include "db/ModeloConsulta.h"
#include "ui/Ordenar.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct Sesion;
class Transaccion;

// A select with its named parameters, run by a grid's model or read whole.
struct ConsultaSql {
    QString sql;
    ModeloConsulta::Parametros parametros;
};

// When the key range of a list keeps to its keys.
enum class RangoDeClaves {
    ConFin,            // when its end is above 0 and not below its start
    Siempre,           // always (the group of the apply-incidents window)
    ConAmbosExtremos,  // when both ends are above 0 and the end is not below the start (reprocessing)
};

// Which employees the group windows (incidents by group, reprocessing) list.
struct FiltroDeEmpleados {
    QString nombre;        // start of "Nombre ApellidoPaterno ApellidoMaterno", any case
    int claveInicial = 0;
    int claveFinal = 0;
    RangoDeClaves rango = RangoDeClaves::ConFin;
    bool soloActivos = true;
    // Only active employees with a day whose day number is not its weekday's.
    bool desplazados = false;
};

// The employees' select: key, names, position, department, calendar,
// branch and project (select positions 1 to 14), kept to the user's
// department or project when he has one; the name and keys are bound
// parameters and the order only select positions.
ConsultaSql ConsultaDeEmpleados(const Sesion& sesion, const FiltroDeEmpleados& filtro, const ClausulaDeOrden& orden);

// The order choices of the group windows' order box, as select positions.
const std::vector<std::pair<QString, std::vector<NivelDeOrden>>>& OrdenesDeEmpleados();

// Every row of a select, read whole. Throws ErrorBD.
std::vector<Fila> FilasDeConsulta(Transaccion& tr, const ConsultaSql& consulta);
// The first column of every row of a select, read whole. Throws ErrorBD.
std::vector<int> ClavesDeConsulta(Transaccion& tr, const ConsultaSql& consulta);
