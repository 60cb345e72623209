/*
 * Tests the two-key triple-DES helpers and the per-installation program key. cifraTDES and
 * descifraTDES are checked against direct OpenSSL ECB calls. The plaintext is zero-filled to whole
 * 8-byte blocks, and the final byte holds how many data bytes the last block carries. cifraClave
 * and descifraClave wrap that scheme with a key that llaveDeFrase derives from a phrase, and they
 * exchange standard Base64 text. The ClavePrograma tests point usaArchivoClavePrograma at a
 * temporary path before each test and clear it afterwards, then check that clavePrograma creates,
 * reuses, rejects or makes private its key file.
 */
#include "platform/Cifrado.h"
#include "platform/ClavePrograma.h"

#include "support/ImprimeQt.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <stdexcept>

#include <sys/stat.h>

namespace {

// A 16-byte two-key key used by most tests; its first and second halves act as K1 and K2.
const QByteArray llave = QByteArray::fromHex("0123456789ABCDEFFEDCBA9876543210");

// Builds raw bytes from ints so that zero and high bytes need no string-literal escapes; each int
// is narrowed to char.
QByteArray bytesDe(std::initializer_list<int> valores)
{
    QByteArray bytes;
    for (int v : valores)
        bytes.append(char(v));
    return bytes;
}

// Straight OpenSSL, no padding: the reference the code under test must match.
QByteArray opensslEcb(const EVP_CIPHER* cifrador, const QByteArray& datos, const QByteArray& llaveCruda,
                      bool cifrar)
{
    // The output has 8 spare bytes for the final call. Padding is disabled, so the input must
    // already be whole blocks; otherwise ok is false and EXPECT_TRUE fails.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    QByteArray salida(datos.size() + 8, '\0');
    int n = 0;
    int fin = 0;
    const bool ok =
        EVP_CipherInit_ex2(ctx, cifrador, reinterpret_cast<const unsigned char*>(llaveCruda.constData()),
                           nullptr, cifrar ? 1 : 0, nullptr)
        && EVP_CIPHER_CTX_set_padding(ctx, 0)
        && EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(salida.data()), &n,
                            reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()))
        && EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(salida.data()) + n, &fin);
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_TRUE(ok);
    // Trimmed to the bytes that the update and final calls actually produced.
    salida.truncate(n + fin);
    return salida;
}

// Decrypts without undoing the length scheme, which exposes the exact block layout cifraTDES
// builds.
QByteArray descifraCrudo(const QByteArray& cifrado, const QByteArray& llaveCruda)
{
    return opensslEcb(EVP_des_ede_ecb(), cifrado, llaveCruda, false);
}

TEST(Cifrado, BloquesLlevanEnElUltimoByteCuantosDatosTienen)
{
    // For 9 bytes, the second block holds "9", six zeros and then 1, meaning one data byte in the
    // last block. For 8 bytes, a whole extra block of zeros is added, giving a count of 0.
    const struct { QByteArray claro; QByteArray bloques; } casos[] = {
        {"", bytesDe({0, 0, 0, 0, 0, 0, 0, 0})},
        {"abc", QByteArray("abc") + bytesDe({0, 0, 0, 0, 3})},
        {"1234567", QByteArray("1234567") + bytesDe({7})},
        {"12345678", QByteArray("12345678") + bytesDe({0, 0, 0, 0, 0, 0, 0, 0})},
        {"123456789", QByteArray("123456789") + bytesDe({0, 0, 0, 0, 0, 0, 1})},
        {bytesDe({0, 0x80, 0xFF}), bytesDe({0, 0x80, 0xFF, 0, 0, 0, 0, 3})},
    };
    for (const auto& caso : casos) {
        const QByteArray cifrado = cifraTDES(caso.claro, llave);
        ASSERT_EQ(cifrado.size(), caso.bloques.size()) << caso.claro.toHex().constData();
        EXPECT_EQ(descifraCrudo(cifrado, llave), caso.bloques) << caso.claro.toHex().constData();
        EXPECT_EQ(descifraTDES(cifrado, llave), caso.claro) << caso.claro.toHex().constData();
    }
}

