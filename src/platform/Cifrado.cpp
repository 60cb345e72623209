/*
 * Wraps OpenSSL's two-key DES-EDE in ECB mode for the password field. cifraClave converts the
 * password to Windows-1252 bytes, pads them, encrypts them with a key that llaveDeFrase derives
 * from the passphrase, and Base64-encodes the result. descifraClave undoes these steps in reverse
 * and returns nullopt at the first one that fails. The cipher object is fetched once and shared by
 * every call.
 */
#include "platform/Cifrado.h"

#include "platform/Codificacion.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int tamBloque = 8;
constexpr int tamLlave = 16;

// Domain prefix so this key never equals a plain hash of the passphrase
// used anywhere else.
constexpr char prefijoLlave[] = "Chelvo/Empresas25/";

// Fetched once and kept for the life of the program. Two-key DES-EDE sits in
// OpenSSL 3's default provider; some builds move it to "legacy", so that one
// is loaded only when the default lookup fails (retaining the default one).
EVP_CIPHER* cifradorEde()
{
    static EVP_CIPHER* const cifrador = [] {
        EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr);
        if (!c && OSSL_PROVIDER_try_load(nullptr, "legacy", 1))
            c = EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr);
        return c;
    }();
    // The static is computed only once, so a failed fetch is not retried and every later call
    // throws.
    if (!cifrador)
        throw std::runtime_error("OpenSSL no ofrece el cifrado DES-EDE-ECB");
    return cifrador;
}

void compruebaLlave(const QByteArray& llave)
{
    if (llave.size() != tamLlave)
        throw std::invalid_argument("La llave de Triple-DES debe tener 16 bytes");
}

// Runs whole blocks through DES-EDE-ECB with OpenSSL's padding off: the
// padding here is LockBox's, done by the callers.
QByteArray ede(const QByteArray& entrada, const QByteArray& llave, bool cifrar)
{
    struct Libera { void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); } };
    std::unique_ptr<EVP_CIPHER_CTX, Libera> ctx(EVP_CIPHER_CTX_new());
    // Leaves a block of spare room because EVP_CipherUpdate may write more than its input; with
    // padding off the output equals the input length, and the buffer is truncated to it below.
    QByteArray salida(entrada.size() + tamBloque, Qt::Uninitialized);
    int n = 0;
    int fin = 0;
    const auto* llaveU = reinterpret_cast<const unsigned char*>(llave.constData());
    auto* sal = reinterpret_cast<unsigned char*>(salida.data());
    // With padding off, EVP_CipherFinal_ex fails unless the input is made of whole blocks, which
    // both callers guarantee.
    const bool ok = ctx
        && EVP_CipherInit_ex2(ctx.get(), cifradorEde(), llaveU, nullptr, cifrar ? 1 : 0, nullptr)
        && EVP_CIPHER_CTX_set_padding(ctx.get(), 0)
        && EVP_CipherUpdate(ctx.get(), sal, &n,
                            reinterpret_cast<const unsigned char*>(entrada.constData()),
                            int(entrada.size()))
        && EVP_CipherFinal_ex(ctx.get(), sal + n, &fin);
    if (!ok)
        throw std::runtime_error("Falló el cifrado Triple-DES de OpenSSL");
    salida.truncate(n + fin);
    return salida;
}

}  // namespace

QByteArray cifraTDES(const QByteArray& claro, const QByteArray& llave16)
{
    compruebaLlave(llave16);
    const qsizetype resto = claro.size() % tamBloque;
    QByteArray bloques = claro;
    // A 5-byte input gains 3 zeros and the last is set to 5. An 8-byte input has a remainder of 0
    // and gains 8 zeros ending in 0, giving 16 bytes.
    bloques.append(tamBloque - resto, '\0');
    bloques[bloques.size() - 1] = char(resto);
    return ede(bloques, llave16, true);
}

std::optional<QByteArray> descifraTDES(const QByteArray& cifrado, const QByteArray& llave16)
{
    compruebaLlave(llave16);
    if (cifrado.isEmpty() || cifrado.size() % tamBloque != 0)
        return std::nullopt;
    QByteArray claro = ede(cifrado, llave16, false);
    const int enUltimo = static_cast<unsigned char>(claro.back());
    if (enUltimo >= tamBloque)
        return std::nullopt;
    // Keeps every block but the last, plus the count's bytes of the last: 8 bytes ending in 5 give
    // 5, and 16 bytes ending in 0 give 8.
    claro.truncate(claro.size() - tamBloque + enUltimo);
    return claro;
}

QByteArray llaveDeFrase(const QString& frase)
{
    const QByteArray datos = QByteArray(prefijoLlave) + frase.toUtf8();
    unsigned char resumen[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (!EVP_Digest(datos.constData(), size_t(datos.size()), resumen, &largo, EVP_sha256(), nullptr))
        throw std::runtime_error("Falló el resumen SHA-256 de OpenSSL");
    // SHA-256 yields 32 bytes, so the first tamLlave bytes always exist.
    return QByteArray(reinterpret_cast<const char*>(resumen), tamLlave);
}

QString cifraClave(const QString& clave, const QString& frase)
{
    bool exacto = true;
    const QByteArray bytes = aWindows1252(clave, &exacto);
    if (!exacto)
        throw std::invalid_argument(
            "La clave tiene caracteres que no se pueden guardar en Windows-1252");
    return QString::fromLatin1(cifraTDES(bytes, llaveDeFrase(frase)).toBase64());
}

std::optional<QString> descifraClave(const QString& base64, const QString& frase)
{
    const QString texto = base64.trimmed();
    // Non-ASCII characters cannot be Base64, so such text is rejected before toLatin1 narrows it.
    for (QChar c : texto)
        if (c.unicode() >= 0x80)
            return std::nullopt;
    const auto decodificado =
        QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return std::nullopt;
    const auto claro = descifraTDES(*decodificado, llaveDeFrase(frase));
    if (!claro)
        return std::nullopt;
    return deWindows1252(*claro);
}
