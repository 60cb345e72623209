#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Who may do what in a company database. Nothing is ever granted to
// PUBLIC: on a shared server that would open the company to every login of
// every other company.

struct Concesion {
    enum class Objeto { Tabla, Vista, Procedimiento, Generador };
    QString privilegios;  // "ALL", "SELECT", "SELECT,INSERT", "EXECUTE", "USAGE"
    QString objeto;
    Objeto tipo = Objeto::Tabla;
};

inline const QStringList& rolesDeEmpresa()
{
    static const QStringList r = {QStringLiteral("Administrador"), QStringLiteral("Normal")};
    return r;
}

// The rights of the role "Administrador" or "Normal". Normal users only
// read `Usuarios`, so none can raise his own level.
std::vector<Concesion> concesionesDeRol(const QString& rol);

// The rights a program user receives when the users window saves him:
// nivel 1 administrator, 0 normal.
std::vector<Concesion> concesionesDeUsuario(int nivel);

// The rights of the administrator login made by the new-company wizard.
std::vector<Concesion> concesionesDeAdministradorNuevo();

// "Grant SELECT,INSERT On Bitacora To Normal [With Grant Option]". The
// grantee must be a plain identifier (logins are letters only).
QString sqlConcesion(const Concesion& c, const QString& destinatario, bool conOpcionDeConceder = false);

// The tables a later schema step creates are granted to both roles and to
// every program login, with these privileges.
std::vector<Concesion> concesionesDeTablaNueva(const QString& tabla);