TEST(Cifrado, EsTripleDesDeDosLlavesEde)
{
    // Published single-DES vector; EDE with K1 == K2 collapses to single DES.
    const QByteArray k = QByteArray::fromHex("0123456789ABCDEF");
    const QByteArray ahora = QByteArray::fromHex("4E6F772069732074");  // "Now is t"
    const QByteArray esperado = QByteArray::fromHex("3FA40E8A984D4815");
    // With K1 equal to K2, encrypt-decrypt-encrypt reduces to a single DES encryption, so the
    // first block must match the single-DES vector.
    EXPECT_EQ(cifraTDES(ahora, k + k).left(8), esperado);

    // K1 is the first half and is used twice: the same as three-key EDE
    // with K1, K2, K1, and not the same as with the halves swapped.
    const QByteArray k1 = llave.left(8);
    const QByteArray k2 = llave.mid(8);
    const QByteArray bloques = QByteArray("Chelvo25") + bytesDe({0, 0, 0, 0, 0, 0, 0, 0});
    // The reference is three-key EDE with K1, K2, K1 over the 8-byte text, plus the zero block
    // that cifraTDES appends when the data fills the last block.
    const QByteArray referencia = opensslEcb(EVP_des_ede3_ecb(), bloques, k1 + k2 + k1, true);
    EXPECT_EQ(cifraTDES("Chelvo25", llave), referencia);
    EXPECT_NE(cifraTDES("Chelvo25", k2 + k1), referencia);
    // ECB: equal blocks give equal ciphertext, no chaining between them.
    const QByteArray doble = cifraTDES("ABCDEFGHABCDEFGH", llave);
    EXPECT_EQ(doble.mid(0, 8), doble.mid(8, 8));
}

TEST(Cifrado, DescifrarRechazaLargosYCuentasImposibles)
{
    const QByteArray cifrado = cifraTDES("contraseña", llave);
    // Empty input, a partial block and a length that is not a multiple of 8 all yield nullopt
    // rather than an exception.
    EXPECT_EQ(descifraTDES(QByteArray(), llave), std::nullopt);
    EXPECT_EQ(descifraTDES(cifrado.left(7), llave), std::nullopt);
    EXPECT_EQ(descifraTDES(cifrado + "x", llave), std::nullopt);

    // A last block claiming 8 or more data bytes cannot come from cifraTDES.
    for (int cuenta : {8, 9, 0x80, 0xFF}) {
        // Encrypts a block whose last byte claims cuenta data bytes. A last block can hold at most
        // 7, so every count here must be rejected.
        const QByteArray malo = opensslEcb(EVP_des_ede_ecb(),
                                           QByteArray("abcdefg") + char(cuenta), llave, true);
        EXPECT_EQ(descifraTDES(malo, llave), std::nullopt) << cuenta;
    }
}

TEST(Cifrado, LlaveQueNoEsDe16BytesSeRechaza)
{
    // Only exactly 16 bytes are accepted, in both directions; 8 and 24 show that single-DES and
    // three-key lengths are refused as well.
    for (int largo : {0, 8, 15, 17, 24}) {
        const QByteArray mala(largo, 'k');
        EXPECT_THROW(cifraTDES("abc", mala), std::invalid_argument) << largo;
        EXPECT_THROW(descifraTDES(QByteArray(8, '\0'), mala), std::invalid_argument) << largo;
    }
}

TEST(Cifrado, LlaveDeFraseEsSha256ConPrefijo)
{
    const QString frases[] = {"", "0123456789ABCDEF0123456789ABCDEF0123456", "contraseña €"};
    for (const QString& frase : frases) {
        // The expected key is SHA-256 of a fixed prefix followed by the UTF-8 phrase, cut to its
        // first 16 bytes, which is the TDES key length.
        const QByteArray esperada = QCryptographicHash::hash(
            "Chelvo/Empresas25/" + frase.toUtf8(), QCryptographicHash::Sha256).left(16);
        EXPECT_EQ(llaveDeFrase(frase), esperada) << frase.toStdString();
    }
    // The phrase is case-sensitive.
    EXPECT_NE(llaveDeFrase("abc"), llaveDeFrase("ABC"));
}

TEST(Cifrado, ClavesVanYVuelvenPorBase64)
{
    const QString frase = "A1B2C3D4E5F60718293A4B5C6D7E8F901234567";
    const QRegularExpression base64Estandar("^[A-Za-z0-9+/]+={0,2}$");
    // bloques follows from the Windows-1252 byte count. "contraseña" is 10 bytes, so 2 blocks;
    // "diecisiete letras" is 17 bytes, two full blocks plus one, so 3; "€uro" is 4 bytes, so 1.
    const struct { const char* clave; int bloques; } casos[] = {
        {"", 1},
        {"abc", 1},
        {"12345678", 2},
        {"contraseña", 2},
        {"€uro", 1},
        {"diecisiete letras", 3},
        {"+/=ÿ\x01 \t", 1},
    };
    for (const auto& caso : casos) {
        const QString clave = QString::fromUtf8(caso.clave);
        const QString texto = cifraClave(clave, frase);
        EXPECT_TRUE(base64Estandar.match(texto).hasMatch()) << texto.toStdString();
        // The decoded length must be whole 8-byte blocks, matching bloques.
        EXPECT_EQ(QByteArray::fromBase64(texto.toLatin1()).size(), caso.bloques * 8) << caso.clave;
        EXPECT_EQ(descifraClave(texto, frase), clave) << caso.clave;
        // As read back from a file line.
        EXPECT_EQ(descifraClave(" " + texto + "\r\n", frase), clave) << caso.clave;
    }
    // Windows-1252 bytes, not UTF-8: "€uro" is 4 bytes with 0x80 first.
    const auto bytes = descifraTDES(
        QByteArray::fromBase64(cifraClave(QString::fromUtf8("€uro"), frase).toLatin1()),
        llaveDeFrase(frase));
    EXPECT_EQ(bytes, bytesDe({0x80, 'u', 'r', 'o'}));
}

