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

protected:
    void highlightBlock(const QString& texto) override;

private:
    QRegularExpression palabras_;
    QTextCharFormat clave_;
    QTextCharFormat cadena_;
    QTextCharFormat numero_;
    QTextCharFormat comentario_;
};
