// Cost of our database layer against the bare Firebird OO API, doing the
// same work on the same attachment: prepared INSERTs and calls of a
// selectable procedure, embedded and over TCP.

#include "db/Consulta.h"
#include "db/Internos.h"
#include "support/BaseDePrueba.h"
#include "support/ServidorPrueba.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

// Rows inserted, and procedure calls made, per measurement; the per-operation figures divide by
// it.
constexpr int kFilas = 10000;

// Positional markers for the raw OO API path; insertaCapa writes the same statement with named
// parameters.
const char* const kInsert = "Insert Into Bench (N, Nombre, Importe, Fecha) Values (?, ?, ?, ?)";
const char* const kProc = "Select R, S From P_BENCH(?)";

// Values built before any timing, so both paths bind the same data. nombresLatin1 holds the bytes
// the raw path copies straight into the VARCHAR slot.
struct Datos {
    std::vector<QString> nombres;
    std::vector<std::string> nombresLatin1;
    std::vector<Decimal> importes;
    // The same instant that insertaCrudo encodes by hand as an ISC_TIMESTAMP.
    QDateTime fecha = instante(QDate(2026, 12, 16), QTime(8, 0));
};

Datos datos()
{
    Datos d;
    for (int i = 0; i < kFilas; ++i) {
        // The longest name, for i = 9999, is 19 characters, within VarChar(40).
        d.nombres.push_back(QStringLiteral("Empleado Núñez %1").arg(i));
        d.nombresLatin1.push_back(d.nombres.back().toLatin1().toStdString());
        // i * 12345 with 4 decimals, matching Decimal(12,4); the raw path writes unscaled() as is.
        d.importes.emplace_back(qint64(i) * 12345, 4);
    }
    return d;
}

double segundos(std::chrono::steady_clock::time_point desde)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

void prepara(const Conexion& cx)
{
    // P_BENCH returns one row per call, R = 2A and S = 'Añadió', six characters; the sums checked
    // in both procedure runs rely on both.
    for (const char* sql : {"Create Table Bench (N Integer, Nombre VarChar(40), Importe Decimal(12,4), Fecha Timestamp)",
                            "Create Procedure P_BENCH (A Integer) Returns (R Integer, S VarChar(20)) As "
                            "Begin R = :A * 2; S = 'Añadió'; Suspend; End"}) {
        Transaccion tr(cx);
        // Each DDL statement is committed on its own. SinParametros keeps the layer from treating
        // the procedure body's :A as a parameter to bind.
        Consulta(tr, QString::fromUtf8(sql), Consulta::SinParametros).ejecuta();
        tr.commit();
    }
}

// One transaction and one prepared statement for all rows, with the parameters rebound each time.
// The commit falls inside the timing, as in insertaCrudo.
double insertaCapa(const Conexion& cx, const Datos& d)
{
    const auto t0 = std::chrono::steady_clock::now();
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Insert Into Bench (N, Nombre, Importe, Fecha) Values (:N, :Nombre, :Importe, :Fecha)"));
    for (int i = 0; i < kFilas; ++i) {
        q.param(QStringLiteral("N"), i)
            .param(QStringLiteral("Nombre"), d.nombres[size_t(i)])
            .param(QStringLiteral("Importe"), d.importes[size_t(i)])
            .param(QStringLiteral("Fecha"), d.fecha);
        q.ejecuta();
    }
    tr.commit();
    return segundos(t0);
}