TEST(Cifrado, ClaveConCaracterFueraDeWindows1252SeRechaza)
{
    // The arrow and the emoji have no Windows-1252 form, so encryption throws instead of
    // substituting "?" as ArchivoIni does.
    EXPECT_THROW(cifraClave(QString::fromUtf8("clave→"), "frase"), std::invalid_argument);
    EXPECT_THROW(cifraClave(QString::fromUtf8("😀"), "frase"), std::invalid_argument);
}

TEST(Cifrado, FraseEquivocadaNoDevuelveLaClave)
{
    const QString claves[] = {"", "abc", "12345678", "contraseña", "diecisiete letras"};
    for (const QString& clave : claves) {
        const QString texto = cifraClave(clave, "frase buena");
        for (const QString& otra : {QString("frase mala"), QString("Frase buena"), QString()}) {
            const auto descifrada = descifraClave(texto, otra);
            // A wrong phrase may fail to decrypt or may yield other text; either passes as long as
            // the original key is not returned.
            EXPECT_TRUE(!descifrada || *descifrada != clave)
                << clave.toStdString() << " / " << otra.toStdString();
        }
    }
}

TEST(Cifrado, Base64DanadoDaNada)
{
    const QString bueno = cifraClave("contraseña", "frase");
    // "contraseña" gives 2 blocks, 16 bytes, which Base64 writes as 24 characters; the cases below
    // slice and alter that text.
    ASSERT_EQ(bueno.size(), 24);
    const QString casos[] = {
        "",
        "   ",
        "!!!!!!!!!!!!",
        bueno.left(12),                       // 9 bytes: not whole blocks
        bueno.left(10) + "*" + bueno.mid(11), // a character outside Base64
        bueno.left(10) + "ñ" + bueno.mid(11),
        bueno + "AAAA",                       // 19 bytes
    };
    for (const QString& caso : casos)
        EXPECT_EQ(descifraClave(caso, "frase"), std::nullopt) << caso.toStdString();
    // The undamaged text still decrypts, so each failure above comes from its damage.
    EXPECT_EQ(descifraClave(bueno, "frase"), QString::fromUtf8("contraseña"));
}

// --- CLAVE_PROGRAMA ---

int modo(const QString& ruta)
{
    // Returns the permission bits, including setuid, setgid and sticky, or -1 when stat fails, so
    // a missing file never equals 0600.
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    // A sentinel text rather than empty bytes keeps an unreadable file from matching an expected
    // empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

void escribe(const QString& ruta, const QByteArray& bytes, int modoArchivo)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // The mode is set with chmod after writing because the mode QFile creates the file with
    // depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), mode_t(modoArchivo)), 0);
}

class ClaveProgramaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Each test uses its own key file; TearDown passes an empty path so the choice does not
        // carry over into other tests.
        usaArchivoClavePrograma(archivo_);
    }
    void TearDown() override { usaArchivoClavePrograma(QString()); }

    // Declared before archivo_, whose initializer calls dir_.filePath, so dir_ is constructed
    // first.
    QTemporaryDir dir_;
    // A folder that does not exist yet: the first use creates it.
    const QString archivo_ = dir_.filePath("config/Chelvo/clave-programa");
};

TEST_F(ClaveProgramaTest, PrimerUsoCreaArchivoPrivadoYLuegoLoReusa)
{
    const QString clave = clavePrograma();
    // A new key is 39 uppercase hex digits.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{39}$").match(clave).hasMatch()) << clave.toStdString();
    // The file is created readable and writable by the owner only.
    EXPECT_EQ(modo(archivo_), 0600);
    EXPECT_EQ(QString::fromLatin1(contenido(archivo_)).trimmed(), clave);
    // Only the key file: no temporary left beside it.
    EXPECT_EQ(QDir(dir_.filePath("config/Chelvo")).entryList(QDir::AllEntries | QDir::Hidden
                                                               | QDir::NoDotAndDotDot),
              QStringList{"clave-programa"});

    // Later calls read the same file back instead of generating a new key.
    EXPECT_EQ(clavePrograma(), clave);
    EXPECT_EQ(clavePrograma(), clave);

    // A fresh installation gets a different key.
    usaArchivoClavePrograma(dir_.filePath("otra/clave-programa"));
    EXPECT_NE(clavePrograma(), clave);
}

