#pragma once

// The older NOI versions' employee, department and position tables (Paradox)
// go into the company through NOI 5's mappings.

#include "payroll/BaseNOI.h"
#include "payroll/FuentesDeNomina.h"

// The three tables the older versions import (indexes of the window's pages).
enum class TablaNOI { Empleados, Departamentos, Puestos };
ImportacionNOI ImportacionDeTabla(TablaNOI tabla);

// NOI 3.5 and 4 keep their discharged workers in the same table: only
// status "A" and "R" are imported.
bool EmpleadoNOI35Vigente(const FuenteDeNomina& f);

// Walks a NOI 3.5/4 table file from its current position (employees only
// with a current status); the first error stops the walk.
ResultadoDeImportacion ImportaDeNOI35(const Conexion& cx, TablaNOI tabla, FuenteDeNomina& fuente,
                                      const std::function<void(int)>& avance = {});
