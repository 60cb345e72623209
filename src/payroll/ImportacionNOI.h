#pragma once

// The Aspel NOI tables of employees, departments and positions as company
// rows: the mappings the NOI imports share.

#include "payroll/FuentesDeNomina.h"

enum class TablaNOI { Empleados, Departamentos, Puestos };

RegistroDeNomina RegistroNOI(TablaNOI tabla, const FuenteDeNomina& f);

// NOI 3.5 and 4 keep their discharged workers in the same table: only
// status "A" and "R" are imported.
bool EmpleadoNOI35Vigente(const FuenteDeNomina& f);

// Walks a NOI 3.5/4 table file from its current position (employees only
// with a current status); the first error stops the walk.
ResultadoDeImportacion ImportaDeNOI35(const Conexion& cx, TablaNOI tabla, FuenteDeNomina& fuente,
                                      const std::function<void(int)>& avance = {});