TEST_F(ClaveProgramaTest, ArchivoExistenteSeLeeTalCual)
{
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("config/Chelvo")));
    // Surrounding blanks and the CR LF are trimmed; lowercase hex is accepted and returned as
    // written, not upper-cased.
    const struct { QByteArray guardado; QString clave; } casos[] = {
        {"0123456789ABCDEF0123456789ABCDEF0123456", "0123456789ABCDEF0123456789ABCDEF0123456"},
        {"  abcdef0123456789abcdef0123456789abcdef0\r\n", "abcdef0123456789abcdef0123456789abcdef0"},
    };
    for (const auto& caso : casos) {
        escribe(archivo_, caso.guardado, 0600);
        EXPECT_EQ(clavePrograma(), caso.clave);
        // Reading never rewrites the file.
        EXPECT_EQ(contenido(archivo_), caso.guardado);
    }
}

TEST_F(ClaveProgramaTest, ArchivoDanadoDaErrorYNoSeToca)
{
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("config/Chelvo")));
    // Rejected contents: empty, a lone newline, 38 or 40 digits, a non-hex letter, an inner space,
    // and two keys on two lines.
    const QByteArray casos[] = {
        "",
        "\n",
        "0123456789ABCDEF0123456789ABCDEF012345",    // 38
        "0123456789ABCDEF0123456789ABCDEF01234567",  // 40
        "0123456789ABCDEF0123456789ABCDEF012345G",
        "0123456789ABCDEF 123456789ABCDEF0123456",
        "0123456789ABCDEF0123456789ABCDEF0123456\n0123456789ABCDEF0123456789ABCDEF0123456",
        QByteArray(39, '\0'),
    };
    for (const QByteArray& caso : casos) {
        escribe(archivo_, caso, 0600);
        try {
            clavePrograma();
            ADD_FAILURE() << "sin error para " << caso.toHex().constData();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      "El archivo de la clave del programa está dañado: " + archivo_);
        }
        // The damaged file is left as it was, not replaced with a new key.
        EXPECT_EQ(contenido(archivo_), caso);
    }
}

TEST_F(ClaveProgramaTest, ArchivoQueOtrosLeenSeVuelvePrivado)
{
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("config/Chelvo")));
    const QByteArray guardado = "FEDCBA9876543210FEDCBA9876543210FEDCBA9\n";
    // Group and other permission bits are cleared to leave 0600, while the content stays byte for
    // byte.
    for (int modoInicial : {0644, 0666, 0640, 0604}) {
        escribe(archivo_, guardado, modoInicial);
        EXPECT_EQ(clavePrograma(), "FEDCBA9876543210FEDCBA9876543210FEDCBA9") << modoInicial;
        EXPECT_EQ(modo(archivo_), 0600) << std::oct << modoInicial;
        EXPECT_EQ(contenido(archivo_), guardado);
    }
}

TEST_F(ClaveProgramaTest, VariableDeEntornoEligeElArchivo)
{
    const QString porVariable = dir_.filePath("variable/clave");
    // With no explicit path, the environment variable chooses the file.
    usaArchivoClavePrograma(QString());
    qputenv("CHELVO_CLAVE_PROGRAMA_ARCHIVO", QFile::encodeName(porVariable));
    const QString clave = clavePrograma();
    // Unset right away so the variable does not reach later calls or tests.
    qunsetenv("CHELVO_CLAVE_PROGRAMA_ARCHIVO");
    EXPECT_EQ(modo(porVariable), 0600);
    EXPECT_EQ(QString::fromLatin1(contenido(porVariable)).trimmed(), clave);

    // The explicit choice wins over the variable.
    qputenv("CHELVO_CLAVE_PROGRAMA_ARCHIVO", QFile::encodeName(porVariable));
    // A path set through usaArchivoClavePrograma wins over the variable, so a new key is created
    // at archivo_ instead of the variable's file being read.
    usaArchivoClavePrograma(archivo_);
    const QString elegida = clavePrograma();
    qunsetenv("CHELVO_CLAVE_PROGRAMA_ARCHIVO");
    EXPECT_NE(elegida, clave);
    EXPECT_TRUE(QFile::exists(archivo_));
}

}  // namespace
