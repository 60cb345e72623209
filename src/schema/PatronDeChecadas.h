#pragma once

// Punches made up from a schedule, for the demonstration company and the
// engine's benchmark: an employee-day's punches from its scheduled instants
// and a deterministic variation, and their registration through the engine
// as the manual-punch window registers them.

#include "db/Conexion.h"

#include <QDateTime>
#include <vector>

// The slot of the day a punch is meant for.
enum class Momento { Entrada = 0, InicioComida = 1, FinComida = 2, Salida = 3 };

struct ChecadaPlaneada {
    int empleado;
    QDateTime hora;
    Momento momento;
};

// The scheduled instants of one day.
struct HorarioDelDia {
    QDateTime entrada, inicioComida, finComida, salida;
};

// A calendar detail's times on a date, placed as the day generator places
// them: the exit `minutos` after the entry, lunch on the next date when it
// starts earlier in the day than the entry (night shifts).
HorarioDelDia horarioDelDia(const QDate& dia, const QTime& entrada, int minutos, const QTime& inicioComida,
                            int minutosComida);

// Seconds each punch falls away from its scheduled instant (negative: earlier).
struct Desvio {
    int entrada = 0;
    int inicioComida = 0;
    int finComida = 0;
    int salida = 0;
};

// The day's punches in time order: entry, lunch start and end (only
// `conComida`), exit.
std::vector<ChecadaPlaneada> checadasDelDia(int empleado, const HorarioDelDia& h, const Desvio& d,
                                            bool conComida = true);

// A value in [0, n) spread evenly over its inputs and always the same for
// the same inputs: variation without a random generator.
int dispersion(int a, int b, int sal, int n);

enum class TransaccionPor {
    Checada,   // a terminal or the manual-punch window: each punch committed at once
    Empleado,  // a bulk load: one employee's punches together
};

// Registers the punches with P_REGISTRA_ASISTENCIA in the order given (an
// employee's punches in time order), with the origin and terminal given and
// punch number 0. Returns the engine's message code of each punch. A database
// error rolls back the transaction it happened in and is thrown; what was
// committed before stays.
std::vector<int> registraChecadas(const Conexion& cx, const std::vector<ChecadaPlaneada>& checadas, TransaccionPor modo,
                                  int origen = 1, int estacion = 0);
