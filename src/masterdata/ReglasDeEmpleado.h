#pragma once

#include "masterdata/Reanclaje.h"

#include <QDate>
#include <QString>
#include <vector>

// The rules of the employee record that need no screen.

// "Tipo Horario": the item of the radio group and the two flags the engine
// reads.
enum class TipoHorario { Normal = 0, Abierto = 1, AbiertoConControl = 2 };

struct BanderasDeHorario {
    int horarioAbierto = 0;
    int controlDeAsistencia = 0;
    bool operator==(const BanderasDeHorario&) const = default;
};

BanderasDeHorario BanderasDe(TipoHorario tipo);
// Attendance control wins over the open schedule.
TipoHorario TipoHorarioDe(int horarioAbierto, int controlDeAsistencia);

// Weeks of a calendar whose days (1 = Monday … 7 = Sunday) are given in
// DifDias order: 1 plus each Monday that follows a Sunday.
int SemanasDelCalendario(const std::vector<int>& dias);

// Where day generation starts after a save. `dias` are the calendar's day
// numbers in DifDias order, `posicion` (1 based) the calendar day that is
// today. An open schedule keeps the position as the day number, week 1.
// An employee who punched in today starts tomorrow, one day further in the
// cycle.
PunteroDeCalendario PunteroDeGeneracion(const std::vector<int>& dias, int posicion, bool horarioAbierto, bool checoHoy,
                                        const QDate& hoy);

// Seniority or age as the window shows it.
struct Antiguedad {
    QString texto;       // "3 años 2 meses 5 días   (Meses: 38  Días: 1162)"
    int anios = 0;
    int quinquenios = 0;  // anios div 5
    bool futura = false;  // the date was after today: the window puts today in it
};

// "Antigüedad:" from the contract date; a future one reads "Sin antigüedad".
Antiguedad CalculaAntiguedad(const QDate& contratacion, const QDate& hoy);
// "Edad:" from the birth date; a future one reads "?".
Antiguedad CalculaEdad(const QDate& nacimiento, const QDate& hoy);

// The name the time clocks show: the one typed for them, or the three names.
QString NombreParaTerminal(const QString& escrito, const QString& nombre, const QString& paterno,
                           const QString& materno);
inline constexpr int kLargoNombreTerminal = 100;

// "(14) Jalisco (Jal.)" -> 14; a blank or unreadable label -> 0.
int ClaveEstadoDeEtiqueta(const QString& etiqueta);
// The label of a state.
QString EtiquetaDeEstado(int clave, const QString& estado, const QString& abreviado);
