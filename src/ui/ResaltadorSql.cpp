#include "ui/ResaltadorSql.h"

#include <QStringList>

namespace {

const char* const kPalabras[] = {
    "select", "from", "where", "and", "or", "not", "as", "in", "is", "null", "like", "between", "exists",
    "join", "left", "right", "inner", "outer", "full", "on", "group", "by", "order", "having", "union", "all",
    "distinct", "first", "skip", "rows", "with", "case", "when", "then", "else", "end", "cast", "count", "sum",
    "min", "max", "avg", "extract", "current_date", "current_timestamp", "coalesce", "iif", "asc", "desc",
    "containing", "starting", "plan", "natural", "date", "timestamp", "integer", "smallint", "varchar", "char",
    "insert", "update", "delete", "create", "alter", "drop", "execute", "procedure", "block", "into", "values",
    "set", "grant", "revoke", "recursive", "lateral", "limit", "offset", "dateadd", "datediff", "year", "month",
    "day", "weekday", "upper", "lower", "trim", "substring", "lpad", "rpad", "position", "nullif",
};

} // namespace

ResaltadorSql::ResaltadorSql(QTextDocument* documento) : QSyntaxHighlighter(documento)
{
    QStringList lista;
    for (const char* p : kPalabras)
        lista << QString::fromLatin1(p);
    // The \b on each side makes "order" match but not "orders". Case-insensitivity lets "SELECT"
    // and "Select" match too.
    palabras_ = QRegularExpression(QStringLiteral("\\b(") + lista.join(u'|') + QStringLiteral(")\\b"),
                                   QRegularExpression::CaseInsensitiveOption);
    clave_.setForeground(QColor(0, 0, 160));
    clave_.setFontWeight(QFont::Bold);
    cadena_.setForeground(QColor(160, 0, 160));
    numero_.setForeground(QColor(0, 128, 128));
    comentario_.setForeground(QColor(0, 128, 0));
    comentario_.setFontItalic(true);
}

void ResaltadorSql::fijaColorDeComandos(const QColor& c)
{
    clave_.setForeground(c);
    // rehighlight runs highlightBlock again over every block, so existing text takes the new
    // colour.
    rehighlight();
}

void ResaltadorSql::fijaColorDeCadenas(const QColor& c)
{
    cadena_.setForeground(c);
    rehighlight();
}

void ResaltadorSql::fijaColorDeComentarios(const QColor& c)
{
    comentario_.setForeground(c);
    rehighlight();
}

void ResaltadorSql::highlightBlock(const QString& texto)
{
    // Block state 1: inside a /* */ comment carried over from the line above.
    setCurrentBlockState(0);
    const qsizetype n = texto.size();
    qsizetype i = 0;
    if (previousBlockState() == 1) {
        const qsizetype fin = texto.indexOf(QStringLiteral("*/"));
        const qsizetype hasta = fin < 0 ? n : fin + 2;
        setFormat(0, static_cast<int>(hasta), comentario_);
        if (fin < 0) {
            setCurrentBlockState(1);
            return;
        }
        i = hasta;
    }
    // Start of the current stretch of plain code that has not been coloured yet.
    qsizetype inicioCodigo = i;
    auto colorea = [&](qsizetype desde, qsizetype hasta) {
        // The matches are found in a substring, so desde is added back to turn their offsets into
        // positions in the line.
        auto it = palabras_.globalMatch(texto.mid(desde, hasta - desde));
        while (it.hasNext()) {
            const auto m = it.next();
            setFormat(static_cast<int>(desde + m.capturedStart()), static_cast<int>(m.capturedLength()), clave_);
        }
        for (qsizetype k = desde; k < hasta; ++k) {
            // A digit is coloured only when the character before it in the whole line is not a
            // letter or digit, so the 1 in a name like t1 stays plain.
            if (texto[k].isDigit() && (k == 0 || !texto[k - 1].isLetterOrNumber()))
                setFormat(static_cast<int>(k), 1, numero_);
        }
    };
    while (i < n) {
        const QChar c = texto[i];
        // A quote opens a literal that runs to the next quote, or to the end of the line if none
        // is found. A doubled quote, as in 'O''Hara', closes one literal and opens the next at
        // once, so the whole run is still coloured as a string.
        if (c == u'\'') {
            colorea(inicioCodigo, i);
            qsizetype j = texto.indexOf(u'\'', i + 1);
            j = j < 0 ? n : j + 1;
            setFormat(static_cast<int>(i), static_cast<int>(j - i), cadena_);
            i = inicioCodigo = j;
        } else if (c == u'-' && i + 1 < n && texto[i + 1] == u'-') {
            colorea(inicioCodigo, i);
            setFormat(static_cast<int>(i), static_cast<int>(n - i), comentario_);
            return;
        } else if (c == u'/' && i + 1 < n && texto[i + 1] == u'*') {
            colorea(inicioCodigo, i);
            const qsizetype fin = texto.indexOf(QStringLiteral("*/"), i + 2);
            if (fin < 0) {
                setFormat(static_cast<int>(i), static_cast<int>(n - i), comentario_);
                setCurrentBlockState(1);
                return;
            }
            setFormat(static_cast<int>(i), static_cast<int>(fin + 2 - i), comentario_);
            i = inicioCodigo = fin + 2;
        } else {
            ++i;
        }
    }
    // Colours the code after the last literal or comment.
    colorea(inicioCodigo, n);
}
