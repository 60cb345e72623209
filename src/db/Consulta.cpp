/*
 * Wraps one prepared Firebird statement so callers bind values by name or position and read typed
 * rows. The constructor maps named markers to positions, prepares the statement, and builds an
 * input and an output message buffer from the server's metadata. ejecuta converts each bound Valor
 * into the input buffer, creating blobs as needed, then either opens a cursor or executes
 * directly. siguiente fills the output buffer and decodes it into a Fila. Each Fila shares one
 * Columnas with the statement, so names keep resolving after the statement is gone. A cursor is
 * closed before any new run or transaction switch, and after the last fetch.
 */
#include "db/Consulta.h"

#include "db/Internos.h"
#include "db/ParametrosSql.h"

#include <ibase.h>

#include <cstring>

using namespace Firebird;
using fbx::llama;

namespace {

constexpr unsigned kOctets = 1;        // character set OCTETS: raw bytes
constexpr unsigned kSegmento = 32768;  // blob segment size for writing
constexpr int kDiaCero = 2400001;      // Julian day of 1858-11-17, day 0 of ISC_DATE

// Where one parameter or column sits in a message buffer: its type data, plus the byte offsets of
// its value and of its null indicator within inBuf or outBuf.
struct Campo {
    unsigned tipo = 0;
    int subtipo = 0;
    int escala = 0;
    unsigned longitud = 0;
    unsigned juego = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Copies every field's layout out of the metadata in one pass; a null metadata pointer yields an
// empty vector, meaning no parameters or no columns.
std::vector<Campo> describe(IMessageMetadata* m)
{
    std::vector<Campo> r;
    if (!m)
        return r;
    llama([&](auto* st) {
        const unsigned n = m->getCount(st);
        r.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Campo& c = r[i];
            // Clears the lowest bit of the type code so that nullable and non-nullable forms both
            // compare equal to the SQL_ constants used in the switches below.
            c.tipo = m->getType(st, i) & ~1u;
            c.subtipo = m->getSubType(st, i);
            c.escala = m->getScale(st, i);
            c.longitud = m->getLength(st, i);
            c.juego = m->getCharSet(st, i);
            c.offset = m->getOffset(st, i);
            c.nullOffset = m->getNullOffset(st, i);
        }
    });
    return r;
}

// Anything not listed, including codes added by the server later, becomes Otro rather than an
// error.
TipoSentencia tipoDe(unsigned t)
{
    switch (t) {
    case isc_info_sql_stmt_select: return TipoSentencia::Select;
    case isc_info_sql_stmt_select_for_upd: return TipoSentencia::SelectParaActualizar;
    case isc_info_sql_stmt_insert: return TipoSentencia::Insert;
    case isc_info_sql_stmt_update: return TipoSentencia::Update;
    case isc_info_sql_stmt_delete: return TipoSentencia::Delete;
    case isc_info_sql_stmt_ddl: return TipoSentencia::Ddl;
    case isc_info_sql_stmt_exec_procedure: return TipoSentencia::EjecutaProcedimiento;
    case isc_info_sql_stmt_set_generator: return TipoSentencia::Generador;
    default: return TipoSentencia::Otro;
    }
}

// Reads the whole blob in chunks of up to 65535 bytes, appending every chunk until the server
// reports no more data. On a client-library failure the blob is released and the error is rethrown
// as ErrorBD.
QByteArray leeBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id)
{
    QByteArray r;
    IBlob* blob = llama([&](auto* st) { return att->openBlob(st, tra, &id, 0, nullptr); });
    try {
        char buf[65535];
        for (;;) {
            unsigned leidos = 0;
            const int res = blob->getSegment(&fbx::estado(), sizeof buf, buf, &leidos);
            if (res == IStatus::RESULT_NO_DATA)
                break;
            r.append(buf, static_cast<int>(leidos));
        }
        blob->close(&fbx::estado());
    } catch (const FbException& e) {
        blob->release();
        throw fbx::convierte(e);
    }
    return r;
}

