// The editable grid of the payroll windows: typed columns shown in their
// formats, and a typed value that does not fit its column left out.

#include "ui/RejillaEditable.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QLineEdit>

TEST(RejillaEditable, formatosYValoresRevisadosAlEditar)
{
    using T = TRejillaEditable::Tipo;
    TRejillaEditable r;
    r.setColumnas({{QStringLiteral("Clave"), T::Entero}, {QStringLiteral("Fecha"), T::Fecha},
                   {QStringLiteral("Valor"), T::Decimal, 2}, {QStringLiteral("Nombre"), T::Texto, 0, 100, true}});
    const int f = r.agregaFila();
    r.setValor(f, 0, 15);
    r.setValor(f, 1, QDate(2024, 3, 5));
    r.setValor(f, 2, QVariant::fromValue(Decimal(12345678, 4)));
    r.setValor(f, 3, QStringLiteral("Ana"));
    EXPECT_EQ(r.item(f, 1)->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(r.item(f, 2)->text(), QStringLiteral("1,234.57"));
    EXPECT_FALSE(r.item(f, 3)->flags() & Qt::ItemIsEditable);

    // Through the grid's own editor, as a person types.
    QAbstractItemDelegate* d = r.itemDelegate();
    QLineEdit ed;
    struct Caso {
        int columna;
        const char* tecleado;
        QString muestra;
    };
    const Caso casos[] = {
        {2, "12x", QStringLiteral("1,234.57")},   // refused: the cell keeps its value
        {2, "2.5", QStringLiteral("2.50")},
        {0, "1.5", QStringLiteral("15")},
        {0, " 42 ", QStringLiteral("42")},
        {1, "31/02/2024", QStringLiteral("05/03/2024")},
        {1, "1/4/2024", QStringLiteral("01/04/2024")},
    };
    for (const Caso& c : casos) {
        ed.setText(QString::fromLatin1(c.tecleado));
        d->setModelData(&ed, r.model(), r.model()->index(f, c.columna));
        EXPECT_EQ(r.texto(f, c.columna), c.muestra) << c.tecleado;
    }
    EXPECT_EQ(r.decimal(f, 2).toString(), QStringLiteral("2.5"));
    EXPECT_EQ(r.valor(f, 0).toInt(), 42);
}
