#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cipher of the password field in the company list file: two-key
// Triple-DES (EDE: encrypt K1, decrypt K2, encrypt K1) in ECB mode, with the
// block padding the LockBox library's stream cipher used, and Base64 text.
//
// Padding: the last block is filled with zero bytes and its last byte holds
// how many data bytes it carries (0..7). A plaintext whose length is a
// multiple of 8 therefore gains a whole block of eight zero bytes, and an
// empty one becomes that single block.

// Encrypts raw bytes. llave16 holds K1 (first 8 bytes) and K2 (last 8).
// Throws std::invalid_argument when the key is not 16 bytes: every key comes
// from llaveDeFrase, so another size is a programming error, not bad data.
QByteArray cifraTDES(const QByteArray& claro, const QByteArray& llave16);

// Reverses cifraTDES. nullopt when the length is zero or not a multiple of
// 8, or the count in the last byte is above 7 (usually a wrong key).
// The filler bytes are not checked, so a wrong key may also yield garbage.
// Throws std::invalid_argument for a key that is not 16 bytes.
std::optional<QByteArray> descifraTDES(const QByteArray& cifrado, const QByteArray& llave16);

// The 16-byte key for a passphrase: the first 16 bytes of
// SHA-256("Chelvo/Empresas25/" + UTF-8 of frase). The original program used
// a vendor routine we do not have; lists it wrote need their passphrase
// re-entered anyway, so our own derivation only has to be stable.
QByteArray llaveDeFrase(const QString& frase);

// The password as stored in the file: Windows-1252 bytes, encrypted with
// llaveDeFrase(frase), as standard Base64 on one line.
// Throws std::invalid_argument when the password has a character
// Windows-1252 cannot hold: a '?' in its place would lock the user out.
QString cifraClave(const QString& clave, const QString& frase);

// nullopt for text that is not Base64, a wrong length or a bad count byte.
// Blanks around the text are ignored.
std::optional<QString> descifraClave(const QString& base64, const QString& frase);