// Creates a blob in the given transaction and writes it in segments of at most kSegmento bytes;
// 70000 bytes go out as 32768, 32768 and 4464. Empty data writes no segment but still creates the
// blob and returns its id.
ISC_QUAD escribeBlob(IAttachment* att, ITransaction* tra, const QByteArray& datos)
{
    ISC_QUAD id{};
    IBlob* blob = llama([&](auto* st) { return att->createBlob(st, tra, &id, 0, nullptr); });
    try {
        for (qsizetype i = 0; i < datos.size(); i += kSegmento) {
            // The remaining length is capped at kSegmento before narrowing to unsigned, so the
            // cast never truncates.
            const auto n = static_cast<unsigned>(std::min<qsizetype>(kSegmento, datos.size() - i));
            blob->putSegment(&fbx::estado(), n, datos.constData() + i);
        }
        blob->close(&fbx::estado());
    } catch (const FbException& e) {
        blob->release();
        throw fbx::convierte(e);
    }
    return id;
}

// memcpy is used because the offsets inside a message buffer need not be aligned for T.
template <class T>
T lee(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void escribe(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

ISC_DATE aIscDate(const QDate& d)
{
    // With day 0 taken from kDiaCero, 1858-11-18 becomes 1 and earlier dates become negative.
    return static_cast<ISC_DATE>(d.toJulianDay() - kDiaCero);
}

ISC_TIME aIscTime(const QTime& t)
{
    // ISC_TIME counts tenths of a millisecond, so 12:00:00 (43,200,000 ms) becomes 432,000,000.
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

QDate deIscDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kDiaCero);
}

QTime deIscTime(ISC_TIME t)
{
    // Dividing by 10 drops the sub-millisecond digit that QTime cannot hold.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

} // namespace

int Columnas::posicion(const QString& nombre) const
{
    // Names are stored upper-cased in indice, so the lookup ignores case; a missing name gives -1.
    return indice.value(nombre.toUpper(), -1);
}

const Valor& Fila::operator[](const QString& nombre) const
{
    // A default-constructed Fila has no Columnas, and then every name counts as missing.
    const int i = columnas_ ? columnas_->posicion(nombre) : -1;
    if (i < 0)
        throw ErrorBD(QStringLiteral("La consulta no tiene la columna «%1»").arg(nombre));
    return valores_[static_cast<size_t>(i)];
}

bool Fila::contiene(const QString& nombre) const
{
    return columnas_ && columnas_->posicion(nombre) >= 0;
}

// Per-statement state. stmt, rs, inMeta and outMeta are owned here. cx and tr keep the connection
// and the transaction alive for as long as the statement exists.
struct Consulta::Impl {
    std::shared_ptr<ConexionImpl> cx;
    std::shared_ptr<TransaccionImpl> tr;
    IStatement* stmt = nullptr;
    IResultSet* rs = nullptr;
    TipoSentencia tipo = TipoSentencia::Desconocido;
    bool tieneCursor = false;
    bool filaPendiente = false;  // EXECUTE PROCEDURE output not yet handed out

    QStringList nombres;
    std::vector<Valor> valores;   // one per name
    std::vector<int> deNombre;    // for each "?", its index in `valores`

    IMessageMetadata* inMeta = nullptr;
    std::vector<Campo> entrada;
    // Sized to inMeta's message length; each parameter is written at its Campo offsets.
    std::vector<unsigned char> inBuf;

    IMessageMetadata* outMeta = nullptr;
    std::vector<Campo> salida;
    // Sized to outMeta's message length and overwritten by every execute or fetch, so a row must
    // be decoded before the next fetch.
    std::vector<unsigned char> outBuf;
    // Shared with every Fila produced, so rows keep their column names independently of this
    // object.
    std::shared_ptr<Columnas> columnas = std::make_shared<Columnas>();
    Fila actual;

    // The cursor is closed before the statement is freed, and the metadata is released last.
    ~Impl()
    {
        cierraCursor();
        if (stmt)
            fbx::termina(stmt, [](auto* s, auto* st) { s->free(st); });
        if (inMeta)
            inMeta->release();
        if (outMeta)
            outMeta->release();
    }

    void cierraCursor()
    {
        // Cleared even when there is no cursor, so a pending EXECUTE PROCEDURE row is dropped too.
        filaPendiente = false;
        if (!rs)
            return;
        // When the transaction ended it took the cursor with it.
        fbx::termina(rs, [](auto* r, auto* st) { r->close(st); });
        rs = nullptr;
    }

    // A builder is created only when some parameter needs a different type. When none does, the
    // server's metadata is kept with an extra reference instead. Either way, the server's copy is
    // released before returning, on success and on failure.
    void preparaEntrada()
    {
        // The server's own message layout is used as is, so the engine has
        // nothing to convert; only types we never write (float, untyped
        // "? Is Null" markers) get a form of ours.
        IMessageMetadata* servidor = llama([&](auto* st) { return stmt->getInputMetadata(st); });
        try {
            llama([&](auto* st) {
                const unsigned n = servidor->getCount(st);
                IMetadataBuilder* b = nullptr;
                auto constructor = [&] {
                    if (!b)
                        b = servidor->getBuilder(st);
                    return b;
                };
                try {
                    for (unsigned i = 0; i < n; ++i) {
                        switch (servidor->getType(st, i) & ~1u) {
                        case SQL_FLOAT:
                        case SQL_D_FLOAT:
                            constructor()->setType(st, i, SQL_DOUBLE);
                            // b is already set here, because constructor() created it in the call
                            // just above.
                            b->setLength(st, i, sizeof(double));
                            b->setScale(st, i, 0);
                            break;
                        case SQL_NULL:
                            constructor()->setType(st, i, SQL_VARYING);
                            // The length and character set given to untyped markers are fixed
                            // values; any text bound to one passes through the SQL_VARYING path of
                            // llenaEntrada.
                            b->setLength(st, i, 8000);
                            b->setCharSet(st, i, 21);
                            break;
                        case SQL_ARRAY:
                            throw ErrorBD(QStringLiteral("Los parámetros de tipo arreglo no están soportados"));
                        default:
                            break;
                        }
                    }
                    if (b) {
                        inMeta = b->getMetadata(st);
                        b->release();
                        b = nullptr;
                    } else {
                        inMeta = servidor;
                        inMeta->addRef();
                    }
                } catch (...) {
                    if (b)
                        b->release();
                    throw;
                }
                // The buffer starts zeroed and keeps its size for the life of the statement; every
                // run rewrites each field before the statement runs.
                inBuf.assign(inMeta->getMessageLength(st), 0);
            });
        } catch (...) {
            servidor->release();
            throw;
        }
        servidor->release();
        // Offsets are taken from the final inMeta, not the server's, because a float replaced by a
        // double changes the layout.
        entrada = describe(inMeta);
    }

    void preparaSalida()
    {
        // Output metadata is used unchanged, so leeSalida must handle every server type, including
        // float.
        outMeta = llama([&](auto* st) { return stmt->getOutputMetadata(st); });
        salida = describe(outMeta);
        llama([&](auto* st) {
            outBuf.assign(outMeta->getMessageLength(st), 0);
            for (unsigned i = 0; i < salida.size(); ++i) {
                Columna c;
                c.nombre = QString::fromLatin1(outMeta->getAlias(st, i));
                c.campo = QString::fromLatin1(outMeta->getField(st, i));
                c.tabla = QString::fromLatin1(outMeta->getRelation(st, i));
                c.tipo = salida[i].tipo;
                c.subtipo = salida[i].subtipo;
                c.escala = salida[i].escala;
                c.longitud = salida[i].longitud;
                c.juegoDeCaracteres = salida[i].juego;
                c.nulable = outMeta->isNullable(st, i);
                // If two columns share an alias, the later insert overwrites the earlier one, and
                // lookup by name finds the last of them.
                columnas->indice.insert(c.nombre.toUpper(), static_cast<int>(columnas->lista.size()));
                columnas->lista.push_back(std::move(c));
            }
        });
    }

    QString nombreDePosicion(size_t i) const
    {
        // Turns a marker position into the parameter name for error messages; an out-of-range
        // index gives an empty name.
        return nombres.value(deNombre.empty() ? static_cast<int>(i) : deNombre[i]);
    }

    void llenaEntrada(ITransaction* tra)
    {
        for (size_t i = 0; i < entrada.size(); ++i) {
            const Campo& c = entrada[i];
            // With named parameters, deNombre maps the marker to its name's slot; without them,
            // marker i uses slot i.
            const size_t k = deNombre.empty() ? i : static_cast<size_t>(deNombre[i]);
            // An index beyond the bound values counts as null, which sends SQL NULL.
            const Valor& v = k < valores.size() ? valores[k] : Valor();
            unsigned char* p = inBuf.data() + c.offset;
            if (v.isNull()) {
                // A null indicator of -1 marks the field as NULL and leaves the value bytes as
                // they were.
                escribe<short>(inBuf.data() + c.nullOffset, -1);
                continue;
            }
            escribe<short>(inBuf.data() + c.nullOffset, 0);
            switch (c.tipo) {
            case SQL_TEXT:
            case SQL_VARYING: {
                // Raw bytes go out unchanged only to OCTETS fields; every other value is sent as
                // Latin-1 text, which throws on characters outside ISO 8859-1.
                const QByteArray b = (c.juego == kOctets && v.tipo() == Valor::Tipo::Bytes)
                                         ? v.toByteArray()
                                         : fbx::aLatin1(v.toString());
                // The limit is in bytes, which equals characters because Latin-1 uses one byte per
                // character.
                if (static_cast<unsigned>(b.size()) > c.longitud)
                    throw ErrorBD(QStringLiteral("El valor de «%1» excede la longitud de %2 caracteres")
                                      .arg(nombreDePosicion(i))
                                      .arg(c.longitud));
                if (c.tipo == SQL_VARYING) {
                    // A VARCHAR in the message is a two-byte length followed by the data.
                    escribe<unsigned short>(p, static_cast<unsigned short>(b.size()));
                    std::memcpy(p + 2, b.constData(), static_cast<size_t>(b.size()));
                } else {
                    // CHAR: padded with blanks to its whole length.
                    std::memcpy(p, b.constData(), static_cast<size_t>(b.size()));
                    std::memset(p + b.size(), ' ', c.longitud - static_cast<unsigned>(b.size()));
                }
                break;
            }
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                qint64 n;
                // Only an Entero bound to an unscaled column is taken as is. Anything else goes
                // through Decimal, so scaled NUMERIC columns store the value times ten to the
                // power of -escala: 12.34 with escala -2 is sent as 1234.
                if (v.tipo() == Valor::Tipo::Entero && c.escala == 0) {
                    n = v.toLongLong();
                } else {
                    // Text is checked first so that a non-numeric string gives a clear message
                    // instead of whatever toDecimal would produce.
                    if (v.tipo() == Valor::Tipo::Texto && !Decimal::deTexto(v.toString()))
                        throw ErrorBD(QStringLiteral("El valor «%1» de «%2» no es un número")
                                          .arg(v.toString(), nombreDePosicion(i)));
                    n = v.toDecimal().conEscala(-c.escala).unscaled();
                }
                // Zero means no range check, so INT64 accepts any qint64. For example, 40000 bound
                // to a SMALLINT exceeds 32767 and throws.
                const qint64 limite = c.tipo == SQL_SHORT ? 32767 : c.tipo == SQL_LONG ? 2147483647 : 0;
                if (limite && (n > limite || n < -limite - 1))
                    throw ErrorBD(QStringLiteral("El valor %1 de «%2» está fuera de rango")
                                      .arg(v.toString(), nombreDePosicion(i)));
                if (c.tipo == SQL_SHORT)
                    escribe<short>(p, static_cast<short>(n));
                else if (c.tipo == SQL_LONG)
                    escribe<ISC_LONG>(p, static_cast<ISC_LONG>(n));
                else
                    escribe<ISC_INT64>(p, n);
                break;
            }
            case SQL_DOUBLE:
                escribe<double>(p, v.toDouble());
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                if (!dt.isValid())
                    throw ErrorBD(QStringLiteral("El valor de «%1» no es una fecha y hora").arg(nombreDePosicion(i)));
                // The date and time are converted separately, with no time-zone adjustment of the
                // QDateTime.
                escribe<ISC_TIMESTAMP>(p, ISC_TIMESTAMP{aIscDate(dt.date()), aIscTime(dt.time())});
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate d = v.toDate();
                if (!d.isValid())
                    throw ErrorBD(QStringLiteral("El valor de «%1» no es una fecha").arg(nombreDePosicion(i)));
                escribe<ISC_DATE>(p, aIscDate(d));
                break;
            }
            case SQL_TYPE_TIME: {
                const QTime t = v.toTime();
                if (!t.isValid())
                    throw ErrorBD(QStringLiteral("El valor de «%1» no es una hora").arg(nombreDePosicion(i)));
                escribe<ISC_TIME>(p, aIscTime(t));
                break;
            }
            case SQL_BOOLEAN:
                escribe<FB_BOOLEAN>(p, v.toBool() ? FB_TRUE : FB_FALSE);
                break;
            case SQL_BLOB: {
                const QByteArray b = v.tipo() == Valor::Tipo::Bytes ? v.toByteArray() : fbx::aLatin1(v.toString());
                // The blob is created in the transaction the statement will run in, and only its
                // id goes into the message.
                escribe<ISC_QUAD>(p, escribeBlob(cx->attachment(), tra, b));
                break;
            }
            default:
                throw ErrorBD(QStringLiteral("Tipo de parámetro no soportado: %1").arg(c.tipo));
            }
        }
    }

    Fila leeSalida()
    {
        std::vector<Valor> v(salida.size());
        const unsigned char* buf = outBuf.data();
        for (size_t i = 0; i < salida.size(); ++i) {
            const Campo& c = salida[i];
            // A non-zero null indicator leaves the default-constructed Valor in that slot.
            if (lee<short>(buf + c.nullOffset) != 0)
                continue;
            const unsigned char* p = buf + c.offset;
            switch (c.tipo) {
            case SQL_TEXT: {
                const char* s = reinterpret_cast<const char*>(p);
                if (c.juego == kOctets) {
                    v[i] = QByteArray(s, static_cast<int>(c.longitud));
                } else {
                    int n = static_cast<int>(c.longitud);
                    // CHAR values arrive blank-padded to their full length, so trailing blanks are
                    // stripped; OCTETS data keeps every byte.
                    while (n > 0 && s[n - 1] == ' ')
                        --n;
                    v[i] = fbx::deLatin1(s, n);
                }
                break;
            }
            case SQL_VARYING: {
                const int n = lee<unsigned short>(p);
                const char* s = reinterpret_cast<const char*>(p + 2);
                if (c.juego == kOctets)
                    v[i] = QByteArray(s, n);
                else
                    v[i] = fbx::deLatin1(s, n);
                break;
            }
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                const qint64 n = c.tipo == SQL_SHORT ? lee<short>(p)
                                 : c.tipo == SQL_LONG ? lee<ISC_LONG>(p)
                                                      : lee<ISC_INT64>(p);
                // A negative scale gives a Decimal with -escala decimal places, so 1234 at escala
                // -2 reads back as 12.34; scale 0 gives a plain integer.
                v[i] = c.escala < 0 ? Valor(Decimal(n, -c.escala)) : Valor(n);
                break;
            }
            case SQL_FLOAT:
                v[i] = double(lee<float>(p));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                v[i] = lee<double>(p);
                break;
            case SQL_TIMESTAMP: {
                const auto ts = lee<ISC_TIMESTAMP>(p);
                v[i] = instante(deIscDate(ts.timestamp_date), deIscTime(ts.timestamp_time));
                break;
            }
            case SQL_TYPE_DATE:
                v[i] = deIscDate(lee<ISC_DATE>(p));
                break;
            case SQL_TYPE_TIME:
                v[i] = deIscTime(lee<ISC_TIME>(p));
                break;
            case SQL_BOOLEAN:
                v[i] = lee<FB_BOOLEAN>(p) != FB_FALSE;
                break;
            case SQL_BLOB: {
                // The blob is read at decode time in the statement's current transaction, so each
                // row with blobs costs extra round trips.
                const QByteArray b = leeBlob(cx->attachment(), tr->transaccion(), lee<ISC_QUAD>(p));
                // Text blobs are decoded as Latin-1; every other subtype is returned as raw bytes.
                if (c.subtipo == isc_blob_text)
                    v[i] = QString::fromLatin1(b);
                else
                    v[i] = b;
                break;
            }
            default:
                break;  // arrays and SQL_NULL read as null
            }
        }
        return Fila(columnas, std::move(v));
    }
};

