/*
 * Decides whether index statistics are stale and recomputes them.
 * `motivoParaRecalcularEstadisticas` reads, in one read-only transaction, whether a table with
 * rows has an unmeasured index or whether attendance has grown. `recalculaEstadisticas` lists the
 * indexes and takes the attendance count and the NumAsistencia value before measuring. It then
 * stores both in two generators through `fija`, only after every index succeeded.
 * `recalculaEstadisticasSiHaceFalta` chains the permission check, the reason and the recompute.
 */
#include "schema/Estadisticas.h"

#include "db/Consulta.h"

#include <QStringList>

namespace {

QString comoIdentificador(const QString& nombre)
{
    // Names come from the system tables; quoted, a name of any spelling is
    // taken as written and never as SQL.
    QString n = nombre.trimmed();
    // Embedded quotes are doubled, so a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool existeGenerador(Transaccion& tr, const char* nombre)
{
    // The name is upper-cased to match how an unquoted generator name is stored in Rdb$Generators.
    return Consulta(tr, QStringLiteral("Select Count(*) From Rdb$Generators Where Rdb$Generator_Name = :Nombre"))
               .param(QStringLiteral("Nombre"), QString::fromLatin1(nombre).toUpper())
               .primera()
               .value()[0]
               .toInt() > 0;
}

qint64 valorDe(Transaccion& tr, const QString& generador)
{
    // Gen_Id with step 0 reads the generator without advancing it. A generator name cannot be a
    // parameter, so it is spliced in quoted and upper-cased.
    return Consulta(tr, QStringLiteral("Select Gen_Id(%1, 0) From Rdb$Database").arg(comoIdentificador(generador.toUpper())),
                    Consulta::SinParametros)
        .primera()
        .value()[0]
        .toLongLong();
}

void fija(const Conexion& cx, const char* generador, qint64 valor)
{
    const QString nombre = comoIdentificador(QString::fromLatin1(generador).toUpper());
    bool existe = false;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        existe = existeGenerador(tr, generador);
        tr.commit();
    }
    if (!existe) {
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Create Sequence ") + nombre, Consulta::SinParametros).ejecuta();
        tr.commit();
    }
    Transaccion tr(cx);
    Consulta(tr, QStringLiteral("Alter Sequence %1 Restart With %2").arg(nombre).arg(valor), Consulta::SinParametros)
        .ejecuta();
    tr.commit();
}

} // namespace

bool puedeRecalcularEstadisticas(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // Both values are trimmed before comparing, and the user is accepted when it is SYSDBA or
    // equals the owner, ignoring case.
    const Fila f = Consulta(tr, QStringLiteral("Select Trim(Current_User), Trim(MON$OWNER) From MON$DATABASE"))
                       .primera()
                       .value();
    tr.commit();
    const QString usuario = f[0].toString();
    return usuario.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 ||
           usuario.compare(f[1].toString(), Qt::CaseInsensitive) == 0;
}

