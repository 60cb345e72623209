/*
 * Wraps the Firebird object API. Conexion::abre and crea build a parameter block and attach,
 * Transaccion starts transactions from a cached parameter block, and helper functions sort server
 * errors into conflicts and lost connections so that reintenta can repeat work. Conexion and
 * Transaccion are thin handles over shared ConexionImpl and TransaccionImpl objects, and each
 * TransaccionImpl keeps its ConexionImpl. Destruction undoes the open state: a TransaccionImpl
 * rolls back whatever is still active and a ConexionImpl detaches. commit and dropDatabase clear
 * the stored interface so those destructors skip it.
 */
#include "db/Conexion.h"

#include "db/Consulta.h"
#include "db/Internos.h"

#include <ibase.h>

#include <QFile>
#include <QRegularExpression>

#include <cerrno>

using namespace Firebird;
using fbx::llama;

namespace {

// Turns the connection string into the local 8-bit file-name encoding, which is what
// attachDatabase and createDatabase receive.
QByteArray cadenaLocal(const ParametrosConexion& p)
{
    return QFile::encodeName(p.cadena());
}

// Empty user, password or character set fields are left out of the block entirely rather than sent
// as empty strings.
void agregaCredenciales(fbx::Bloque& dpb, const ParametrosConexion& p)
{
    if (!p.usuario.isEmpty())
        dpb.texto(isc_dpb_user_name, fbx::aLatin1(p.usuario));
    if (!p.clave.isEmpty())
        dpb.texto(isc_dpb_password, fbx::aLatin1(p.clave));
    if (!p.juegoDeCaracteres.isEmpty())
        dpb.texto(isc_dpb_lc_ctype, p.juegoDeCaracteres.toLatin1());
}

// An unreachable server gives up after this long instead of the system's
// own TCP time-out (about half a minute).
constexpr int kSegundosParaConectar = 10;

// Marked noreturn so that callers can use it on paths that would otherwise have to return a value.
[[noreturn]] void sinConexion()
{
    throw ErrorBD(QStringLiteral("No hay conexión con la base de datos"));
}

} // namespace

// Both blocks are built once, as function statics, and returned by reference, so the bytes stay
// valid while startTransaction reads them. Both are read committed with record versions; only the
// write block asks to wait on locks, for up to 10 seconds.
const QByteArray& bloqueTransaccion(ModoTransaccion modo)
{
    auto construye = [](bool escritura) {
        fbx::Bloque b(IXpbBuilder::TPB);
        b.marca(escritura ? isc_tpb_write : isc_tpb_read);
        b.marca(isc_tpb_read_committed).marca(isc_tpb_rec_version);
        if (escritura)
            b.marca(isc_tpb_wait).entero(isc_tpb_lock_timeout, 10);
        // The builder dies with the lambda, so its bytes are copied out.
        return QByteArray(reinterpret_cast<const char*>(b.datos()), static_cast<int>(b.longitud()));
    };
    static const QByteArray rw = construye(true);
    static const QByteArray ro = construye(false);
    return modo == ModoTransaccion::SoloLectura ? ro : rw;
}


// Example: servidor "  srv  " and baseDeDatos "/data/x.fdb" give "srv:/data/x.fdb"; a blank
// servidor gives "/data/x.fdb".
QString ParametrosConexion::cadena() const
{
    const QString s = servidor.trimmed();
    return s.isEmpty() ? baseDeDatos : s + u':' + baseDeDatos;
}

// Runs once no Conexion copy or transaction holds this object any more, and detaches only if an
// attachment is still stored.
ConexionImpl::~ConexionImpl()
{
    if (att)
        fbx::termina(att, [](auto* a, auto* st) { a->detach(st); });
}

// Throws instead of returning null, so callers can use the result directly.
IAttachment* ConexionImpl::attachment() const
{
    if (!att)
        sinConexion();
    return att;
}

