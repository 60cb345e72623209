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
// blank), then runs `despues` on it (e.g. to load demonstration data).
// Never overwrites an existing file; on any failure, `despues` included,
// removes what it created and throws ErrorBD with the reason.
void creaEmpresa(const ParametrosConexion& p, const EmpresaNueva& e, const AvisoDeAvance& avance = {},
                 const std::function<void(const Conexion&)>& despues = {});
