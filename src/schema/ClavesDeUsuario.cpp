/*
 * Stores and checks salted PBKDF2-HMAC-SHA256 password hashes per login, in a table that is
 * created the first time a password is stored. Every entry point first asks existeTabla, so a
 * database that never stored a password reads as holding none. Logins are trimmed and upper-cased
 * on every write and lookup. verificaClaveDeUsuario reads the iteration count and salt back from
 * the stored text and re-derives the key with them, so hashes written with another count still
 * verify.
 */
#include "schema/ClavesDeUsuario.h"

#include "db/Consulta.h"

#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// Iteration count written into every new hash; stored hashes carry their own count, so changing
// this affects only passwords saved afterwards.
constexpr int kIteraciones = 120000;

// Looks the name up in the engine's relation catalogue, where unquoted names are kept in upper
// case; that is why the constant is upper-cased.
bool existeTabla(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral("Select 1 From Rdb$Relations Where Rdb$Relation_Name = :Tabla"));
    q.param(QStringLiteral("Tabla"), kTablaDeClaves.toUpper());
    return q.primera().has_value();
}

void creaTabla(const Conexion& cx)
{
    // Checking first lets every call to guardaClaveDeUsuario go through here without a second
    // Create Table failing.
    if (existeTabla(cx))
        return;
    Transaccion tr(cx);
    // No grant on purpose: only SYSDBA (the owner) reads it.
    Consulta(tr, QStringLiteral("Create Table ClavesDeUsuario (Login VarChar(20) Not Null Primary Key, "
                                "Hash VarChar(200) Not Null, FechaUltimaModificacion Timestamp Default Current_Timestamp)"),
             Consulta::SinParametros)
        .ejecuta();
    tr.commit();
}

// Produces 32 bytes, the SHA-256 output size. A failed OpenSSL call becomes ErrorBD, so a caller
// never stores or compares an all-zero buffer.
QByteArray deriva(const QString& clave, const QByteArray& sal, int iteraciones)
{
    const QByteArray texto = clave.toUtf8();
    QByteArray salida(32, '\0');
    if (PKCS5_PBKDF2_HMAC(texto.constData(), static_cast<int>(texto.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()), static_cast<int>(sal.size()),
                          iteraciones, EVP_sha256(), static_cast<int>(salida.size()),
                          reinterpret_cast<unsigned char*>(salida.data())) != 1)
        throw ErrorBD(QStringLiteral("No se pudo calcular la clave"));
    return salida;
}

} // namespace

QString hashDeClave(const QString& clave, const QByteArray& sal, int iteraciones)
{
    // Iterations in decimal, then salt and key as lowercase hex, joined by '$'. With the 16-byte
    // salt and 32-byte key used here, the text is the count, 32 hex digits and 64 hex digits.
    return QStringLiteral("%1$%2$%3")
        .arg(iteraciones)
        .arg(QString::fromLatin1(sal.toHex()), QString::fromLatin1(deriva(clave, sal, iteraciones).toHex()));
}

void guardaClaveDeUsuario(const Conexion& cx, const QString& login, const QString& clave)
{
    creaTabla(cx);
    // 16 bytes is exactly four quint32 words, so generate() fills the whole salt from the system
    // source and writes nothing past it.
    QByteArray sal(16, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(sal.data()),
                                         reinterpret_cast<quint32*>(sal.data() + sal.size()));
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Update Or Insert Into ClavesDeUsuario (Login, Hash, FechaUltimaModificacion) "
                                  "Values (:Login, :Hash, Current_Timestamp) Matching (Login)"));
    // Update Or Insert keyed on Login replaces an earlier hash instead of adding a second row. "
    // admin" and "ADMIN" land on the same row.
    q.param(QStringLiteral("Login"), login.trimmed().toUpper())
        .param(QStringLiteral("Hash"), hashDeClave(clave, sal, kIteraciones))
        .ejecuta();
    tr.commit();
}

void suprimeClaveDeUsuario(const Conexion& cx, const QString& login)
{
    if (!existeTabla(cx))
        return;
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Delete From ClavesDeUsuario Where Login = :Login"));
    q.param(QStringLiteral("Login"), login.trimmed().toUpper()).ejecuta();
    tr.commit();
}

ResultadoDeClave verificaClaveDeUsuario(const Conexion& cx, const QString& login, const QString& clave)
{
    if (!existeTabla(cx))
        return ResultadoDeClave::SinClaves;
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // An existing but empty table counts as having no passwords, so removing the last hash turns
    // checking off again.
    if (Consulta(tr, QStringLiteral("Select Count(*) From ClavesDeUsuario")).primera().value()[0].toInt() == 0)
        return ResultadoDeClave::SinClaves;
    Consulta q(tr, QStringLiteral("Select Hash From ClavesDeUsuario Where Login = :Login"));
    q.param(QStringLiteral("Login"), login.trimmed().toUpper());
    const auto f = q.primera();
    // Once any hash exists, a login with none is refused rather than let through.
    if (!f)
        return ResultadoDeClave::Incorrecta;
    const QStringList partes = (*f)[0].toString().split(u'$');
    bool ok = false;
    const int iteraciones = partes.value(0).toInt(&ok);
    // A stored value that does not split into three parts with a positive count is answered as a
    // wrong password, not as an error.
    if (partes.size() != 3 || !ok || iteraciones <= 0)
        return ResultadoDeClave::Incorrecta;
    const QByteArray esperado = QByteArray::fromHex(partes[2].toLatin1());
    const QByteArray calculado = deriva(clave, QByteArray::fromHex(partes[1].toLatin1()), iteraciones);
    // The sizes are compared first because CRYPTO_memcmp compares a fixed length; its time does
    // not depend on which byte differs.
    if (esperado.size() != calculado.size() ||
        CRYPTO_memcmp(esperado.constData(), calculado.constData(), static_cast<size_t>(esperado.size())) != 0)
        return ResultadoDeClave::Incorrecta;
    return ResultadoDeClave::Correcta;
}
