#pragma once

#include "attendance/ConsultaDeEmpleados.h"

#include <QDateTime>

struct Sesion;
class Transaccion;

// The day board without a screen: today's working-day rows of active
// employees, as of a given "now" (the server's), kept to the user's
// department or project. Shared by the board window and chelvo-admin.

struct CuentasDelDia {
    int porAsistir = 0;     // every row
    int yaLlegaron = 0;     // entry punched
    int noHanLlegado = 0;   // entry not punched
    int yaNoLlegaron = 0;   // not punched and the entry plus `LimiteParaChecar` minutes already past
};

enum class GrupoDelDia { YaLlegaron, NoHanLlegado, YaNoLlegaron };

// The four counts; an employee with two rows today counts twice. Throws ErrorBD.
CuentasDelDia Generales(Transaccion& tr, const Sesion& sesion, const QDateTime& ahora);

// A group's list: key, name, scheduled entry, position, department and
// branch, in the given order (the first column when empty).
ConsultaSql ConsultaDelDia(GrupoDelDia grupo, const Sesion& sesion, const QDateTime& ahora,
                           const ClausulaDeOrden& orden = {});
inline ConsultaSql YaLlegaron(const Sesion& s, const QDateTime& ahora, const ClausulaDeOrden& o = {})
{
    return ConsultaDelDia(GrupoDelDia::YaLlegaron, s, ahora, o);
}
inline ConsultaSql NoHanLlegado(const Sesion& s, const QDateTime& ahora, const ClausulaDeOrden& o = {})
{
    return ConsultaDelDia(GrupoDelDia::NoHanLlegado, s, ahora, o);
}
inline ConsultaSql NoLlegaron(const Sesion& s, const QDateTime& ahora, const ClausulaDeOrden& o = {})
{
    return ConsultaDelDia(GrupoDelDia::YaNoLlegaron, s, ahora, o);
}
