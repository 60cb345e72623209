#pragma once

#include "db/Consulta.h"

#include <QString>
#include <functional>
#include <optional>

class ContextoDeVentana;
class QWidget;

// The catalogues a selection dialog lists.
enum class MiembroDeSeleccion {
    Departamentos,
    Sucursales,
    Puestos,
    CentrosDeCosto,
    Proyectos,
    Supervisores,
    TipoTicket,
    Incidencias,
    CalendarioDeAsistencia,
    Vacaciones,
    Festivos,
    Empleados,
    Usuarios,
    Estados,
    Estaciones,
};

// What a pick hands to the window that opened the dialog: the chosen row,
// with every column of the member's query.
using EntregaDeSeleccion = std::function<void(const Fila&)>;

// Opens the member's modal selection dialog with its top-left corner just
// below `boton` (centred on `boton`'s window when `centrado`), in the
// caller's mode ("ModificarDepartamento", "Proyectos", …). A pick calls
// `entrega` with the chosen row when the member knows the mode; a mode it
// does not know delivers nothing. True when a row was delivered.
bool Selecciona(ContextoDeVentana& ctx, MiembroDeSeleccion miembro, const QString& modo,
                const EntregaDeSeleccion& entrega, QWidget* boton = nullptr, bool centrado = false);

// For tests: instead of showing the modal dialog, `Selecciona` asks this
// function which key the person picks (nothing: the dialog is closed
// without a pick) and delivers that row of the member's query as a pick
// would. An empty function restores the dialog.
using RespuestaDeSeleccion = std::function<std::optional<Valor>(MiembroDeSeleccion miembro, const QString& modo)>;
void fijaRespuestaDeSeleccion(RespuestaDeSeleccion respuesta);
