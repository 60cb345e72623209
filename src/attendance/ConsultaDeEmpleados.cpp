/*
 * Builds the employees' select for the group windows and runs such selects whole.
 * ConsultaDeEmpleados starts from a fixed join of employees with their catalogue descriptions,
 * appends And-clauses from the filter and the session, each with a bound parameter, and ends with
 * an order given as select positions. OrdenesDeEmpleados supplies those positions for the order
 * box. FilasDeConsulta and ClavesDeConsulta take the resulting ConsultaSql, bind its parameters by
 * name and read every row.
 */
#include "attendance/ConsultaDeEmpleados.h"

#include "db/Consulta.h"
#include "ui/Sesion.h"

namespace {

// The Where ends in an open Starting With, so every later filter is appended as an And clause. The
// position numbers in OrdenesDeEmpleados count this column list from 1.
const QString kSelect = QStringLiteral(
    "Select E.ClaveEmpleado, E.Nombre, E.ApellidoPaterno, E.ApellidoMaterno, E.ClavePuesto, P.DescripcionPuesto, "
    "E.ClaveDepartamento, D.DescripcionDepartamento, E.ClaveCalendario, C.DescripcionCalendario, E.ClaveSucursal, "
    "S.DescripcionSucursal, E.ClaveProyecto, R.DescripcionProyecto "
    "From Empleados E "
    "Left Join Puestos P On P.ClavePuesto = E.ClavePuesto "
    "Left Join Departamentos D On D.ClaveDepartamento = E.ClaveDepartamento "
    "Left Join CalendarioMaestro C On C.ClaveCalendario = E.ClaveCalendario "
    "Left Join Sucursales S On S.ClaveSucursal = E.ClaveSucursal "
    "Left Join Proyectos R On R.ClaveProyecto = E.ClaveProyecto "
    "Where Upper(Coalesce(E.Nombre, '') || ' ' || Coalesce(E.ApellidoPaterno, '') || ' ' || "
    "Coalesce(E.ApellidoMaterno, '')) Starting With :Nombre");

} // namespace

ConsultaSql ConsultaDeEmpleados(const Sesion& s, const FiltroDeEmpleados& f, const ClausulaDeOrden& orden)
{
    // The name is trimmed and upper-cased to match the Upper of the joined names, so " ana " looks
    // for names starting with "ANA".
    ConsultaSql c{kSelect, {{QStringLiteral("Nombre"), f.nombre.trimmed().toUpper()}}};
    if (f.soloActivos || f.desplazados)
        c.sql += QStringLiteral(" And E.Status = 0");
    bool conRango = false;
    switch (f.rango) {
    // With ConFin, start 0 and end 50 keep keys 0 to 50. End 0, or end 20 below start 30, leaves
    // the list without a key range.
    case RangoDeClaves::ConFin: conRango = f.claveFinal > 0 && f.claveFinal >= f.claveInicial; break;
    case RangoDeClaves::Siempre: conRango = true; break;
    case RangoDeClaves::ConAmbosExtremos: conRango = f.claveInicial > 0 && f.claveFinal >= f.claveInicial; break;
    }
    if (conRango) {
        c.sql += QStringLiteral(" And E.ClaveEmpleado Between :ClaveInicial And :ClaveFinal");
        c.parametros.emplace_back(QStringLiteral("ClaveInicial"), f.claveInicial);
        c.parametros.emplace_back(QStringLiteral("ClaveFinal"), f.claveFinal);
    }
    // Worked: a Sunday gives Mod(0 + 6, 7) + 1 = 7 and a Monday gives Mod(1 + 6, 7) + 1 = 1. A day
    // counts as displaced when its NumDia differs from that value.
    if (f.desplazados)
        // Firebird's weekday counts from Sunday = 0; ours from Monday = 1.
        c.sql += QStringLiteral(" And Exists (Select 1 From Asistencia A Where A.ClaveEmpleado = E.ClaveEmpleado "
                                "And A.NumDia <> Mod(Extract(WeekDay From A.Entrada) + 6, 7) + 1)");
    if (s.DepartamentoUsuario != 0) {
        c.sql += QStringLiteral(" And E.ClaveDepartamento = :DepartamentoUsuario");
        c.parametros.emplace_back(QStringLiteral("DepartamentoUsuario"), s.DepartamentoUsuario);
    }
    if (s.ProyectoUsuario != 0) {
        c.sql += QStringLiteral(" And E.ClaveProyecto = :ProyectoUsuario");
        c.parametros.emplace_back(QStringLiteral("ProyectoUsuario"), s.ProyectoUsuario);
    }
    if (!orden.vacia())
        c.sql += QStringLiteral(" Order By ") + orden.texto();
    return c;
}

const std::vector<std::pair<QString, std::vector<NivelDeOrden>>>& OrdenesDeEmpleados()
{
    // Positions follow kSelect: 1 is the key, 2 to 4 are the three names and 8 is the department
    // description. "Departamento" therefore sorts by description and then by key.
    static const std::vector<std::pair<QString, std::vector<NivelDeOrden>>> o = {
        {QStringLiteral("Clave"), {{1, false}}},
        {QStringLiteral("Nombre"), {{2, false}, {3, false}, {4, false}}},
        {QStringLiteral("Apellido Paterno"), {{3, false}, {4, false}, {2, false}}},
        {QStringLiteral("Departamento"), {{8, false}, {1, false}}},
    };
    return o;
}

std::vector<Fila> FilasDeConsulta(Transaccion& tr, const ConsultaSql& c)
{
    Consulta q(tr, c.sql);
    for (const auto& [nombre, valor] : c.parametros)
        q.param(nombre, valor);
    return q.filas();
}

std::vector<int> ClavesDeConsulta(Transaccion& tr, const ConsultaSql& c)
{
    std::vector<int> r;
    for (const Fila& f : FilasDeConsulta(tr, c))
        r.push_back(f[0].toInt());
    return r;
}
