/*
 * Rewrites ":Name" parameters as positional "?" markers in a single left-to-right pass. Quoted
 * strings, quoted identifiers, q'…' literals, line comments and block comments are copied
 * unchanged, so a colon inside them is not taken for a parameter. Every other character is copied
 * one at a time.
 */
#include "db/ParametrosSql.h"

bool inicioDeNombreSql(QChar c)
{
    // Only ASCII letters and '_' can start a name, so a colon followed by a digit is copied as
    // text.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool parteDeNombreSql(QChar c)
{
    // Digits and '$' may follow the first character, so ":A1$B" is a single name.
    return inicioDeNombreSql(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

QChar cierreDeLiteralQ(QChar abre)
{
    switch (abre.unicode()) {
    case u'(': return u')';
    case u'[': return u']';
    case u'{': return u'}';
    case u'<': return u'>';
    // Any other opening character closes itself, as in q'!...!'.
    default: return abre;
    }
}

SqlPosicional parseaParametros(const QString& sql)
{
    SqlPosicional r;
    r.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies the pending span from i up to fin unchanged and moves i there.
    auto copiaHasta = [&](qsizetype fin) {
        r.sql.append(QStringView(sql).mid(i, fin - i));
        i = fin;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // String literal or quoted identifier; doubled quotes stay inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            // An unterminated literal copies the rest of the text.
            copiaHasta(std::min(j, n));
        } else if ((c == u'q' || c == u'Q') && i + 2 < n && sql[i + 1] == u'\'' &&
                   (i == 0 || !parteDeNombreSql(sql[i - 1]))) {
            // Alternative quoting: q'{...}', q'!...!'
            const QChar cierre = cierreDeLiteralQ(sql[i + 2]);
            // The q must not end a longer name, so in "xq'a'" the quote is scanned as an ordinary
            // literal. Scanning stops at the closing character followed by a quote; if none is
            // found, the rest of the text is copied.
            qsizetype j = i + 3;
            while (j + 1 < n && !(sql[j] == cierre && sql[j + 1] == u'\''))
                ++j;
            copiaHasta(std::min(j + 2, n));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            // The newline itself is left to be copied as ordinary text.
            copiaHasta(j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            copiaHasta(j < 0 ? n : j + 2);
        } else if (c == u':' && i + 1 < n && inicioDeNombreSql(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && parteDeNombreSql(sql[j]))
                ++j;
            // For example, "… = :Id or :id" gives sql "… = ? or ?", posiciones ["Id","id"] and
            // nombres ["Id"], because the duplicate check ignores case.
            const QString nombre = sql.mid(i + 1, j - i - 1);
            r.sql.append(u'?');
            r.posiciones.append(nombre);
            if (!r.nombres.contains(nombre, Qt::CaseInsensitive))
                r.nombres.append(nombre);
            i = j;
        } else {
            r.sql.append(c);
            ++i;
        }
    }
    return r;
}
