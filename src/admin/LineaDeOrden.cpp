/*
 * Splits chelvo-admin arguments into positional words, switches and option values, and reads
 * option values as whole numbers or dates, returning the first problem as text.
 */
#include "admin/LineaDeOrden.h"

QString LeeLineaDeOrden(const QStringList& args, const QStringList& banderas, const QStringList& conValor,
                        LineaDeOrden& l)
{
    // Parsing stops at the first problem, and fields of `l` filled before it stay filled; --help
    // only sets ayuda and does not stop the loop.
    for (int i = 0; i < args.size(); ++i) {
        const QString& x = args[i];
        if (x == u"--help" || x == u"-h") {
            l.ayuda = true;
        } else if (x.startsWith(u"--")) {
            const QString n = x.mid(2);
            if (banderas.contains(n)) {
                l.banderas << n;
            } else if (conValor.contains(n)) {
                if (i + 1 >= args.size())
                    return QStringLiteral("Falta el valor de %1").arg(x);
                // The next word is taken as the value even when it starts with --. A repeated
                // option keeps its last value.
                l.v.insert(n, args[++i]);
            } else {
                return QStringLiteral("Opción desconocida: %1").arg(x);
            }
        } else {
            // Anything not starting with --, including a single-dash word other than -h, is a
            // positional word.
            l.posicionales << x;
        }
    }
    return {};
}

bool enteroDeOrden(const LineaDeOrden& l, const char* nombre, int& destino, QString& problema)
{
    const QString n = QString::fromLatin1(nombre);
    if (!l.v.contains(n))
        return true;
    bool ok = false;
    const int x = l.v.value(n).trimmed().toInt(&ok);
    // A leading minus is read by toInt but refused here, so --periodo -1 gives the problem text.
    if (!ok || x < 0) {
        problema = QStringLiteral("--%1 debe ser un número entero").arg(n);
        return false;
    }
    destino = x;
    return true;
}

bool fechaDeOrden(const LineaDeOrden& l, const char* nombre, QDate& destino, QString& problema)
{
    const QString n = QString::fromLatin1(nombre);
    if (!l.v.contains(n))
        return true;
    destino = QDate::fromString(l.v.value(n).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!destino.isValid())
        problema = QStringLiteral("--%1 debe ser una fecha AAAA-MM-DD").arg(n);
    return destino.isValid();
}
