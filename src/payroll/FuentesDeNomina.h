#pragma once

// Where the payroll imports read from: a table of the payroll company on
// SQL Server (through ODBC) or a Paradox table file; and the copy of its
// employees, departments, positions and incident types into the company.

#include "db/Conexion.h"
#include "db/Valor.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// The rows of one payroll table, read forward.
class FuenteDeNomina {
public:
    virtual ~FuenteDeNomina() = default;
    // Moves to the next row; false after the last.
    virtual bool siguiente() = 0;
    // A field of the current row by name, any case; null when absent.
    virtual QVariant campo(const QString& nombre) const = 0;
    virtual QStringList campos() const = 0;
};

// Rows already read from a source, field names kept in upper case.
class FilasLeidas : public FuenteDeNomina {
public:
    QStringList nombres;
    std::vector<std::vector<QVariant>> filas;
    int actual = -1;

    bool siguiente() override;
    QVariant campo(const QString& nombre) const override;
    QStringList campos() const override { return nombres; }
};

// The ODBC connection string: every value that holds ";", "{", "=" or blanks
// at its edges goes in braces. A value holding "}" cannot be written and is
// refused (ErrorBD) before any connection is tried.
struct DatosOdbc {
    QString driver = QStringLiteral("FreeTDS");
    QString servidor = QString();
    QString baseDeDatos = QString();
    QString usuario = QString();
    QString clave = QString();  // kept in memory only
};
inline const QString kCaracterLlave = QStringLiteral("Los datos de conexión no pueden contener el carácter }");
QString CadenaOdbc(const DatosOdbc& d);
// The checks "Conectar" makes before connecting: the message of the first
// missing value, or empty.
inline const QString kFaltaServidor = QStringLiteral("Falta definir el Servidor");
inline const QString kFaltaBaseDeDatos = QStringLiteral("Falta definir la base de datos");
inline const QString kFaltaUsuario = QStringLiteral("Falta el usuario");
inline const QString kSinConexion = QStringLiteral("No se ha establecido una conexión");
QString FaltaDatoOdbc(const DatosOdbc& d);

// One ODBC connection of a payroll window, alive as long as this object.
class ConexionOdbc {
public:
    ConexionOdbc();
    ~ConexionOdbc();
    ConexionOdbc(const ConexionOdbc&) = delete;
    ConexionOdbc& operator=(const ConexionOdbc&) = delete;

    // Connects with a full connection string; throws ErrorBD with the
    // driver's text.
    void abre(const QString& cadena);
    void cierra();
    bool abierta() const;
    // The rows of a select; throws ErrorBD.
    std::unique_ptr<FuenteDeNomina> consulta(const QString& sql) const;
    // A statement without rows (the tests build their tables with it).
    void ejecuta(const QString& sql) const;

private:
    QString nombre_;
};

// A Paradox table file opened for reading.
class TablaParadox : public FuenteDeNomina {
public:
    TablaParadox();
    ~TablaParadox() override;
    TablaParadox(const TablaParadox&) = delete;
    TablaParadox& operator=(const TablaParadox&) = delete;

    // Throws ErrorBD when the file is not a readable Paradox table.
    void abre(const QString& ruta);
    void cierra();
    bool abierta() const { return doc_ != nullptr; }
    QString ruta() const { return ruta_; }
    int registros() const;
    // Back before the first record.
    void primero() { actual_ = -1; }

    bool siguiente() override;
    QVariant campo(const QString& nombre) const override;
    QStringList campos() const override { return campos_; }

private:
    void* doc_ = nullptr;
    QString ruta_;
    QStringList campos_;
    int actual_ = -1;
    std::vector<QVariant> fila_;
};

// The open dialog's filter for a table file name or pattern, as the file
// dialog reads it: "tb*.db (tb*.db)".
QString FiltroDeArchivoDeTabla(const QString& patron);

// The four imports.
enum class TipoDeImportacion { Empleados, Departamentos, Puestos, Incidencias };

struct ResultadoDeImportacion {
    int registros = 0;  // rows inserted or updated
    QString error;      // "Error al actualizar los datos.\r\r" + text; empty when all went in
};

// Walks the source from its current position: each row (that passes
// `acepta`) updates the company row of its key or inserts it, in its own
// transaction; the first error stops the walk and earlier rows stay.
// `avance` is told each row read.
ResultadoDeImportacion ImportaDeNomina(const Conexion& cx, TipoDeImportacion tipo, FuenteDeNomina& fuente,
                                       const std::function<bool(const FuenteDeNomina&)>& acepta = {},
                                       const std::function<void(int)>& avance = {});

// One company row an import writes: its table, key column and columns with
// their values, the key first.
struct RegistroDeImportacion {
    QString tabla;
    QString llave;
    std::vector<std::pair<QString, Valor>> columnas;
};

using MapeoDeNomina = std::function<RegistroDeImportacion(const FuenteDeNomina&)>;
// The same walk with the caller's mapping. `acepta` also learns whether the
// key is already in the company; `alInsertar` runs after a row was inserted
// and its error (ErrorBD) stops the walk like a failed write.
ResultadoDeImportacion ImportaRegistros(const Conexion& cx, FuenteDeNomina& fuente, const MapeoDeNomina& mapeo,
                                        const std::function<bool(const FuenteDeNomina&, bool existe)>& acepta = {},
                                        const std::function<void(int)>& avance = {},
                                        const std::function<void(const RegistroDeImportacion&)>& alInsertar = {});
// A field read for a mapping: text trimmed; an integer (also from text, 0
// when null); a date or timestamp (also from ISO text; null when empty).
QString CampoTexto(const FuenteDeNomina& f, const QString& nombre);
int CampoEntero(const FuenteDeNomina& f, const QString& nombre);
Valor CampoFecha(const FuenteDeNomina& f, const QString& nombre);

// The select of each payroll table on the server.
QString SentenciaDeTabla(TipoDeImportacion tipo);
// "NOM10001" and the like.
QString NombreDeTabla(TipoDeImportacion tipo);
