#pragma once

// Shared state behind Conexion, Transaccion and Consulta.

#include "db/Conexion.h"
#include "db/Firebird.h"

// The transaction parameter block of each mode.
const QByteArray& bloqueTransaccion(ModoTransaccion modo);

struct ConexionImpl {
    ParametrosConexion parametros;
    Firebird::IAttachment* att = nullptr;
    ~ConexionImpl();
    Firebird::IAttachment* attachment() const;
};

struct TransaccionImpl {
    std::shared_ptr<ConexionImpl> cx;
    ModoTransaccion modo = ModoTransaccion::LecturaEscritura;
    Firebird::ITransaction* tra = nullptr;
    ~TransaccionImpl();
    void inicia();
    void rollback();
    Firebird::ITransaction* transaccion() const;
};
