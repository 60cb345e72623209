/*
 * Loads the attendance engine's SQL files from Qt resources, splits them into statements at lines
 * holding only "^", and sorts the statements into stored procedures and the one view. The parsed
 * Motor is built on first use and then cached. scriptDeProcedimientos writes every procedure
 * twice: first as an empty stub, then altered with its real body, so that any body can call a
 * procedure that already exists as a stub. The installers run each piece in its own transaction,
 * and the existe* functions count catalogue rows by upper-cased name.
 */
#include "engine/Instalador.h"

#include "db/Consulta.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>
#include <vector>

static void registraRecursos()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this function at file
    // scope.
    Q_INIT_RESOURCE(motor);
}

namespace {

// Vista.sql first: the script must begin with PROCTICKETS.
const char* const kArchivos[] = {
    "Vista.sql",   "Registro.sql",    "Dias.sql",       "HorarioFijo.sql",
    "Tiempos.sql", "Incidencias.sql", "Reprocesos.sql", "HorarioAbierto.sql",
};

// A view is accepted only under this name; any other Create View is reported as damage.
const QString kNombreVista = QStringLiteral("V_GENERAL_DE_ASISTENCIA");

struct Procedimiento {
    QString nombre;
    QString encabezado;  // parameter and return lists, as written
    QString cuerpo;
};

struct Motor {
    std::vector<Procedimiento> procedimientos;
    QString vista;
};

[[noreturn]] void danado(const QString& archivo, const QString& motivo)
{
    throw std::runtime_error(
        QStringLiteral("El archivo del motor %1 está dañado: %2").arg(archivo, motivo).toStdString());
}

QString sinComentariosIniciales(const QString& sentencia)
{
    // Drops leading blank lines and "--" lines so the patterns can match at position 0; comments
    // later in the statement are kept.
    QStringList lineas = sentencia.split(u'\n');
    while (!lineas.isEmpty()) {
        const QString l = lineas.first().trimmed();
        if (!l.isEmpty() && !l.startsWith(QStringLiteral("--")))
            break;
        lineas.removeFirst();
    }
    return lineas.join(u'\n').trimmed();
}

QStringList sentenciasDe(const QString& archivo, const QString& texto)
{
    QStringList sentencias;
    QStringList actual;
    for (const QString& linea : texto.split(u'\n')) {
        // Only a line holding nothing but "^" ends a statement, and a "^" anywhere else is
        // rejected. No name, header or body can therefore contain '^', which lets piezasDelScript
        // split the generated script on it.
        if (linea.trimmed() == QStringLiteral("^")) {
            const QString s = sinComentariosIniciales(actual.join(u'\n'));
            if (s.isEmpty())
                danado(archivo, QStringLiteral("un \"^\" sin sentencia"));
            sentencias << s;
            actual.clear();
        } else {
            if (linea.contains(u'^'))
                danado(archivo, QStringLiteral("\"^\" dentro de una sentencia"));
            actual << linea;
        }
    }
    // Text after the last "^" is allowed only if it is blank lines or comments.
    if (!sinComentariosIniciales(actual.join(u'\n')).isEmpty())
        danado(archivo, QStringLiteral("la última sentencia no termina con \"^\""));
    return sentencias;
}

Motor leeMotor()
{
    registraRecursos();
    // Captures the name, then everything up to the first line holding only "As" as the header,
    // then the rest as the body; the lazy middle group picks the first such line.
    static const QRegularExpression procedimiento(
        QStringLiteral(R"(^Create\s+Or\s+Alter\s+Procedure\s+(\w+)(.*?)^[ \t]*As[ \t]*$(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::MultilineOption);
    static const QRegularExpression vista(QStringLiteral(R"(^Create\s+View\s+(\w+)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    Motor m;
    for (const char* nombre : kArchivos) {
        const QString archivo = QString::fromLatin1(nombre);
        QFile f(QStringLiteral(":/motor/") + archivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("falta el recurso del motor " + archivo.toStdString());
        for (const QString& s : sentenciasDe(archivo, QString::fromUtf8(f.readAll()))) {
            if (const auto p = procedimiento.match(s); p.hasMatch()) {
                // A match from the start only: the pattern is anchored with
                // multiline on, which would also accept a later line.
                if (p.capturedStart() != 0)
                    danado(archivo, s.left(40));
                // Names are upper-cased, matching the upper-cased lookups in hayEnCatalogo.
                m.procedimientos.push_back(
                    {p.captured(1).toUpper(), p.captured(2).trimmed(), p.captured(3).trimmed()});
            } else if (const auto v = vista.match(s); v.hasMatch() && v.capturedStart() == 0 &&
                                                     v.captured(1).toUpper() == kNombreVista) {
                if (!m.vista.isEmpty())
                    danado(archivo, QStringLiteral("la vista aparece dos veces"));
                m.vista = s;
            } else {
                // Any other statement is rejected, showing its first 40 characters.
                danado(archivo, s.left(40));
            }
        }
    }
    if (m.vista.isEmpty())
        throw std::runtime_error("falta la vista " + kNombreVista.toStdString() + " en los archivos del motor");
    return m;
}

const Motor& motor()
{
    // The files are read once. If leeMotor throws, the static stays uninitialised and the next
    // call tries again.
    static const Motor m = leeMotor();
    return m;
}

QString conEncabezado(const QString& inicio, const Procedimiento& p)
{
    // For example: "Create Procedure " + "P" + " (A Integer)" + "\nAs\n".
    return inicio + p.nombre + (p.encabezado.isEmpty() ? QString() : u' ' + p.encabezado) + QStringLiteral("\nAs\n");
}

bool hayEnCatalogo(const Conexion& cx, const QString& sql, const QString& nombre)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, sql);
    q.param(QStringLiteral("Nombre"), nombre.trimmed().toUpper());
    const auto f = q.primera();
    // No row, or a count of 0, means not found.
    return f && (*f)[0].toLongLong() > 0;
}

} // namespace

QStringList nombresDeProcedimientos()
{
    QStringList nombres;
    for (const Procedimiento& p : motor().procedimientos)
        nombres << p.nombre;
    return nombres;
}

QString scriptDeProcedimientos()
{
    QString script;
    for (const Procedimiento& p : motor().procedimientos)
        script += conEncabezado(QStringLiteral("Create Procedure "), p) + QStringLiteral("Begin\n  Suspend;\nEnd\n^\n");
    for (const Procedimiento& p : motor().procedimientos)
        script += conEncabezado(QStringLiteral("Alter Procedure "), p) + p.cuerpo + QStringLiteral("\n^\n");
    return script;
}

QStringList piezasDelScript(const QString& script)
{
    QStringList piezas;
    for (const QString& pieza : script.split(u'^')) {
        const QString s = pieza.trimmed();
        // Empty pieces, such as the one after the final "^", are dropped.
        if (!s.isEmpty())
            piezas << s;
    }
    return piezas;
}

QString sqlVista()
{
    return motor().vista;
}

void instalaProcedimientos(const Conexion& cx)
{
    for (const QString& pieza : piezasDelScript(scriptDeProcedimientos())) {
        // Each piece commits on its own, so a failure leaves the earlier pieces installed.
        Transaccion tr(cx);
        Consulta(tr, pieza, Consulta::SinParametros).ejecuta();
        tr.commit();
    }
}

void instalaVista(const Conexion& cx)
{
    Transaccion tr(cx);
    Consulta(tr, sqlVista(), Consulta::SinParametros).ejecuta();
    tr.commit();
}

bool existeProcedimiento(const Conexion& cx, const QString& nombre)
{
    // Packaged procedures share the catalogue but are not ours to drop.
    return hayEnCatalogo(cx,
                         QStringLiteral("Select Count(*) From Rdb$Procedures "
                                        "Where Rdb$Procedure_Name = :Nombre And Rdb$Package_Name Is Null"),
                         nombre);
}

bool existeVista(const Conexion& cx, const QString& nombre)
{
    // The view's own catalogue row: Rdb$View_Relations lists what views
    // read, and a table of that name must not pass for a view.
    return hayEnCatalogo(cx,
                         QStringLiteral("Select Count(*) From Rdb$Relations "
                                        "Where Rdb$Relation_Name = :Nombre And Rdb$View_Blr Is Not Null"),
                         nombre);
}

bool existeTrigger(const Conexion& cx, const QString& nombre)
{
    return hayEnCatalogo(cx, QStringLiteral("Select Count(*) From Rdb$Triggers Where Rdb$Trigger_Name = :Nombre"),
                         nombre);
}
