/*
 * Reads the record counters of the current connection from Firebird's monitoring tables and
 * compares two readings. trabajoDeLaConexion runs one query in its own read-only transaction and
 * adds the rows into a map keyed by the trimmed table name. diferencia subtracts an earlier
 * reading from a later one, finding tables through de, and enTexto renders one line per table in
 * the map's key order.
 */
#include "Trabajo.h"

#include "db/Consulta.h"

Trabajo trabajoDeLaConexion(const Conexion& cx)
{
    // Monitoring data is a snapshot taken by the transaction that reads it:
    // a new transaction every time.
    Trabajo t;
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, QStringLiteral(
                       "Select Trim(t.MON$TABLE_NAME), r.MON$RECORD_IDX_READS, r.MON$RECORD_SEQ_READS, "
                       "r.MON$RECORD_UPDATES, r.MON$RECORD_INSERTS, r.MON$RECORD_DELETES "
                       "From MON$ATTACHMENTS a "
                       "Join MON$TABLE_STATS t On t.MON$STAT_ID = a.MON$STAT_ID "
                       "Join MON$RECORD_STATS r On r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                       "Where a.MON$ATTACHMENT_ID = Current_Connection "
                       "And t.MON$TABLE_NAME Not Starting With 'RDB$' And t.MON$TABLE_NAME Not Starting With 'MON$'"));
    q.ejecuta();
    while (q.siguiente()) {
        // operator[] creates a zeroed entry the first time a name appears, and += adds rows if the
        // same name comes back more than once.
        TrabajoDeTabla& x = t[q.fila()[0].toString()];
        x.lecturasIndexadas += q.fila()[1].toLongLong();
        x.lecturasNaturales += q.fila()[2].toLongLong();
        x.actualizaciones += q.fila()[3].toLongLong();
        x.inserciones += q.fila()[4].toLongLong();
        x.borrados += q.fila()[5].toLongLong();
    }
    tr.commit();
    return t;
}

Trabajo diferencia(const Trabajo& antes, const Trabajo& despues)
{
    Trabajo r;
    // Only tables in despues are walked; a table only in antes never appears. Example: 120 indexed
    // reads after and 5 before give 115.
    for (const auto& [tabla, d] : despues) {
        const TrabajoDeTabla a = de(antes, tabla);
        const TrabajoDeTabla x{d.lecturasIndexadas - a.lecturasIndexadas, d.lecturasNaturales - a.lecturasNaturales,
                               d.actualizaciones - a.actualizaciones, d.inserciones - a.inserciones,
                               d.borrados - a.borrados};
        // Tables whose five deltas are all zero are left out.
        if (x.lecturasIndexadas || x.lecturasNaturales || x.actualizaciones || x.inserciones || x.borrados)
            r[tabla] = x;
    }
    return r;
}

TrabajoDeTabla de(const Trabajo& t, const QString& tabla)
{
    // A linear scan because the map compares names case-sensitively: "ASISTENCIA" finds
    // "Asistencia"; the first match in key order wins, and a miss gives all zeros.
    for (const auto& [nombre, x] : t)
        if (nombre.compare(tabla, Qt::CaseInsensitive) == 0)
            return x;
    return {};
}

QString enTexto(const Trabajo& t)
{
    QString r;
    for (const auto& [tabla, x] : t)
        r += QStringLiteral("%1: %2 ind., %3 nat., %4 act., %5 ins., %6 borr.\n")
                 .arg(tabla)
                 .arg(x.lecturasIndexadas)
                 .arg(x.lecturasNaturales)
                 .arg(x.actualizaciones)
                 .arg(x.inserciones)
                 .arg(x.borrados);
    return r;
}