// Preparing happens at construction, so a syntax error or unknown table throws here rather than in
// ejecuta.
Consulta::Consulta(Transaccion& tr, const QString& sql, Parametros modo) : d(std::make_unique<Impl>())
{
    d->tr = tr.impl();
    d->cx = d->tr->cx;
    QString texto = sql;
    if (modo == ConParametros) {
        SqlPosicional p = parseaParametros(sql);
        texto = p.sql;
        d->nombres = p.nombres;
        // Each positional marker is matched to its name without regard to case. With nombres {A,
        // B} and markers {A, B, a}, deNombre becomes {0, 1, 0}.
        for (const QString& n : p.posiciones) {
            for (int k = 0; k < p.nombres.size(); ++k) {
                if (p.nombres[k].compare(n, Qt::CaseInsensitive) == 0) {
                    d->deNombre.push_back(k);
                    break;
                }
            }
        }
    }
    // The SQL text itself must be Latin-1; any other character throws before preparing.
    const QByteArray bytes = fbx::aLatin1(texto);
    ITransaction* t = d->tr->transaccion();
    d->stmt = llama([&](auto* st) {
        return d->cx->attachment()->prepare(st, t, 0, bytes.constData(), SQL_DIALECT_V6,
                                            IStatement::PREPARE_PREFETCH_METADATA);
    });
    llama([&](auto* st) {
        d->tipo = tipoDe(d->stmt->getType(st));
        // This flag, not the statement type, decides whether ejecuta opens a cursor or executes
        // directly.
        d->tieneCursor = (d->stmt->getFlags(st) & IStatement::FLAG_HAS_CURSOR) != 0;
    });
    // Both steps need the prepared statement, and preparaEntrada sets entrada, which the naming
    // loop below counts.
    d->preparaEntrada();
    d->preparaSalida();
    // Markers are named "1", "2", … with deNombre left empty, so name "2" and index 1 reach the
    // same second marker.
    if (modo == SinParametros) {
        // Positional "?" markers may still be bound by index.
        for (size_t i = 0; i < d->entrada.size(); ++i)
            d->nombres.append(QString::number(i + 1));
    }
    // One slot per distinct name, all starting as default-constructed values, so a parameter that
    // is never bound is sent as NULL.
    d->valores.resize(static_cast<size_t>(d->nombres.size()));
}

