/*
 * Reads, writes and searches the company list kept as an INI file, one numbered section per
 * company. LeeEmpresas scans sections 1 to 100 and keeps each one that has a Num key.
 * EscribeEmpresas renumbers the rows from 1 and rewrites the whole file with owner-only
 * permissions. Registrada checks a login's fields against each row. A list read and then written
 * back loses gaps in its numbering: sections 2 and 5 come back as 1 and 2.
 */
#include "app/ListaEmpresas.h"

#include "platform/ArchivoIni.h"

#include <QFile>

QString rutaListaDeEmpresas(const QString& directorioPrograma)
{
    // The directory is joined as is, so it must already end with its separator.
    return directorioPrograma + QStringLiteral("Empresas25.ini");
}

std::vector<EmpresaListada> LeeEmpresas(const QString& ruta)
{
    std::vector<EmpresaListada> r;
    // A missing file gives an empty list, not an error.
    if (!QFile::exists(ruta))
        return r;
    ArchivoIni ini(ruta);
    // Sections above 100 are never read, so a file written with more than 100 rows loses the rest
    // on the next read.
    for (int i = 1; i <= 100; ++i) {
        const QString s = QString::number(i);
        if (!ini.existeClave(s, QStringLiteral("Num")))
            continue;
        EmpresaListada e;
        // The section number is passed as leeEntero's fallback value.
        e.Num = ini.leeEntero(s, QStringLiteral("Num"), i);
        e.RazonSocial = ini.leeCadena(s, QStringLiteral("RazonSocial"));
        e.Servidor = ini.leeCadena(s, QStringLiteral("Servidor"));
        e.DataBase = ini.leeCadena(s, QStringLiteral("DataBase"));
        e.NombreDeUsuario = ini.leeCadena(s, QStringLiteral("NombreDeUsuario"));
        e.ClaveDeAcceso = ini.leeCadena(s, QStringLiteral("ClaveDeAcceso"));
        r.push_back(e);
    }
    return r;
}

bool EscribeEmpresas(const QString& ruta, const std::vector<EmpresaListada>& filas)
{
    ArchivoIni ini;
    int n = 0;
    for (const EmpresaListada& e : filas) {
        // Rows are numbered by their position in filas; their own Num fields are not used.
        const QString s = QString::number(++n);
        ini.escribeEntero(s, QStringLiteral("Num"), n);
        ini.escribeCadena(s, QStringLiteral("RazonSocial"), e.RazonSocial);
        ini.escribeCadena(s, QStringLiteral("Servidor"), e.Servidor);
        ini.escribeCadena(s, QStringLiteral("DataBase"), e.DataBase);
        ini.escribeCadena(s, QStringLiteral("NombreDeUsuario"), e.NombreDeUsuario);
        ini.escribeCadena(s, QStringLiteral("ClaveDeAcceso"), e.ClaveDeAcceso);
    }
    QFile f(ruta);
    // Passwords are in it, enciphered or not: owner only, from the first byte.
    const auto soloDueno = QFile::ReadOwner | QFile::WriteOwner;
    // The permissions given to open apply only when the file is created, so an existing file is
    // narrowed before it is opened.
    if (f.exists())
        f.setPermissions(soloDueno);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, soloDueno))
        return false;
    const QByteArray bytes = ini.contenido();
    // A short write counts as a failure.
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok;
}

bool Registrada(const std::vector<EmpresaListada>& filas, const QString& razonSocial, const QString& servidor,
                const QString& baseDeDatos, const QString& login, const QString& claveCifrada)
{
    // Example: " acme sa" and "ACME SA" are equal here.
    auto igual = [](const QString& a, const QString& b) {
        return a.trimmed().toUpper() == b.trimmed().toUpper();
    };
    for (const EmpresaListada& e : filas) {
        if (igual(e.RazonSocial, razonSocial) && igual(e.Servidor, servidor) && igual(e.DataBase, baseDeDatos) &&
            igual(e.NombreDeUsuario, login) && e.ClaveDeAcceso == claveCifrada)
            return true;
    }
    return false;
}
