/*
 * An editable grid of typed cells on a QTableWidget. Each cell's item holds two things: the typed
 * value under the kValor role, and the display text that muestra builds from it. setValor always
 * writes both together. The delegate opens a line edit filled from the stored value and, when the
 * edit is committed, parses the text through leeTexto; a parse that fails leaves the cell
 * unchanged. setColumnas has to run before agregaFila, because agregaFila reads each column's type
 * and read-only flag from columnas_.
 */
#include "ui/RejillaEditable.h"

#include "ui/Formatos.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// The role that keeps a cell's typed value apart from its display text. Being above Qt::UserRole,
// it never clashes with the roles Qt itself reads.
constexpr int kValor = Qt::UserRole + 1;

class Delegado : public QStyledItemDelegate {
public:
    explicit Delegado(TRejillaEditable* r) : QStyledItemDelegate(r), rejilla_(r) {}

    // Every column type is edited in a plain line edit. The type is checked only when the edit is
    // committed, in setModelData.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new QLineEdit(padre);
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        // A Decimal column starts the editor from the value's own toString, not from the
        // formatNumero display text. An empty cell (invalid variant) gives an empty editor.
        const QVariant v = i.data(kValor);
        QString t;
        switch (rejilla_->columna(i.column()).tipo) {
        case TRejillaEditable::Tipo::Decimal:
            t = v.isValid() ? v.value<Decimal>().toString() : QString();
            break;
        default:
            t = rejilla_->muestra(i.column(), v);
        }
        static_cast<QLineEdit*>(editor)->setText(t);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& i) const override
    {
        // The model argument is ignored. Writing through setValor keeps the stored value and the
        // display text in step. If the text does not parse, for example "12a" in an Entero column,
        // nothing is written and the old value stays.
        const QVariant v = TRejillaEditable::leeTexto(rejilla_->columna(i.column()).tipo,
                                                      static_cast<QLineEdit*>(editor)->text());
        if (v.isValid())
            rejilla_->setValor(i.row(), i.column(), v);
    }

private:
    TRejillaEditable* rejilla_;
};

} // namespace

TRejillaEditable::TRejillaEditable(QWidget* padre) : QTableWidget(padre)
{
    // The delegate is parented to the grid, so Qt deletes it with the widget.
    setItemDelegate(new Delegado(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

// Rows that already exist keep the items, flags and alignments made under the previous column
// list. Only rows added afterwards follow the new list.
void TRejillaEditable::setColumnas(std::vector<Columna> columnas)
{
    columnas_ = std::move(columnas);
    setColumnCount(int(columnas_.size()));
    QStringList titulos;
    for (size_t c = 0; c < columnas_.size(); ++c) {
        titulos << columnas_[c].titulo;
        setColumnWidth(int(c), columnas_[c].ancho);
    }
    setHorizontalHeaderLabels(titulos);
}

void TRejillaEditable::limpia()
{
    // Removes every row along with its items and stored values; the columns stay.
    setRowCount(0);
}

int TRejillaEditable::agregaFila()
{
    // Every cell of the new row gets an item at once. Without one, setValor would return silently
    // and valor would return an invalid variant for that cell.
    const int f = rowCount();
    insertRow(f);
    for (int c = 0; c < columnCount(); ++c) {
        auto* item = new QTableWidgetItem;
        if (columnas_[size_t(c)].soloLectura)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (columnas_[size_t(c)].tipo != Tipo::Texto)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(f, c, item);
    }
    return f;
}

void TRejillaEditable::setValor(int fila, int columna, const QVariant& v)
{
    QTableWidgetItem* i = item(fila, columna);
    // A cell outside the grid, or one without an item, is skipped silently.
    if (!i)
        return;
    i->setData(kValor, v);
    i->setText(muestra(columna, v));
}

QVariant TRejillaEditable::valor(int fila, int columna) const
{
    const QTableWidgetItem* i = item(fila, columna);
    return i ? i->data(kValor) : QVariant();
}

QString TRejillaEditable::texto(int fila, int columna) const
{
    const QVariant v = valor(fila, columna);
    // A Texto column returns its stored string as it is. Other types return their display text,
    // which is "" for an empty cell.
    return columnas_.at(size_t(columna)).tipo == Tipo::Texto ? v.toString() : muestra(columna, v);
}

Decimal TRejillaEditable::decimal(int fila, int columna) const
{
    const QVariant v = valor(fila, columna);
    // Only a variant that really holds a Decimal is returned as one. Anything else goes through
    // toLongLong: an int 7 becomes Decimal::deEntero(7), and an empty cell becomes deEntero(0).
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    return Decimal::deEntero(v.toLongLong());
}

QVariant TRejillaEditable::leeTexto(Tipo tipo, const QString& texto)
{
    // Texto returns the text exactly as typed, spaces included. The other types parse the trimmed
    // copy, so " 42 " reads as 42.
    const QString t = texto.trimmed();
    switch (tipo) {
    case Tipo::Texto:
        return texto;
    case Tipo::Entero: {
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case Tipo::Decimal: {
        const auto d = Decimal::deTexto(t);
        // A value with more than four decimals is brought to scale 4. For example, "1.234567" goes
        // through conEscala(4), while "1.5" keeps its own scale.
        return d ? QVariant::fromValue(d->escala() > 4 ? d->conEscala(4) : *d) : QVariant();
    }
    case Tipo::Fecha: {
        const QDate d = leeFecha(t);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    }
    // Reached only when tipo holds a value outside the four enumerators.
    return {};
}

QString TRejillaEditable::muestra(int columna, const QVariant& v) const
{
    // An empty cell displays as empty text, whatever its column type.
    if (!v.isValid())
        return {};
    const Columna& c = columnas_.at(size_t(columna));
    switch (c.tipo) {
    case Tipo::Texto:
        return v.toString();
    case Tipo::Entero:
        return QString::number(v.toLongLong());
    case Tipo::Decimal: {
        const Decimal d = v.value<Decimal>();
        // The column's decimales sets how many decimals are shown, independent of the stored
        // scale.
        return formatoNumero(d.unscaled(), d.escala(), c.decimales);
    }
    case Tipo::Fecha:
        return formatoFecha(v.toDate());
    }
    return {};
}
