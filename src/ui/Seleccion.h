#pragma once

// The catalogue selection dialogs as a service of the window context: a
// window asks `ContextoDeVentana::Selecciona` for a pick, and the folder that
// keeps the dialogs registers the one that shows them.

#include "db/Consulta.h"

#include <QString>
#include <functional>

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
    Consultas,
};

// What a pick hands to the window that opened the dialog: the chosen row,
// with every column of the member's query.
using EntregaDeSeleccion = std::function<void(const Fila&)>;

using SelectorDeCatalogo = std::function<bool(ContextoDeVentana& ctx, MiembroDeSeleccion miembro, const QString& modo,
                                              const EntregaDeSeleccion& entrega, QWidget* boton, bool centrado)>;
void registraSelectorDeCatalogo(SelectorDeCatalogo selector);
