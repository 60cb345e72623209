#pragma once

#include "db/Valor.h"

#include <QString>
#include <QTableWidget>
#include <QVariant>
#include <vector>

// A spreadsheet-like grid the person edits before a file is written from
// it: typed columns with display formats; a number or a date typed into a
// cell is checked when the edit ends and a bad one leaves the cell as it was.
class TRejillaEditable : public QTableWidget {
    Q_OBJECT
public:
    enum class Tipo { Texto, Entero, Decimal, Fecha };
    struct Columna {
        QString titulo;
        Tipo tipo = Tipo::Texto;
        int decimales = 2;  // Decimal: shown as "###,##0.00"
        int ancho = 100;
        bool soloLectura = false;
    };

    explicit TRejillaEditable(QWidget* padre = nullptr);

    void setColumnas(std::vector<Columna> columnas);
    const Columna& columna(int c) const { return columnas_.at(size_t(c)); }

    void limpia();
    int agregaFila();
    // Values: QString, int, Decimal (as QVariant::fromValue), QDate.
    void setValor(int fila, int columna, const QVariant& valor);
    QVariant valor(int fila, int columna) const;
    QString texto(int fila, int columna) const;
    Decimal decimal(int fila, int columna) const;

    // Reads a typed text for a column: the stored value, or invalid when the
    // text does not fit the column's type.
    static QVariant leeTexto(Tipo tipo, const QString& texto);
    // The display text of a stored value.
    QString muestra(int columna, const QVariant& valor) const;

private:
    std::vector<Columna> columnas_;
};