// The groups are tested in order and the first match wins, so a network code outranks a refused
// login. Example: isc_login yields "El servidor rechazó…" + '\r' + the server text; an unmatched
// error yields the server text unchanged.
QString explicaFalloDeConexion(const ParametrosConexion& p, const ErrorBD& e)
{
    const QString servidor = p.servidor.trimmed();
    QString frase;
    if (e.tieneCodigo(isc_network_error) || e.tieneCodigo(isc_net_connect_err) || e.tieneCodigo(isc_net_lookup_err)) {
        frase = QStringLiteral("No se pudo conectar con el servidor de bases de datos «%1»: revise el nombre del "
                               "servidor, la red y que el servicio de Firebird esté iniciado.")
                    .arg(servidor);
    } else if (e.tieneCodigo(isc_login)) {
        frase = QStringLiteral("El servidor rechazó el nombre de usuario o la contraseña.");
    } else if (e.tieneCodigo(isc_io_error) &&
               (e.errorDelSistema() == ENOENT || e.errorDelSistema() == ENOTDIR ||
                // A remote server sends the system's text, not its number.
                (e.errorDelSistema() == 0 && e.mensaje().contains(QStringLiteral("No such file or directory"))))) {
        frase = servidor.isEmpty()
                    ? QStringLiteral("No se encontró el archivo de la base de datos «%1».").arg(p.baseDeDatos)
                    : QStringLiteral("No se encontró el archivo de la base de datos «%1» en el servidor «%2».")
                          .arg(p.baseDeDatos, servidor);
    } else if (e.tieneCodigo(isc_already_opened) ||
               (e.tieneCodigo(isc_io_error) &&
                (e.errorDelSistema() == EAGAIN || e.errorDelSistema() == EWOULDBLOCK || e.errorDelSistema() == EBUSY))) {
        frase = QStringLiteral("El archivo de la base de datos «%1» está en uso por otro programa: ciérrelo, o "
                               "conéctese a través del servidor que lo tiene abierto.")
                    .arg(p.baseDeDatos);
    }
    return frase.isEmpty() ? e.mensaje() : frase + u'\r' + e.mensaje();
}

bool esConflicto(const ErrorBD& e)
{
    return e.tieneCodigo(isc_lock_conflict) || e.tieneCodigo(isc_update_conflict) || e.tieneCodigo(isc_deadlock) ||
           e.tieneCodigo(isc_lock_timeout);
}

bool esConexionPerdida(const ErrorBD& e)
{
    return e.tieneCodigo(isc_network_error) || e.tieneCodigo(isc_net_read_err) || e.tieneCodigo(isc_net_write_err) ||
           e.tieneCodigo(isc_conn_lost) || e.tieneCodigo(isc_att_shutdown) || e.tieneCodigo(isc_shutdown);
}

// Trace with intentos = 3: attempt 1 fails with a conflict and the loop goes on; attempt 2 loses
// the connection, so cx is closed; attempt 3 reattaches with p and runs again. If abre fails
// inside the try, that also uses up an attempt. With intentos ≤ 1 the first error goes straight to
// the caller.
void reintenta(Conexion& cx, const std::function<void(const Conexion&)>& trabajo, int intentos)
{
    // Captured before the loop because, once cierra() has reset cx, parametros() would throw.
    const ParametrosConexion p = cx.parametros();
    for (int i = 1;; ++i) {
        try {
            if (!cx.activa())
                cx = Conexion::abre(p);
            trabajo(cx);
            return;
        } catch (const ErrorBD& e) {
            if (i >= intentos || !(esConflicto(e) || esConexionPerdida(e)))
                throw;
            // Closing this copy makes activa() false, so the next pass reattaches.
            if (esConexionPerdida(e))
                cx.cierra();
        }
    }
}

