#pragma once

#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"
#include "reports/VentanaDeReporte.h"
#include "ui/Sesion.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

// What the general attendance query filters on.
struct ParametrosDeAsistencia {
    QString nombre;                 // name prefix, any case
    int claveINI = 0, claveFIN = 0;  // both above 0 and in order, or no key filter
    QDateTime desde, hasta;
    int estatus = 0;                // 0 "Alta", 1 "Baja Temporal", 2 "Baja"; -1 any
    bool incluirDiasVarios = false;  // rest days, holidays and vacations too
    bool descontarRetardos = false;
    int departamentoUsuario = 0;    // the user's binding; 0: none
    int proyectoUsuario = 0;
    QString orden = QStringLiteral("1,4");  // select-list positions only
};

// The statement of the general attendance report over V_GENERAL_DE_ASISTENCIA.
ConsultaArmada ConsultaDeAsistencia(const ParametrosDeAsistencia& p);

// Every row and column of the statement (a database error is thrown).
DatosDeReporte DatosDeConsulta(const Conexion& cx, const ConsultaArmada& c);

// Titles that differ from the dictionary's, by position in the select list.
const std::vector<std::pair<int, QString>>& TitulosDeAsistencia();

// Columns of the grid that share a name with another: the view's minutes
// between punches (first `MinutosTrabajados`) and the computed one.
inline constexpr int kColumnaMinutosEntreChecadas = 22;
inline constexpr int kColumnaMinutosTrabajados = 26;

// The overtime layout's data: one row per employee and date (rows in the
// report's order, an employee's rows of a date together), with the name, the
// key, the date, the minutes between punches added up ("MinutosTrabajados")
// and the overtime minutes of the day's own rows ("TiempoExtraContinuo") and
// of its discontinuous overtime rows, day type 100 ("TiempoExtraDiscontinuo").
DatosDeReporte AcumulaTiempoExtra(const DatosDeReporte& d);

// The built-in layouts of the attendance rows: the general report's normal
// layout (-4), the cards with and without photo (-5, -6), the overtime
// layout (-23) and the customer card without letterhead.
Plantilla PlantillaNormalDeAsistencia();
Plantilla PlantillaDeTarjetas(bool conFoto);
Plantilla PlantillaDeTiempoExtra();
Plantilla PlantillaCorvena();
// The same customer's card over the punch report's rows: one card per
// employee with the period's punches in time order.
Plantilla PlantillaDeChecadasCorvena();