Consulta::~Consulta() = default;
Consulta::Consulta(Consulta&&) noexcept = default;
Consulta& Consulta::operator=(Consulta&&) noexcept = default;

TipoSentencia Consulta::tipo() const
{
    return d->tipo;
}

bool Consulta::esSelect() const
{
    return d->tipo == TipoSentencia::Select || d->tipo == TipoSentencia::SelectParaActualizar;
}

const QStringList& Consulta::parametros() const
{
    return d->nombres;
}

const Columnas& Consulta::columnas() const
{
    return *d->columnas;
}

// The first matching name wins. An unknown name throws rather than being ignored.
Consulta& Consulta::param(const QString& nombre, const Valor& v)
{
    // Callers nearly always spell the name as the statement does: try that first.
    for (int k = 0; k < d->nombres.size(); ++k) {
        if (d->nombres[k] == nombre) {
            d->valores[static_cast<size_t>(k)] = v;
            return *this;
        }
    }
    for (int k = 0; k < d->nombres.size(); ++k) {
        if (d->nombres[k].compare(nombre, Qt::CaseInsensitive) == 0) {
            d->valores[static_cast<size_t>(k)] = v;
            return *this;
        }
    }
    throw ErrorBD(QStringLiteral("La consulta no tiene el parámetro «%1»").arg(nombre));
}

