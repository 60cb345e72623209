/*
 * Compares a live database with the schema definition held by Esquema and with the installer's
 * list of procedures, giving one Spanish line per difference. The two tipoNormalizado overloads
 * turn a catalogue type (numeric codes) and a declared type (text) into one spelling, so the two
 * can be compared as strings. esCuerpoVacio tells a stub procedure body from a real one.
 * diferenciasDeEsquema runs its checks in a fixed order: tables and columns, indexes, generators,
 * roles, seed counts, the Empresa row, procedures, the view and dictionary rows. Nothing here
 * catches exceptions, so whatever the queries throw reaches the caller.
 */
#include "schema/Verificacion.h"

#include "db/Consulta.h"
#include "engine/Instalador.h"
#include "schema/Esquema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

// Builds a name from the catalogue's type code, subtype, character length, precision and scale.
// The three integer codes go through exacto, so a scaled or subtyped integer column reads as
// NUMERIC or DECIMAL. An unknown code comes out as "TIPO n", which never equals a declared type.
QString tipoNormalizado(int tipo, int subtipo, int longitudCaracteres, int precision, int escala)
{
    auto exacto = [&](const QString& entero) {
        if (subtipo == 0 && escala == 0)
            return entero;
        // The catalogue keeps scale as zero or negative, hence the negation. An integer code with
        // subtype 1, precision 9 and scale -2 gives NUMERIC(9,2); subtype 2 gives DECIMAL(9,2);
        // subtype 0 with scale 0 gives the plain integer name.
        return QStringLiteral("%1(%2,%3)")
            .arg(subtipo == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
            .arg(precision)
            .arg(-escala);
    };
    switch (tipo) {
    case 7: return exacto(QStringLiteral("SMALLINT"));
    case 8: return exacto(QStringLiteral("INTEGER"));
    case 16: return exacto(QStringLiteral("BIGINT"));
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 14: return QStringLiteral("CHAR(%1)").arg(longitudCaracteres);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(longitudCaracteres);
    // Subtype 1 is spelled as the text blob; any other subtype is spelled with its number, e.g.
    // BLOB SUB_TYPE 0.
    case 261: return subtipo == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE %1").arg(subtipo);
    default: return QStringLiteral("TIPO %1").arg(tipo);
    }
}

// Apart from exact numerics, a declared type is only trimmed and upper-cased, so it must already
// use the catalogue spelling: "varchar(20)" becomes "VARCHAR(20)", but "INT" stays "INT" and
// differs from "INTEGER".
QString tipoNormalizado(const QString& declarado)
{
    const QString t = declarado.trimmed().toUpper();
    // A bare NUMERIC is NUMERIC(9,0), which the server keeps as an integer.
    if (t == u"NUMERIC")
        return QStringLiteral("NUMERIC(9,0)");
    // Precision alone gets a zero scale, so DECIMAL(12) becomes DECIMAL(12,0). The pattern allows
    // no spaces, so "NUMERIC(12, 2)" falls through and is returned unchanged.
    static const QRegularExpression exacto(QStringLiteral("^(NUMERIC|DECIMAL)\\((\\d+)(?:,(\\d+))?\\)$"));
    const auto m = exacto.match(t);
    if (m.hasMatch())
        return QStringLiteral("%1(%2,%3)").arg(m.captured(1), m.captured(2), m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3));
    return t;
}

