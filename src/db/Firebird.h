#pragma once

// Internal to the database layer: access to the client library's master
// interface and the translation of its status vectors into ErrorBD.

#include "db/ErrorBD.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

namespace fbx {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* proveedor();

// One status wrapper per thread: calls through it throw FbException, which
// `convierte` turns into ErrorBD.
Firebird::ThrowStatusWrapper& estado();

ErrorBD convierte(const Firebird::FbException& e);
ErrorBD convierte(const Firebird::IStatus* st);

// Runs f(&status) and rethrows any client-library failure as ErrorBD.
template <class F>
auto llama(F&& f) -> decltype(f(&estado()))
{
    try {
        return f(&estado());
    } catch (const Firebird::FbException& e) {
        throw convierte(e);
    }
}

// Ends an interface politely (detach, rollback, close, free); when that
// fails because the server or the attachment is gone, just releases it.
template <class I, class F>
void termina(I* i, F&& f)
{
    try {
        f(i, &estado());
    } catch (const Firebird::FbException&) {
        i->release();
    }
}

// Text at the layer's edge: ISO 8859-1 bytes. A character that has no
// ISO 8859-1 form is refused, never replaced.
QByteArray aLatin1(const QString& texto);
inline QString deLatin1(const char* p, int n) { return QString::fromLatin1(p, n); }

// Reads an integer of n little-endian bytes (the byte order of info buffers).
long leeEntero(const unsigned char* p, int n);

// Builds a parameter block; the builder is disposed with the object.
class Bloque {
public:
    Bloque(unsigned tipo);
    ~Bloque();
    Bloque(const Bloque&) = delete;
    Bloque& operator=(const Bloque&) = delete;
    Bloque& texto(unsigned char tag, const QByteArray& v);
    Bloque& entero(unsigned char tag, int v);
    Bloque& marca(unsigned char tag);
    unsigned longitud();
    const unsigned char* datos();

private:
    Firebird::IXpbBuilder* b_;
};

} // namespace fbx
