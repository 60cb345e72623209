#pragma once

#include "db/ErrorBD.h"
#include "db/Valor.h"

#include <QString>
#include <functional>
#include <memory>

struct ConexionImpl;
struct TransaccionImpl;

struct ParametrosConexion {
    // Blank: this computer's embedded engine opens the file directly.
    // Otherwise the Firebird server ("localhost", "10.0.0.5", "host/3051").
    QString servidor;
    QString baseDeDatos;
    QString usuario;
    QString clave;
    QString rol;
    QString juegoDeCaracteres = QStringLiteral("ISO8859_1");

    // servidor + ":" + path, or the bare path for the embedded engine.
    QString cadena() const;
};

struct VersionOds {
    int mayor = 0;
    int menor = 0;
};

// One attachment to a company database. Copies share the attachment; it is
// closed when the last copy, transaction and statement using it are gone.
class Conexion {
public:
    Conexion() = default;
    static Conexion abre(const ParametrosConexion& p);
    // Creates an empty database: SQL dialect 3, the given page size and
    // ISO8859_1 as default character set. A local file is made mode 0600.
    static Conexion crea(const ParametrosConexion& p, int tamanoPagina = 4096);

    bool activa() const;
    void cierra();
    const ParametrosConexion& parametros() const;

    // On-disk structure version (database information items 32 and 33).
    VersionOds versionOds() const;
    // Drops the database file; the connection is closed afterwards.
    void eliminaBaseDeDatos();

    std::shared_ptr<ConexionImpl> impl() const { return impl_; }
    static Conexion deImpl(std::shared_ptr<ConexionImpl> impl)
    {
        Conexion c;
        c.impl_ = std::move(impl);
        return c;
    }

private:
    std::shared_ptr<ConexionImpl> impl_;
};

// A person's reading of a failed attachment: a Spanish sentence for the
// usual causes (server unreachable, file missing, login refused, file in use
// by another program), then the server's own text. Other failures keep the
// server's text alone.
QString explicaFalloDeConexion(const ParametrosConexion& p, const ErrorBD& e);

// Another transaction held what this one needed (lock, update conflict,
// deadlock): the same work may simply be tried again.
bool esConflicto(const ErrorBD& e);
// The attachment is gone (network, server shut down): reconnect, then try again.
bool esConexionPerdida(const ErrorBD& e);

// Runs `trabajo` (one whole transaction of its own) on the connection,
// trying it again up to `intentos` times after a conflict, and after a lost
// connection on a new attachment with the same parameters. Any other error,
// or the last one, goes to the caller.
void reintenta(Conexion& cx, const std::function<void(const Conexion&)>& trabajo, int intentos = 3);

enum class ModoTransaccion { LecturaEscritura, SoloLectura };

// An explicit transaction: read committed, waiting up to ten seconds on a
// locked row. What is not committed is rolled back when the object dies.
// Any number may be open on one connection at once.
class Transaccion {
public:
    explicit Transaccion(const Conexion& cx, ModoTransaccion modo = ModoTransaccion::LecturaEscritura);
    ~Transaccion();
    Transaccion(Transaccion&&) noexcept;
    Transaccion& operator=(Transaccion&&) noexcept;
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Starts it again after a commit or a rollback.
    void inicia();
    void commit();
    void commitRetaining();
    void rollback();
    bool activa() const;
    ModoTransaccion modo() const;

    Conexion conexion() const;
    std::shared_ptr<TransaccionImpl> impl() const { return impl_; }

private:
    std::shared_ptr<TransaccionImpl> impl_;
};

// Next value of a generator (sequence), run in the given transaction.
qint64 siguienteValor(Transaccion& tr, const QString& generador, int incremento = 1);
