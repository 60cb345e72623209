#pragma once

#include "db/ErrorBD.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct UsuarioServidor {
    QString login;
    QString clave;  // only sent, never read back
    QString nombre;
    QString segundoNombre;
    QString apellido;
    bool administrador = false;
};

// The server's services manager: server version and the server's users.
// A blank server means this computer's embedded engine.
class Servicios {
public:
    Servicios(const QString& servidor, const QString& usuario, const QString& clave);
    ~Servicios();
    Servicios(const Servicios&) = delete;
    Servicios& operator=(const Servicios&) = delete;

    // e.g. "LI-V3.0.11.33637 Firebird 3.0"
    QString versionServidor();

    void agregaUsuario(const UsuarioServidor& u);
    // Changes names and, when `clave` is not blank, the password.
    void modificaUsuario(const UsuarioServidor& u);
    void suprimeUsuario(const QString& login);
    std::vector<UsuarioServidor> usuarios();
    std::optional<UsuarioServidor> usuario(const QString& login);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