// The index is zero-based, while the error message shows it one-based.
Consulta& Consulta::param(int indice, const Valor& v)
{
    if (indice < 0 || indice >= d->nombres.size())
        throw ErrorBD(QStringLiteral("La consulta no tiene el parámetro número %1").arg(indice + 1));
    d->valores[static_cast<size_t>(indice)] = v;
    return *this;
}

void Consulta::limpiaParametros()
{
    // The statement stays prepared; only the bound values are reset.
    std::fill(d->valores.begin(), d->valores.end(), Valor());
}

void Consulta::ejecuta()
{
    // Any previous cursor or pending row is dropped first, so running again restarts the results.
    d->cierraCursor();
    ITransaction* t = d->tr->transaccion();
    // Filling the buffer may throw on a bad value before anything is sent to the server; blobs
    // already written by then remain in the transaction.
    d->llenaEntrada(t);
    // With no parameters, the server gets null metadata and a null buffer instead of an empty
    // message.
    IMessageMetadata* in = d->entrada.empty() ? nullptr : d->inMeta;
    unsigned char* inBuf = d->entrada.empty() ? nullptr : d->inBuf.data();
    if (d->tieneCursor) {
        // The cursor is opened with outMeta, so fetchNext writes each row in the layout that
        // salida describes.
        d->rs = llama([&](auto* st) { return d->stmt->openCursor(st, t, in, inBuf, d->outMeta, 0); });
    } else {
        IMessageMetadata* out = d->salida.empty() ? nullptr : d->outMeta;
        unsigned char* outBuf = d->salida.empty() ? nullptr : d->outBuf.data();
        llama([&](auto* st) { d->stmt->execute(st, t, in, inBuf, out, outBuf); });
        // The outputs of EXECUTE PROCEDURE already sit in outBuf, and siguiente returns them once
        // as the only row.
        d->filaPendiente = !d->salida.empty();
    }
}

