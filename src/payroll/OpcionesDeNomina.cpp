/*
 * Reads the payroll commands' options from a name-to-value map into connection parameters,
 * employee filters, a rounding and a list position, and asks the server for today's date. Each
 * option reader returns a Spanish message for a problem and an empty string on success, so a
 * caller checks each result and stops at the first non-empty one. Absent numeric options and list
 * items leave their targets as they were.
 */
#include "payroll/OpcionesDeNomina.h"

#include "db/Consulta.h"

#include <algorithm>

namespace {

QString listaEnTexto(const QStringList& lista)
{
    // Two or more names are joined with commas and a final "o": completas, medias, fraccion gives
    // "completas, medias o fraccion". One name stands alone, and an empty list gives an empty
    // string.
    if (lista.size() < 2)
        return lista.value(0);
    return lista.mid(0, lista.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ") + lista.last();
}

// A whole number of 0 or more into `destino` when the option was given.
bool entero(const OpcionesDeOrden& v, const QString& nombre, int& destino, QString& problema)
{
    if (!v.contains(nombre))
        return true;
    bool ok = false;
    // Surrounding blanks are allowed, but a non-number or a negative value stops with the message
    // and leaves destino unchanged.
    const int x = v.value(nombre).trimmed().toInt(&ok);
    if (!ok || x < 0) {
        problema = QStringLiteral("--%1 debe ser un número entero").arg(nombre);
        return false;
    }
    destino = x;
    return true;
}

} // namespace

ParametrosConexion ParametrosDeOrden(const OpcionesDeOrden& v, const QString& ruta)
{
    ParametrosConexion p;
    p.servidor = v.value(QStringLiteral("servidor"));
    p.baseDeDatos = ruta;
    p.usuario = v.value(QStringLiteral("usuario"), QStringLiteral("SYSDBA"));
    // The role the login window takes.
    p.rol = p.usuario.trimmed().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Administrador")
                                                                                            : QStringLiteral("Normal");
    // A given --clave is used even when empty; only an absent one falls back to the CHELVO_CLAVE
    // environment variable.
    p.clave = v.contains(QStringLiteral("clave")) ? v.value(QStringLiteral("clave")) : qEnvironmentVariable("CHELVO_CLAVE");
    return p;
}

QString FiltrosDeOrden(const OpcionesDeOrden& v, FiltrosDeEmpleados& f)
{
    QString p;
    const std::pair<const char*, int*> claves[] = {{"departamento", &f.ClaveDepartamento},
                                                   {"calendario", &f.ClaveCalendario},
                                                   {"puesto", &f.ClavePuesto},
                                                   {"sucursal", &f.ClaveSucursal},
                                                   {"empleado-ini", &f.ClaveEmpleadoINI},
                                                   {"empleado-fin", &f.ClaveEmpleadoFIN}};
    // Reading stops at the first bad key, so the keys before it are already set and the name is
    // not.
    for (const auto& [nombre, destino] : claves)
        if (!entero(v, QString::fromLatin1(nombre), *destino, p))
            return p;
    f.Nombre = v.value(QStringLiteral("nombre"));
    return {};
}

QString RedondeoDeOrden(const OpcionesDeOrden& v, Redondeo porOmision, Redondeo& r)
{
    static const QStringList nombres = {QStringLiteral("completas"), QStringLiteral("medias"), QStringLiteral("fraccion")};
    static const Redondeo valores[] = {Redondeo::HorasCompletas, Redondeo::MediasHoras, Redondeo::ParteFraccionaria};
    if (!v.contains(QStringLiteral("redondeo"))) {
        r = porOmision;
        return {};
    }
    // Unlike ElementoDeOrden, the value must match a name exactly, case and blanks included. The
    // lists nombres and valores correspond by position.
    const int i = int(nombres.indexOf(v.value(QStringLiteral("redondeo"))));
    if (i < 0)
        return QStringLiteral("--redondeo debe ser ") + listaEnTexto(nombres);
    r = valores[i];
    return {};
}

QString ElementoDeOrden(const OpcionesDeOrden& v, const QString& nombre, const QStringList& lista, int& posicion)
{
    if (!v.contains(nombre))
        return {};
    const QString t = v.value(nombre).trimmed();
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const QString& x) { return x.compare(t, Qt::CaseInsensitive) == 0; });
    if (it == lista.end())
        return QStringLiteral("--%1 debe ser %2").arg(nombre, listaEnTexto(lista));
    // posicion is written only on a match.
    posicion = int(it - lista.begin());
    return {};
}

QDate HoyDelServidor(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // Rdb$Database holds a single row, so this select gives the server's current date.
    return Consulta(tr, QStringLiteral("Select Current_Date From Rdb$Database")).primera().value()[0].toDate();
}