bool esCuerpoVacio(const QString& fuente)
{
    QString t = fuente;
    static const QRegularExpression comentarios(QStringLiteral("/\\*.*?\\*/|--[^\\n]*"),
                                                QRegularExpression::DotMatchesEverythingOption);
    // Comments are removed before whitespace, so a line comment still ends at its newline.
    t.remove(comentarios);
    t.remove(QRegularExpression(QStringLiteral("\\s+")));
    // The whole group is optional, so an empty or all-comment source also counts as empty. "Begin
    // Exit; End;" and "BEGIN END" match; a body with any other statement does not.
    static const QRegularExpression vacio(QStringLiteral("^(BEGIN(SUSPEND;|EXIT;)?END;?)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return vacio.match(t).hasMatch();
}

QStringList diferenciasDeEsquema(const Conexion& cx)
{
    const Esquema& e = Esquema::instancia();
    QStringList r;
    // Every query below runs inside this one read-only transaction.
    Transaccion tr(cx, ModoTransaccion::SoloLectura);

    // Columns of every user table, keyed TABLE.COLUMN in upper case.
    struct Real {
        QString tipo;
        bool noNulo;
    };
    QHash<QString, Real> columnas;
    QSet<QString> tablas;
    {
        // Nullability comes from the column first and falls back to its domain; a missing flag on
        // both counts as nullable. Only relations with a zero or null system flag are read.
        Consulta q(tr, QStringLiteral(
                           "Select Trim(rf.Rdb$Relation_Name), Trim(rf.Rdb$Field_Name), f.Rdb$Field_Type, "
                           "Coalesce(f.Rdb$Field_Sub_Type, 0), Coalesce(f.Rdb$Character_Length, 0), "
                           "Coalesce(f.Rdb$Field_Precision, 0), Coalesce(f.Rdb$Field_Scale, 0), "
                           "Coalesce(rf.Rdb$Null_Flag, f.Rdb$Null_Flag, 0) "
                           "From Rdb$Relation_Fields rf Join Rdb$Fields f On f.Rdb$Field_Name = rf.Rdb$Field_Source "
                           "Join Rdb$Relations r On r.Rdb$Relation_Name = rf.Rdb$Relation_Name "
                           "Where Coalesce(r.Rdb$System_Flag, 0) = 0"));
        for (const Fila& f : q.filas()) {
            // A table enters tablas only through its columns. Names here are trimmed but not
            // upper-cased, so they are matched exactly as the catalogue stores them.
            tablas.insert(f[0].toString());
            columnas.insert(f[0].toString() + u'.' + f[1].toString(),
                            {tipoNormalizado(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()),
                             f[7].toInt() != 0});
        }
    }
    for (const TablaEsquema& t : e.tablas()) {
        const QString nt = t.nombre.toUpper();
        // A missing table is reported once, and its columns are not listed.
        if (!tablas.contains(nt)) {
            r << QStringLiteral("Falta la tabla %1").arg(t.nombre);
            continue;
        }
        for (const ColumnaEsquema& c : t.columnas) {
            const auto it = columnas.constFind(nt + u'.' + c.nombre.toUpper());
            if (it == columnas.constEnd()) {
                r << QStringLiteral("Falta la columna %1.%2").arg(t.nombre, c.nombre);
                continue;
            }
            QString esperado = tipoNormalizado(c.tipo);
            QString real = it->tipo;
            // Either catalogue form of a bare NUMERIC is accepted, so a column declared NUMERIC is
            // not reported as INTEGER.
            if (esperado == u"NUMERIC(9,0)" && (real == u"INTEGER" || real == u"NUMERIC(9,0)"))
                real = esperado;
            if (real != esperado)
                r << QStringLiteral("La columna %1.%2 es %3 y debe ser %4").arg(t.nombre, c.nombre, real, esperado);
            // Nullability is compared in both directions, each with its own message.
            if (it->noNulo != c.noNulo)
                r << (c.noNulo ? QStringLiteral("La columna %1.%2 admite nulos y no debe")
                               : QStringLiteral("La columna %1.%2 no admite nulos y debe admitirlos"))
                         .arg(t.nombre, c.nombre);
        }
    }

    // Collects the first column of every row, trimmed and upper-cased, so the checks below ignore
    // padding and case.
    auto nombres = [&](const QString& sql) {
        QSet<QString> s;
        Consulta q(tr, sql);
        for (const Fila& f : q.filas())
            s.insert(f[0].toString().trimmed().toUpper());
        return s;
    };
    // Indexes are matched by name only; the schema's table appears only in the message. Uniqueness
    // is checked only when the index exists, so a missing unique index yields one line, not two.
    const QSet<QString> indices = nombres(QStringLiteral("Select Rdb$Index_Name From Rdb$Indices"));
    const QSet<QString> unicos =
        nombres(QStringLiteral("Select Rdb$Index_Name From Rdb$Indices Where Coalesce(Rdb$Unique_Flag, 0) = 1"));
    for (const IndiceEsquema& i : e.indices()) {
        if (!indices.contains(i.nombre.toUpper()))
            r << QStringLiteral("Falta el índice %1 de la tabla %2").arg(i.nombre, i.tabla);
        else if (i.unico && !unicos.contains(i.nombre.toUpper()))
            r << QStringLiteral("El índice %1 de la tabla %2 debe ser único y no lo es").arg(i.nombre, i.tabla);
    }
    const QSet<QString> generadores = nombres(QStringLiteral("Select Rdb$Generator_Name From Rdb$Generators"));
    for (const QString& g : e.generadores())
        if (!generadores.contains(g.toUpper()))
            r << QStringLiteral("Falta el generador %1").arg(g);
    const QSet<QString> roles = nombres(QStringLiteral("Select Rdb$Role_Name From Rdb$Roles"));
    for (const QString& rol : {QStringLiteral("Administrador"), QStringLiteral("Normal")})
        if (!roles.contains(rol.toUpper()))
            r << QStringLiteral("Falta el rol %1").arg(rol);

    // Seed rows: each catalogue must hold at least its seeded keys.
    for (const GrupoSemillas& g : e.semillas()) {
        // Seed groups of missing tables are skipped, since the table was already reported. Only
        // too few rows count: rows are counted, not matched by key, and extra rows pass.
        if (!tablas.contains(g.tabla.toUpper()))
            continue;
        // Count(*) always returns one row, so value() has a row to read.
        const auto n = Consulta(tr, QStringLiteral("Select Count(*) From ") + g.tabla).primera().value()[0].toInt();
        if (n < g.inserts.size())
            r << QStringLiteral("La tabla %1 tiene %2 de sus %3 registros iniciales").arg(g.tabla).arg(n).arg(g.inserts.size());
    }
    // Built last by crear: without it the company is not finished.
    if (tablas.contains(QStringLiteral("EMPRESA")) &&
        Consulta(tr, QStringLiteral("Select Count(*) From Empresa")).primera().value()[0].toInt() == 0)
        r << QStringLiteral("La tabla Empresa no tiene su registro");

    // The engine: every procedure of the installer with a real body, and the view.
    QHash<QString, QString> fuentes;
    {
        // Packaged procedures are left out. A null source reads as an empty string, so such a
        // procedure is reported as having no body.
        Consulta q(tr, QStringLiteral("Select Trim(Rdb$Procedure_Name), Rdb$Procedure_Source From Rdb$Procedures "
                                      "Where Rdb$Package_Name Is Null"));
        for (const Fila& f : q.filas())
            fuentes.insert(f[0].toString().toUpper(), f[1].toString());
    }
    for (const QString& p : nombresDeProcedimientos()) {
        const auto it = fuentes.constFind(p.toUpper());
        if (it == fuentes.constEnd())
            r << QStringLiteral("Falta el procedimiento %1").arg(p);
        else if (esCuerpoVacio(*it))
            r << QStringLiteral("Procedimiento sin cuerpo: %1").arg(p);
    }
    // The view must exist under this exact upper-case name and have compiled BLR; a table with
    // that name would not count.
    if (Consulta(tr, QStringLiteral("Select Count(*) From Rdb$Relations Where Rdb$Relation_Name = "
                                    "'V_GENERAL_DE_ASISTENCIA' And Rdb$View_Blr Is Not Null"))
            .primera().value()[0].toInt() == 0)
        r << QStringLiteral("Falta la vista V_GENERAL_DE_ASISTENCIA");

    // Dictionary rows are checked only when the table exists. Extra rows are ignored, and missing
    // ones are reported as one count.
    if (tablas.contains(QStringLiteral("DICCIONARIO"))) {
        const QSet<QString> filas = nombres(QStringLiteral("Select Upper(Trim(Tabla) || '.' || Trim(Campo)) From Diccionario"));
        int faltan = 0;
        for (const FilaDiccionario& d : e.diccionario())
            if (!filas.contains((d.tabla + u'.' + d.campo).toUpper()))
                ++faltan;
        if (faltan)
            r << QStringLiteral("Faltan %1 registros del diccionario de datos").arg(faltan);
    }
    return r;
}
