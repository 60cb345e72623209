#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextDocument;

// Colours SQL in a plain-text editor: key words, string literals, numbers
// and comments. Cosmetic only; the text is never changed.
class ResaltadorSql : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ResaltadorSql(QTextDocument* documento);

    // The colours of key words, string literals and comments; the text is
    // coloured again at once.
    void fijaColorDeComandos(const QColor& c);
    void fijaColorDeCadenas(const QColor& c);
    void fijaColorDeComentarios(const QColor& c);
    QColor colorDeComandos() const { return clave_.foreground().color(); }

protected:
    void highlightBlock(const QString& texto) override;

private:
    QRegularExpression palabras_;
    QTextCharFormat clave_;
    QTextCharFormat cadena_;
    QTextCharFormat numero_;
    QTextCharFormat comentario_;
};