bool Consulta::siguiente()
{
    // A pending procedure row is returned before any cursor is consulted, and only once.
    if (d->filaPendiente) {
        d->filaPendiente = false;
        d->actual = d->leeSalida();
        return true;
    }
    if (!d->rs)
        return false;
    const int r = llama([&](auto* st) { return d->rs->fetchNext(st, d->outBuf.data()); });
    // Any result other than a row closes the cursor, so abierta turns false after the last row.
    if (r != IStatus::RESULT_OK) {
        d->cierraCursor();
        return false;
    }
    d->actual = d->leeSalida();
    return true;
}

const Fila& Consulta::fila() const
{
    return d->actual;
}

std::vector<Fila> Consulta::filas()
{
    ejecuta();
    std::vector<Fila> r;
    // Each row is copied from actual; the copies share the one Columnas.
    while (siguiente())
        r.push_back(d->actual);
    return r;
}

std::optional<Fila> Consulta::primera()
{
    ejecuta();
    std::optional<Fila> r;
    if (siguiente())
        r = d->actual;
    // Any rows after the first are discarded.
    d->cierraCursor();
    return r;
}

quint64 Consulta::filasAfectadas() const
{
    // The count asked of the statement for its latest run.
    return llama([&](auto* st) { return d->stmt->getAffectedRecords(st); });
}

void Consulta::cierra()
{
    d->cierraCursor();
}

bool Consulta::abierta() const
{
    // A pending procedure row counts as open even though no cursor exists.
    return d->rs != nullptr || d->filaPendiente;
}

void Consulta::usaTransaccion(Transaccion& tr)
{
    // Only the same ConexionImpl object is accepted, because the prepared statement belongs to
    // that attachment.
    if (tr.impl()->cx != d->cx)
        throw ErrorBD(QStringLiteral("La transacción pertenece a otra conexión"));
    // The old cursor belongs to the previous transaction, so it is closed before switching.
    d->cierraCursor();
    d->tr = tr.impl();
}
