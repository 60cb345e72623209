#pragma once

#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"

#include <QString>
#include <optional>

class Conexion;
class QWidget;

inline const QString kEmpleadoNoRegistrado = QStringLiteral("¡Este empleado no ha sido registrado!");
inline const QString kTituloHojaDeEmpleado = QStringLiteral("Ficha del Empleado");

// The built-in employee sheet: the page frame, the photo, identity,
// organisation with its descriptions, calendar, address and telephones.
Plantilla PlantillaHojaDeEmpleado();

// The employee joined with his department, position, branch, cost centre,
// calendar and state, as the sheet reads it; nothing when there is no such
// employee. "Empresa" is the company's RFC, a blank and its name. Throws
// ErrorBD.
std::optional<DatosDeReporte> DatosHojaDeEmpleado(const Conexion& cx, int clave, const QString& usuario);

// What "Imprimir" prepares: the stored sheet template when there is one
// (it replaces `plantilla`), else `plantilla` as it is (the built-in one
// when empty). Messages go through Mensaje(): an unknown employee gives
// "¡Este empleado no ha sido registrado!" and nothing.
std::optional<ReportePreparado> PreparaHojaDeEmpleado(const Conexion& cx, int clave, const QString& usuario,
                                                      Plantilla& plantilla, QWidget* padre = nullptr);
