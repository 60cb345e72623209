#pragma once

#include "db/Conexion.h"

#include <QString>

// A private Firebird server on loopback for the tests that need TCP
// (services, server users, role grants). Started on first use, stopped when
// the test process ends (and by itself if the process dies).
class ServidorPrueba {
public:
    static ServidorPrueba& instancia();
    ~ServidorPrueba();

    QString servidor() const;     // "localhost/<port>"
    QString clave() const { return clave_; }  // its SYSDBA password
    // Folder for the files this server opens; embedded tests keep theirs apart.
    QString carpetaDatos() const;
    ParametrosConexion parametros(const QString& ruta, const QString& usuario = QStringLiteral("SYSDBA"),
                                  const QString& clave = {}, const QString& rol = {}) const;

private:
    ServidorPrueba();
    QString carpeta_;
    QString clave_;
    int puerto_ = 0;
};