// Dialect 3 and a ten-second connect limit are always sent; a role is sent only when one is given.
Conexion Conexion::abre(const ParametrosConexion& p)
{
    fbx::Bloque dpb(IXpbBuilder::DPB);
    agregaCredenciales(dpb, p);
    dpb.entero(isc_dpb_sql_dialect, 3);
    dpb.entero(isc_dpb_connect_timeout, kSegundosParaConectar);
    if (!p.rol.isEmpty())
        dpb.texto(isc_dpb_sql_role_name, fbx::aLatin1(p.rol));
    auto impl = std::make_shared<ConexionImpl>();
    impl->parametros = p;
    const QByteArray cadena = cadenaLocal(p);
    try {
        impl->att = llama([&](auto* st) {
            return fbx::proveedor()->attachDatabase(st, cadena.constData(), dpb.longitud(), dpb.datos());
        });
    } catch (const ErrorBD& e) {
        // Only the message is replaced. The codes, sqlcode, sqlstate and system error are kept, so
        // esConflicto and esConexionPerdida still work on the rethrown error.
        throw ErrorBD(explicaFalloDeConexion(p, e), e.sqlcode(), e.codigos(), e.sqlstate(), e.errorDelSistema());
    }
    Conexion cx;
    cx.impl_ = std::move(impl);
    return cx;
}

// Unlike abre, this sends no connect limit and no role, and a failure reaches the caller with the
// server's own message.
Conexion Conexion::crea(const ParametrosConexion& p, int tamanoPagina)
{
    fbx::Bloque dpb(IXpbBuilder::DPB);
    agregaCredenciales(dpb, p);
    dpb.entero(isc_dpb_sql_dialect, 3);
    dpb.entero(isc_dpb_page_size, tamanoPagina);
    dpb.texto(isc_dpb_set_db_charset, QByteArrayLiteral("ISO8859_1"));
    auto impl = std::make_shared<ConexionImpl>();
    impl->parametros = p;
    const QByteArray cadena = cadenaLocal(p);
    impl->att = llama([&](auto* st) {
        return fbx::proveedor()->createDatabase(st, cadena.constData(), dpb.longitud(), dpb.datos());
    });
    // A local database file is guarded by its permissions alone.
    if (p.servidor.trimmed().isEmpty())
        QFile::setPermissions(p.baseDeDatos, QFile::ReadOwner | QFile::WriteOwner);
    Conexion cx;
    cx.impl_ = std::move(impl);
    return cx;
}

bool Conexion::activa() const
{
    return impl_ && impl_->att;
}

void Conexion::cierra()
{
    impl_.reset();
}

const ParametrosConexion& Conexion::parametros() const
{
    if (!impl_)
        sinConexion();
    return impl_->parametros;
}

// Each entry in the reply is one tag byte, a two-byte length n, then n value bytes. The loop stops
// at isc_info_end, at a truncated or error tag, or at the end of the buffer. A field whose tag
// never appears stays 0.
VersionOds Conexion::versionOds() const
{
    if (!impl_)
        sinConexion();
    const unsigned char items[] = {isc_info_ods_version, isc_info_ods_minor_version, isc_info_end};
    unsigned char buf[64] = {};
    llama([&](auto* st) { impl_->attachment()->getInfo(st, sizeof items, items, sizeof buf, buf); });
    VersionOds v;
    for (const unsigned char* p = buf; p < buf + sizeof buf && *p != isc_info_end;) {
        const unsigned char item = *p++;
        const int n = static_cast<int>(fbx::leeEntero(p, 2));
        p += 2;
        if (item == isc_info_ods_version)
            v.mayor = static_cast<int>(fbx::leeEntero(p, n));
        else if (item == isc_info_ods_minor_version)
            v.menor = static_cast<int>(fbx::leeEntero(p, n));
        else if (item == isc_info_truncated || item == isc_info_error)
            break;
        p += n;
    }
    return v;
}

