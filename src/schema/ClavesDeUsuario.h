#pragma once

#include "db/Conexion.h"

#include <QString>

// Passwords of the program's logins for a database opened without a server.
// The embedded engine checks no password, so the program does: a salted,
// slow hash per login (PBKDF2-HMAC-SHA256) in a table only SYSDBA reads.
// Nothing here ever holds or writes a password in clear.

inline const QString kTablaDeClaves = QStringLiteral("ClavesDeUsuario");

// Stores (or replaces) the hash of a login's password; creates the table
// the first time. In its own transactions. Throws ErrorBD.
void guardaClaveDeUsuario(const Conexion& cx, const QString& login, const QString& clave);
void suprimeClaveDeUsuario(const Conexion& cx, const QString& login);

enum class ResultadoDeClave {
    SinClaves,   // the database keeps no hash at all: nothing to check
    Correcta,
    Incorrecta,  // a wrong password, or a login without a hash where others have one
};

// The check at login, through an attachment as SYSDBA. Throws ErrorBD.
ResultadoDeClave verificaClaveDeUsuario(const Conexion& cx, const QString& login, const QString& clave);

// The hash text stored for a password: "iteraciones$sal$hash" (hex).
QString hashDeClave(const QString& clave, const QByteArray& sal, int iteraciones);