// The same inserts through the Firebird OO API on the layer's own attachment, preparing once and
// filling the input message by hand from the metadata's offsets.
double insertaCrudo(const Conexion& cx, const Datos& d)
{
    ThrowStatusWrapper st(fbx::master()->getStatus());
    IAttachment* att = cx.impl()->att;
    const auto t0 = std::chrono::steady_clock::now();
    // The layer's own read-write transaction parameters, so both paths start the same kind of
    // transaction.
    const QByteArray& tpb = bloqueTransaccion(ModoTransaccion::LecturaEscritura);
    ITransaction* tra = att->startTransaction(&st, static_cast<unsigned>(tpb.size()),
                                              reinterpret_cast<const unsigned char*>(tpb.constData()));
    IStatement* stmt = att->prepare(&st, tra, 0, kInsert, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    // Offsets of the four inputs, in the order N, Nombre, Importe, Fecha.
    unsigned off[4], nul[4];
    for (unsigned k = 0; k < 4; ++k) {
        off[k] = meta->getOffset(&st, k);
        nul[k] = meta->getNullOffset(&st, k);
        // Null indicators are cleared once: no input is ever null, so the loop writes only values.
        std::memset(&buf[nul[k]], 0, sizeof(short));
    }
    ISC_TIMESTAMP ts{fbx::util()->encodeDate(2026, 12, 16), fbx::util()->encodeTime(8, 0, 0, 0)};
    for (int i = 0; i < kFilas; ++i) {
        const ISC_LONG n = i;
        std::memcpy(&buf[off[0]], &n, sizeof n);
        const std::string& s = d.nombresLatin1[size_t(i)];
        const auto len = static_cast<unsigned short>(s.size());
        // A VARCHAR in a message is a 2-byte length followed by the bytes, hence the + 2 below.
        std::memcpy(&buf[off[1]], &len, sizeof len);
        std::memcpy(&buf[off[1] + 2], s.data(), s.size());
        const ISC_INT64 importe = d.importes[size_t(i)].unscaled();
        // A BIGINT holding the scaled value, as Decimal(12,4) is stored.
        std::memcpy(&buf[off[2]], &importe, sizeof importe);
        std::memcpy(&buf[off[3]], &ts, sizeof ts);
        stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
    }
    // Metadata released, statement freed, transaction committed and status disposed, all inside
    // the timing, as the layer's commit is.
    meta->release();
    stmt->free(&st);
    tra->commit(&st);
    st.dispose();
    return segundos(t0);
}

// Re-executes the one prepared call for each argument and reads every row it returns.
double procedimientoCapa(const Conexion& cx)
{
    const auto t0 = std::chrono::steady_clock::now();
    Transaccion tr(cx);
    Consulta q(tr, QStringLiteral("Select R, S From P_BENCH(:A)"));
    qint64 suma = 0;
    for (int i = 0; i < kFilas; ++i) {
        q.param(QStringLiteral("A"), i).ejecuta();
        while (q.siguiente())
            suma += q.fila()[0].toLongLong() + q.fila()[1].toString().size();
    }
    tr.commit();
    // Expected total: R sums 2i over 0…9999 to kFilas × (kFilas − 1) = 99,990,000, and each call
    // adds the 6 characters of S, 60,000 in all.
    if (suma != qint64(kFilas) * (kFilas - 1) + 6 * kFilas)
        std::fprintf(stderr, "resultado inesperado\n");
    return segundos(t0);
}

// The same calls through the OO API: one cursor per call, with rows fetched until fetchNext stops
// returning RESULT_OK, then closed.
double procedimientoCrudo(const Conexion& cx)
{
    ThrowStatusWrapper st(fbx::master()->getStatus());
    IAttachment* att = cx.impl()->att;
    const auto t0 = std::chrono::steady_clock::now();
    const QByteArray& tpb = bloqueTransaccion(ModoTransaccion::LecturaEscritura);
    ITransaction* tra = att->startTransaction(&st, static_cast<unsigned>(tpb.size()),
                                              reinterpret_cast<const unsigned char*>(tpb.constData()));
    IStatement* stmt = att->prepare(&st, tra, 0, kProc, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> inBuf(in->getMessageLength(&st)), outBuf(out->getMessageLength(&st));
    const unsigned inOff = in->getOffset(&st, 0);
    // The single input is never null, so its indicator is cleared once.
    std::memset(&inBuf[in->getNullOffset(&st, 0)], 0, sizeof(short));
    const unsigned rOff = out->getOffset(&st, 0), rNul = out->getNullOffset(&st, 0);
    const unsigned sOff = out->getOffset(&st, 1), sNul = out->getNullOffset(&st, 1);
    qint64 suma = 0;
    for (int i = 0; i < kFilas; ++i) {
        const ISC_LONG a = i;
        std::memcpy(&inBuf[inOff], &a, sizeof a);
        IResultSet* rs = stmt->openCursor(&st, tra, in, inBuf.data(), out, 0);
        while (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK) {
            short nulo;
            std::memcpy(&nulo, &outBuf[rNul], sizeof nulo);
            ISC_LONG r = 0;
            // A null R adds 0, and a null S leaves len at 0 and adds an empty string.
            if (!nulo)
                std::memcpy(&r, &outBuf[rOff], sizeof r);
            std::memcpy(&nulo, &outBuf[sNul], sizeof nulo);
            unsigned short len = 0;
            if (!nulo)
                std::memcpy(&len, &outBuf[sOff], sizeof len);
            const QString s = QString::fromLatin1(reinterpret_cast<const char*>(&outBuf[sOff + 2]), len);
            suma += r + s.size();
        }
        rs->close(&st);
    }
    in->release();
    out->release();
    stmt->free(&st);
    tra->commit(&st);
    st.dispose();
    if (suma != qint64(kFilas) * (kFilas - 1) + 6 * kFilas)
        std::fprintf(stderr, "resultado inesperado\n");
    return segundos(t0);
}

// Clears Bench, so every timed insert run starts from an empty table.
void vaciaTabla(const Conexion& cx)
{
    Transaccion tr(cx);
    Consulta(tr, QStringLiteral("Delete From Bench")).ejecuta();
    tr.commit();
}

// Creates the objects on this attachment and warms both paths once, then keeps each operation's
// best of six.
void mide(const char* via, const Conexion& cx, const Datos& d)
{
    prepara(cx);
    // One warm-up round of each, then the best of six.
    insertaCrudo(cx, d);
    insertaCapa(cx, d);
    // Emptied after the warm-up, which leaves 20,000 rows.
    vaciaTabla(cx);
    double capaIns = 1e9, crudoIns = 1e9, capaProc = 1e9, crudoProc = 1e9;
    for (int ronda = 0; ronda < 6; ++ronda) {
        // Each goes first every other round, so neither pays more of the
        // server's garbage collection or cache warming than the other.
        const bool capaPrimero = ronda % 2 == 1;
        for (int vez = 0; vez < 2; ++vez) {
            // The layer runs on the pass whose position matches capaPrimero: vez 0 when it is
            // true, vez 1 when it is false.
            if ((vez == 0) == capaPrimero) {
                capaIns = std::min(capaIns, insertaCapa(cx, d));
                vaciaTabla(cx);
                capaProc = std::min(capaProc, procedimientoCapa(cx));
            } else {
                crudoIns = std::min(crudoIns, insertaCrudo(cx, d));
                vaciaTabla(cx);
                crudoProc = std::min(crudoProc, procedimientoCrudo(cx));
            }
        }
    }
    // 1e6 / 10,000 = 100, turning seconds per run into microseconds per operation; a razón above 1
    // means the layer is slower.
    const double us = 1e6 / kFilas;
    std::printf("%-9s INSERT preparado        capa %7.2f us   OO API %7.2f us   razón %.2f\n", via, capaIns * us,
                crudoIns * us, capaIns / crudoIns);
    std::printf("%-9s procedimiento select.   capa %7.2f us   OO API %7.2f us   razón %.2f\n", via, capaProc * us,
                crudoProc * us, capaProc / crudoProc);
}

} // namespace

// Embedded first, then over TCP, each on a fresh database of its own.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Datos d = datos();
    std::printf("%d filas por medición; tiempo por operación (mejor de 6)\n", kFilas);
    try {
        {
            const QString ruta = basesDePrueba::copia(QStringLiteral("bench"));
            Conexion cx = Conexion::abre(basesDePrueba::embebida(ruta));
            mide("embebida", cx, d);
        }
        {
            ServidorPrueba& s = ServidorPrueba::instancia();
            const QString ruta = s.carpetaDatos() + QStringLiteral("/bench.fdb");
            // The fresh copy is moved into the test server's data folder, so the server opens it
            // by that path.
            QFile::rename(basesDePrueba::copia(QStringLiteral("bench-tcp")), ruta);
            Conexion cx = Conexion::abre(s.parametros(ruta));
            mide("TCP", cx, d);
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "Error: %s\n", e.mensaje().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