void Conexion::eliminaBaseDeDatos()
{
    if (!impl_)
        sinConexion();
    llama([&](auto* st) { impl_->attachment()->dropDatabase(st); });
    // Clearing att before reset keeps ~ConexionImpl from detaching an interface that was already
    // released.
    impl_->att = nullptr;  // dropDatabase released the interface
    impl_.reset();
}

TransaccionImpl::~TransaccionImpl()
{
    rollback();
}

// Refuses to start twice, so an active transaction handle is never overwritten.
void TransaccionImpl::inicia()
{
    if (tra)
        throw ErrorBD(QStringLiteral("La transacción ya está activa"));
    const QByteArray& b = bloqueTransaccion(modo);
    tra = llama([&](auto* st) {
        return cx->attachment()->startTransaction(st, static_cast<unsigned>(b.size()),
                                                  reinterpret_cast<const unsigned char*>(b.constData()));
    });
}

// Does nothing when no transaction is active, so both destructors can call it after a commit or
// rollback.
void TransaccionImpl::rollback()
{
    if (!tra)
        return;
    // When the attachment is gone the server drops the work anyway.
    fbx::termina(tra, [](auto* t, auto* st) { t->rollback(st); });
    tra = nullptr;
}

ITransaction* TransaccionImpl::transaccion() const
{
    if (!tra)
        throw ErrorBD(QStringLiteral("La transacción no está activa"));
    return tra;
}

Transaccion::Transaccion(const Conexion& cx, ModoTransaccion modo)
{
    if (!cx.activa())
        sinConexion();
    impl_ = std::make_shared<TransaccionImpl>();
    impl_->cx = cx.impl();
    impl_->modo = modo;
    impl_->inicia();
}

Transaccion::~Transaccion()
{
    if (impl_)
        impl_->rollback();
}

Transaccion::Transaccion(Transaccion&&) noexcept = default;

// Rolls back this object's own work before taking over the other's; the self-check keeps a
// self-assignment from rolling back its own transaction.
Transaccion& Transaccion::operator=(Transaccion&& o) noexcept
{
    if (this != &o) {
        if (impl_)
            impl_->rollback();
        impl_ = std::move(o.impl_);
    }
    return *this;
}

void Transaccion::inicia()
{
    impl_->inicia();
}

void Transaccion::commit()
{
    ITransaction* t = impl_->transaccion();
    llama([&](auto* st) { t->commit(st); });
    // With tra cleared, the destructors skip the rollback and inicia() can start a new one.
    impl_->tra = nullptr;  // commit released the interface
}

// Keeps tra, so the same transaction stays active after the commit.
void Transaccion::commitRetaining()
{
    ITransaction* t = impl_->transaccion();
    llama([&](auto* st) { t->commitRetaining(st); });
}

// Unlike TransaccionImpl::rollback, this throws when nothing is active.
void Transaccion::rollback()
{
    ITransaction* t = impl_->transaccion();
    llama([&](auto* st) { t->rollback(st); });
    impl_->tra = nullptr;
}

bool Transaccion::activa() const
{
    return impl_ && impl_->tra;
}

ModoTransaccion Transaccion::modo() const
{
    return impl_->modo;
}

Conexion Transaccion::conexion() const
{
    return Conexion::deImpl(impl_->cx);
}

// The generator name is spliced into the statement text rather than bound, so it must be a letter
// followed by up to 30 letters, digits, '_' or '$'. "GEN_EMPLEADOS" passes; "gen-1" throws. The
// value is the first column of the first row.
qint64 siguienteValor(Transaccion& tr, const QString& generador, int incremento)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!identificador.match(generador).hasMatch())
        throw ErrorBD(QStringLiteral("Nombre de generador no válido: «%1»").arg(generador));
    Consulta q(tr, QStringLiteral("Select Gen_Id(%1, %2) From RDB$Database").arg(generador).arg(incremento),
               Consulta::SinParametros);
    return q.filas().at(0)[0].toLongLong();
}
