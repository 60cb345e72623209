/*
 * Gives lazy access to the client library's master, util and dispatcher interfaces, each obtained
 * once and then reused. Each thread has one throwing status wrapper. convierte flattens a status
 * vector into an ErrorBD with formatted text, GDS codes, SQLSTATE, SQLCODE and the first
 * operating-system error. Text is converted to Latin-1, refusing characters outside it, and Bloque
 * wraps the builder for a parameter block.
 */
#include "db/Firebird.h"

#include <ibase.h>

#include <QStringList>

namespace fbx {

using namespace Firebird;

IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util()
{
    static IUtil* u = master()->getUtilInterface();
    return u;
}

IProvider* proveedor()
{
    static IProvider* p = master()->getDispatcher();
    return p;
}

ThrowStatusWrapper& estado()
{
    // thread_local keeps threads from overwriting each other's error state.
    thread_local ThrowStatusWrapper st(master()->getStatus());
    return st;
}

ErrorBD convierte(const IStatus* st)
{
    char texto[4096];
    util()->formatStatus(texto, sizeof texto, const_cast<IStatus*>(st));
    const ISC_STATUS* v = const_cast<IStatus*>(st)->getErrors();
    std::vector<long> codigos;
    int sistema = 0;
    // Each entry is a kind followed by its value; a counted C string takes two slots, its length
    // and its pointer, so it is skipped by two.
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        const ISC_STATUS arg = *p++;
        if (arg == isc_arg_gds)
            codigos.push_back(*p);
        // Only the first operating-system error is kept.
        if ((arg == isc_arg_unix || arg == isc_arg_win32) && sistema == 0)
            sistema = static_cast<int>(*p);
        if (arg == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    // Five SQLSTATE characters plus the terminator.
    char sqlstate[6] = {};
    fb_sqlstate(sqlstate, v);
    const int sqlcode = isc_sqlcode(v);
    QString mensaje = QString::fromLatin1(texto).trimmed();
    return ErrorBD(mensaje, sqlcode, std::move(codigos), QString::fromLatin1(sqlstate), sistema);
}

ErrorBD convierte(const FbException& e)
{
    return convierte(e.getStatus());
}

QByteArray aLatin1(const QString& texto)
{
    // One byte per UTF-16 unit, because every unit that is kept becomes exactly one byte.
    QByteArray r(texto.size(), Qt::Uninitialized);
    char* d = r.data();
    const QChar* s = texto.constData();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c > 0xFF) {
            // For a surrogate pair, both halves are quoted, so the message shows the whole
            // character and its full code point.
            const QString caracter = s[i].isHighSurrogate() && i + 1 < texto.size()
                                         ? QString(texto.mid(i, 2))
                                         : QString(s[i]);
            throw ErrorBD(QStringLiteral("El texto contiene el carácter «%1» (U+%2), que no se puede guardar "
                                         "en la base de datos: use solo caracteres del alfabeto latino (ISO 8859-1).")
                              .arg(caracter)
                              .arg(QString::number(caracter.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0')));
        }
        d[i] = static_cast<char>(c);
    }
    return r;
}

long leeEntero(const unsigned char* p, int n)
{
    return isc_portable_integer(p, static_cast<short>(n));
}

Bloque::Bloque(unsigned tipo)
{
    b_ = llama([&](auto* st) { return util()->getXpbBuilder(st, tipo, nullptr, 0); });
}

// The builder is disposed rather than released, and Bloque cannot be copied, so each builder is
// disposed exactly once.
Bloque::~Bloque()
{
    b_->dispose();
}

Bloque& Bloque::texto(unsigned char tag, const QByteArray& v)
{
    llama([&](auto* st) { b_->insertBytes(st, tag, v.constData(), static_cast<unsigned>(v.size())); });
    return *this;
}

Bloque& Bloque::entero(unsigned char tag, int v)
{
    llama([&](auto* st) { b_->insertInt(st, tag, v); });
    return *this;
}

Bloque& Bloque::marca(unsigned char tag)
{
    llama([&](auto* st) { b_->insertTag(st, tag); });
    return *this;
}

unsigned Bloque::longitud()
{
    return llama([&](auto* st) { return b_->getBufferLength(st); });
}

const unsigned char* Bloque::datos()
{
    return llama([&](auto* st) { return b_->getBuffer(st); });
}

} // namespace fbx
