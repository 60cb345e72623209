#pragma once

#include <QString>
#include <vector>

// One company of the list file `Empresas25.ini`.
struct EmpresaListada {
    int Num = 0;
    QString RazonSocial;
    QString Servidor;
    QString DataBase;
    QString NombreDeUsuario;
    QString ClaveDeAcceso;  // enciphered, Base64
};

QString rutaListaDeEmpresas(const QString& directorioPrograma);

// Sections "1" to "100" in order; a section without `Num` is skipped.
std::vector<EmpresaListada> LeeEmpresas(const QString& ruta);

// Rewrites the file: every row as sections "1", "2", ... with `Num` equal to
// the section. The file is readable by its owner only. False when it could
// not be written (the old file stays).
bool EscribeEmpresas(const QString& ruta, const std::vector<EmpresaListada>& filas);

// Is this login already in the list: company name, server, database and
// login compared trimmed and without regard to case, the enciphered
// password exactly.
bool Registrada(const std::vector<EmpresaListada>& filas, const QString& razonSocial, const QString& servidor,
                const QString& baseDeDatos, const QString& login, const QString& claveCifrada);