QString motivoParaRecalcularEstadisticas(const Conexion& cx)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    // Indexes never measured, by table.
    QStringList tablas;
    {
        // Lists tables, not views, that have an active user index whose statistic is 0 or null.
        Consulta q(tr, QStringLiteral(
                           "Select Distinct Trim(i.Rdb$Relation_Name) From Rdb$Indices i "
                           "Join Rdb$Relations r On r.Rdb$Relation_Name = i.Rdb$Relation_Name "
                           "Where Coalesce(i.Rdb$System_Flag, 0) = 0 And Coalesce(i.Rdb$Index_Inactive, 0) = 0 "
                           "And Coalesce(i.Rdb$Statistics, 0) = 0 And r.Rdb$View_Blr Is Null"));
        q.ejecuta();
        while (q.siguiente())
            tablas << q.fila()[0].toString();
    }
    for (const QString& t : tablas) {
        // First 1 stops at one row, so a large table is not counted. An empty table with
        // unmeasured indexes is not a reason.
        const bool conFilas =
            Consulta(tr, QStringLiteral("Select First 1 1 From %1").arg(comoIdentificador(t)), Consulta::SinParametros)
                .primera()
                .has_value();
        if (conFilas) {
            tr.commit();
            return QStringLiteral("La tabla %1 tiene índices sin estadísticas").arg(t);
        }
    }
    // Growth of the attendance table since the last recompute.
    if (!existeGenerador(tr, kGeneradorFilasEstadisticas) || !existeGenerador(tr, kGeneradorNumeroEstadisticas) ||
        !existeGenerador(tr, "NumAsistencia")) {
        // Without all three generators there is no baseline. Attendance rows then mean never
        // computed, and an empty table means nothing to do.
        const bool conFilas = Consulta(tr, QStringLiteral("Select First 1 1 From Asistencia")).primera().has_value();
        tr.commit();
        return conFilas ? QStringLiteral("Las estadísticas nunca se han calculado") : QString();
    }
    const qint64 filas = valorDe(tr, QString::fromLatin1(kGeneradorFilasEstadisticas));
    const qint64 numero = valorDe(tr, QString::fromLatin1(kGeneradorNumeroEstadisticas));
    const qint64 ahora = valorDe(tr, QStringLiteral("NumAsistencia"));
    tr.commit();
    // Every row made since took a number; rows deleted are not subtracted,
    // so the estimate errs towards recomputing.
    const qint64 estimadas = filas + std::max<qint64>(ahora - numero, 0);
    // With filas 1000 and numero 5000, ahora 6500 gives 2500 > 2000, so it recomputes, while ahora
    // 5800 gives 1800 and it does not. When filas is 0, any new number triggers. The max keeps a
    // generator below numero from subtracting.
    if (estimadas > 2 * filas)
        return QStringLiteral("La asistencia creció de %1 a unas %2 filas").arg(filas).arg(estimadas);
    return {};
}

int recalculaEstadisticas(const Conexion& cx)
{
    QStringList indices;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select Trim(Rdb$Index_Name) From Rdb$Indices "
                                      "Where Coalesce(Rdb$System_Flag, 0) = 0 And Coalesce(Rdb$Index_Inactive, 0) = 0 "
                                      "Order By Rdb$Relation_Name, Rdb$Index_Name"));
        q.ejecuta();
        while (q.siguiente())
            indices << q.fila()[0].toString();
        tr.commit();
    }
    // Row count and numbering first: rows made while the indexes are
    // measured count as growth at the next look.
    qint64 filas = 0, numero = 0;
    {
        Transaccion tr(cx, ModoTransaccion::SoloLectura);
        // Count and generator are read in one snapshot. When NumAsistencia is missing, 0 is
        // stored.
        filas = Consulta(tr, QStringLiteral("Select Count(*) From Asistencia")).primera().value()[0].toLongLong();
        numero = existeGenerador(tr, "NumAsistencia") ? valorDe(tr, QStringLiteral("NumAsistencia")) : 0;
        tr.commit();
    }
    for (const QString& i : indices) {
        // Each index is committed on its own. A failure throws before `fija`, so the old baseline
        // stays and the reason is seen again at the next look.
        Transaccion tr(cx);
        Consulta(tr, QStringLiteral("Set Statistics Index ") + comoIdentificador(i), Consulta::SinParametros).ejecuta();
        tr.commit();
    }
    fija(cx, kGeneradorFilasEstadisticas, filas);
    fija(cx, kGeneradorNumeroEstadisticas, numero);
    return static_cast<int>(indices.size());
}

QString recalculaEstadisticasSiHaceFalta(const Conexion& cx)
{
    // An ErrorBD from any step yields empty, which the caller reads as "did nothing" even if some
    // indexes were already measured.
    try {
        if (!puedeRecalcularEstadisticas(cx))
            return {};
        const QString motivo = motivoParaRecalcularEstadisticas(cx);
        if (motivo.isEmpty())
            return {};
        recalculaEstadisticas(cx);
        return motivo;
    } catch (const ErrorBD&) {
        return {};
    }
}
