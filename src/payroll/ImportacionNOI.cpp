/*
 * Maps the older NOI versions' table choice to the NOI 5 import kind and walks a NOI 3.5/4 table
 * through ImportaRegistros, building each record with RegistroNOI and filtering employees by
 * status.
 */
#include "payroll/ImportacionNOI.h"

// Puestos, and any value not matched above, falls out of the switch into the Puestos import.
ImportacionNOI ImportacionDeTabla(TablaNOI tabla)
{
    switch (tabla) {
    case TablaNOI::Empleados: return ImportacionNOI::Empleados;
    case TablaNOI::Departamentos: return ImportacionNOI::Departamentos;
    case TablaNOI::Puestos: break;
    }
    return ImportacionNOI::Puestos;
}

bool EmpleadoNOI35Vigente(const FuenteDeNomina& f)
{
    const QString status = CampoTexto(f, QStringLiteral("STATUS"));
    return status == u"A" || status == u"R";
}

// Only the employee table gets a row filter, and its second argument is ignored; for departments
// and positions acepta is passed on empty.
ResultadoDeImportacion ImportaDeNOI35(const Conexion& cx, TablaNOI tabla, FuenteDeNomina& fuente,
                                      const std::function<void(int)>& avance)
{
    std::function<bool(const FuenteDeNomina&, bool)> acepta;
    if (tabla == TablaNOI::Empleados)
        acepta = [](const FuenteDeNomina& f, bool) { return EmpleadoNOI35Vigente(f); };
    return ImportaRegistros(
        cx, fuente, [tabla](const FuenteDeNomina& f) { return RegistroNOI(ImportacionDeTabla(tabla), f); }, acepta, avance);
}
