#pragma once

#include "db/Conexion.h"

#include <QString>
#include <functional>

struct EmpresaNueva {
    QString razonSocial;
    QString rfc;
    int tipoNomina = 0;  // 0 NOI 5; 1 NOI 3.5, 4.0 y 4.5; 2 ContPAQ i Nóminas y NomiPAQ
};

using AvisoDeAvance = std::function<void(const QString&)>;

// Every table, index, generator, seed row, dictionary row, role and role
// grant of a company database, each statement committed by itself.
void aplicaEsquema(const Conexion& cx, const AvisoDeAvance& avance = {});

// The single `Empresa` row of a new company.
void insertaEmpresa(const Conexion& cx, const EmpresaNueva& e);

// Creates a whole company database at p (embedded when the server is
// blank) in this order: the schema, `motor` (the engine's procedures and
// view), the `Empresa` row, then `despues` (e.g. demonstration data). Until
// the `Empresa` row is in, the database reads as incomplete; embedded, the
// file is built under a temporary name in the same folder and only takes
// its name when everything succeeded. Never overwrites an existing database;
// on any failure, callbacks included, removes what it created and throws
// ErrorBD with the reason. `avance` is told each step as it begins.
void creaEmpresa(const ParametrosConexion& p, const EmpresaNueva& e, const AvisoDeAvance& avance = {},
                 const std::function<void(const Conexion&)>& motor = {},
                 const std::function<void(const Conexion&)>& despues = {});
