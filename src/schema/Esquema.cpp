/*
 * Turns three embedded resource files into the one in-memory description of the company database,
 * built on first use and then only read. The constructor reads the files as follows. In
 * `esquema.txt`, TABLA, COLUMNA, LLAVE, GENERADOR and INDICE lines are read in order, and every
 * line but INDICE attaches to the latest table. `semillas.sql` is read in groups, each headed by a
 * "-- table" comment line. `diccionario.txt` holds five pipe-separated fields per line. Name
 * lookups ignore case and return pointers into the singleton's vectors, or null.
 */
#include "schema/Esquema.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

static void registraRecursos()
{
    // Registers the `esquema` resource so the ":/esquema/..." paths can be opened.
    Q_INIT_RESOURCE(esquema);
}

namespace {

QStringList lineas(const QString& recurso)
{
    registraRecursos();
    QFile f(recurso);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("falta el recurso del esquema " + recurso.toStdString());
    // SkipEmptyParts drops blank lines, so every element returned is a non-empty line.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

template <class T>
const T* buscaPorNombre(const std::vector<T>& lista, const QString& nombre)
{
    // The first case-insensitive match wins, so a later duplicate name is never returned.
    for (const T& x : lista)
        if (x.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &x;
    return nullptr;
}

} // namespace

QString ColumnaEsquema::definicion() const
{
    // A blank default adds no Default clause, and Default always comes before Not Null.
    QString s = nombre + u' ' + tipo;
    if (!porOmision.isEmpty())
        s += QStringLiteral(" Default ") + porOmision;
    if (noNulo)
        s += QStringLiteral(" Not Null");
    return s;
}

const ColumnaEsquema* TablaEsquema::columna(const QString& n) const
{
    return buscaPorNombre(columnas, n);
}

QString TablaEsquema::sqlCrear() const
{
    QStringList partes;
    for (const ColumnaEsquema& c : columnas)
        partes << QStringLiteral("  ") + c.definicion();
    if (!llave.isEmpty())
        partes << QStringLiteral("  Primary Key (%1)").arg(llave);
    // For columns Id and Nombre with key "Id", this yields "Create Table T (\n  Id INTEGER Not
    // Null,\n  Nombre VARCHAR(20),\n  Primary Key (Id)\n)".
    return QStringLiteral("Create Table %1 (\n%2\n)").arg(nombre, partes.join(QStringLiteral(",\n")));
}

QString IndiceEsquema::sqlCrear() const
{
    // For example, "Create Unique Index IX On T (A, B)", or "Create Index ..." when not unique.
    return QStringLiteral("Create %1Index %2 On %3 (%4)")
        .arg(unico ? QStringLiteral("Unique ") : QString(), nombre, tabla, columnas.join(QStringLiteral(", ")));
}

const Esquema& Esquema::instancia()
{
    // A function-local static is built once. If the constructor throws because a resource is
    // missing, the next call tries again.
    static const Esquema e;
    return e;
}

Esquema::Esquema()
{
    for (const QString& l : lineas(QStringLiteral(":/esquema/esquema.txt"))) {
        const QString t = l.trimmed();
        // `dato` is everything after the first space, e.g. "Empleados" from "TABLA Empleados".
        const QString dato = t.section(u' ', 1);
        if (t.startsWith(u"TABLA ")) {
            // COLUMNA, LLAVE and GENERADOR lines use `tablas_.back()`, so a TABLA line must come
            // before them.
            tablas_.push_back({});
            tablas_.back().nombre = dato;
        } else if (t.startsWith(u"COLUMNA ")) {
            const QStringList c = dato.split(u'|');
            // The fields are name|type|default|flag, and only "S" marks Not Null. For example,
            // "Id|INTEGER||S" gives an Id column with no default.
            tablas_.back().columnas.push_back({c[0], c[1], c[2], c[3] == u"S"});
        } else if (t.startsWith(u"LLAVE ")) {
            tablas_.back().llave = dato;
        } else if (t.startsWith(u"GENERADOR ")) {
            tablas_.back().generadores << dato;
        } else if (t.startsWith(u"INDICE ")) {
            const QStringList c = dato.split(u'|');
            // Three fields make a plain index, and a fourth field must be exactly UNICO. The
            // columns are comma-separated, as in "IX|Tabla|A,B|UNICO".
            if (c.size() > 3 && c[3] != u"UNICO")
                throw std::runtime_error("índice mal escrito en el esquema: " + t.toStdString());
            indices_.push_back({c[0], c[1], c[2].split(u','), c.size() > 3});
        }
    }
    for (const QString& l : lineas(QStringLiteral(":/esquema/semillas.sql"))) {
        // The group header is tested before trimming. Any other line, with its trailing ';'
        // removed, joins the latest group.
        if (l.startsWith(u"-- ")) {
            semillas_.push_back({l.mid(3).trimmed(), {}});
        } else {
            QString s = l.trimmed();
            if (s.endsWith(u';'))
                s.chop(1);
            semillas_.back().inserts << s;
        }
    }
    for (const QString& l : lineas(QStringLiteral(":/esquema/diccionario.txt"))) {
        const QStringList c = l.split(u'|');
        diccionario_.push_back({c[0], c[1], c[2], c[3], c[4]});
    }
}

const TablaEsquema* Esquema::tabla(const QString& nombre) const
{
    return buscaPorNombre(tablas_, nombre);
}

const IndiceEsquema* Esquema::indice(const QString& nombre) const
{
    return buscaPorNombre(indices_, nombre);
}

QStringList Esquema::generadores() const
{
    QStringList r;
    for (const TablaEsquema& t : tablas_)
        r << t.generadores;
    return r;
}

const GrupoSemillas* Esquema::semillasDe(const QString& tabla) const
{
    for (const GrupoSemillas& g : semillas_)
        if (g.tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}
