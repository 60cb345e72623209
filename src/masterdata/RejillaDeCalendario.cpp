/*
 * Shows and edits a ModeloDeCalendario in a table. Two header rows are built from kColumnas,
 * followed by one row per calendar day. The EditorDeDia delegate writes the edited text into the
 * item, and itemChanged then calls escribe, which validates it, writes it into the model and
 * repaints the whole grid from the model through muestraModelo. cargando_ stops that repaint from
 * feeding back into escribe. Paste goes through the same escribe path. columnas_ maps each Campo
 * to its grid column, and campoDe maps back.
 */
#include "masterdata/RejillaDeCalendario.h"

#include "ui/Diccionario.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimeEdit>

#include <algorithm>

namespace {

using Campo = TRejillaDeCalendario::Campo;

// Ninguno marks derived columns, which esDerivado reports and which get no editor.
enum class Editor { Ninguno, Tipo, Dia, Hora, Numero };

// One entry per grid column from column 1 on. maximo is the spin box's upper bound and ancho the
// column width.
struct Columna {
    Campo campo;
    const char* grupo;   // row 0; empty when the title spans both rows
    const char* titulo;  // row 1 (row 0 when it spans)
    const char* pista;
    Editor editor;
    int maximo;
    int ancho;
};

// Grid order.
const Columna kColumnas[] = {
    {Campo::Tipo, "", "Tipo", "Tipo", Editor::Tipo, 0, 72},
    {Campo::Dia, "Entrada", "Día", "Dia", Editor::Dia, 7, 32},
    {Campo::Entrada, "Entrada", "Hora", "Entrada", Editor::Hora, 0, 46},
    {Campo::Horas, "Entrada", "Horas", "Horas", Editor::Numero, 72, 44},
    {Campo::Minutos, "Entrada", "Min", "Minutos", Editor::Numero, 59, 36},
    {Campo::ToleranciaEntrada, "Entrada", "Tole- rancia", "EntradaTolerancia", Editor::Numero, 120, 46},
    {Campo::DiaSalida, "Salida", "Día", "DiaSalida", Editor::Ninguno, 0, 32},
    {Campo::Salida, "Salida", "Hora", "Salida", Editor::Ninguno, 0, 46},
    {Campo::ToleranciaSalida, "Salida", "Tole- rancia", "SalidaTolerancia", Editor::Numero, 120, 46},
    {Campo::DiaEntradaComida, "Comida (Inicio)", "Día", "DiaEntradaComida", Editor::Dia, 7, 32},
    {Campo::EntradaComida, "Comida (Inicio)", "Hora", "EntradaComida", Editor::Hora, 0, 46},
    {Campo::HorasComida, "Comida (Inicio)", "Horas", "HorasComida", Editor::Numero, 4, 44},
    {Campo::MinutosComida, "Comida (Inicio)", "Min", "MinutosComida", Editor::Numero, 59, 36},
    {Campo::ToleranciaEntradaComida, "Comida (Inicio)", "Tole- rancia", "EntradaComidaTolerancia", Editor::Numero, 120, 46},
    {Campo::DiaSalidaComida, "Comida (Fin)", "Día", "DiaSalidaComida", Editor::Ninguno, 0, 32},
    {Campo::SalidaComida, "Comida (Fin)", "Hora", "SalidaComida", Editor::Ninguno, 0, 46},
    {Campo::ToleranciaSalidaComida, "Comida (Fin)", "Tole- rancia", "SalidaComidaTolerancia", Editor::Numero, 120, 46},
    {Campo::HorasEfectivas, "", "Horas Efectivas", "HorasEfectivas", Editor::Ninguno, 0, 70},
};

// An unmatched field falls back to the first entry, Tipo.
const Columna& columnaDe(Campo campo)
{
    for (const Columna& c : kColumnas) {
        if (c.campo == campo)
            return c;
    }
    return kColumnas[0];
}

const QString kFormatoHora = QStringLiteral("HH:mm");
const QColor kGris(0xD4, 0xD4, 0xD4);

// An invalid time is shown as 00:00.
QString hora(const QTime& t) { return (t.isValid() ? t : QTime(0, 0)).toString(kFormatoHora); }

// The list, time and spin editors of the day cells.
class EditorDeDia : public QStyledItemDelegate {
public:
    explicit EditorDeDia(TRejillaDeCalendario* rejilla) : QStyledItemDelegate(rejilla), rejilla_(rejilla) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override
    {
        // Column 0 and unmapped columns give kCampos and so get no editor.
        const Campo campo = rejilla_->campoDe(i.column());
        if (campo == Campo::kCampos)
            return nullptr;
        const Columna& c = columnaDe(campo);
        switch (c.editor) {
        case Editor::Tipo: {
            auto* cb = new QComboBox(padre);
            // Offers exactly the two values escribe accepts for Tipo.
            cb->addItems({kLabor, kDescanso});
            return cb;
        }
        case Editor::Dia: {
            auto* cb = new QComboBox(padre);
            for (int d = 1; d <= 7; ++d)
                cb->addItem(QString::number(d));
            return cb;
        }
        case Editor::Hora: {
            auto* t = new QTimeEdit(padre);
            t->setDisplayFormat(kFormatoHora);
            return t;
        }
        case Editor::Numero: {
            auto* se = new QSpinBox(padre);
            // The range comes from the table: hours up to 72, meal hours up to 4, tolerances up to
            // 120.
            se->setRange(0, c.maximo);
            return se;
        }
        case Editor::Ninguno:
            break;
        }
        return QStyledItemDelegate::createEditor(padre, opcion, i);
    }

    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        const QString texto = i.data().toString();
        if (auto* cb = qobject_cast<QComboBox*>(editor))
            cb->setCurrentIndex(std::max(0, cb->findText(texto)));
        else if (auto* t = qobject_cast<QTimeEdit*>(editor))
            t->setTime(QTime::fromString(texto, kFormatoHora));
        else if (auto* se = qobject_cast<QSpinBox*>(editor))
            se->setValue(texto.toInt());
        else
            QStyledItemDelegate::setEditorData(editor, i);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        // Writing the item's text raises itemChanged, which reaches escribe.
        if (auto* cb = qobject_cast<QComboBox*>(editor))
            m->setData(i, cb->currentText());
        else if (auto* t = qobject_cast<QTimeEdit*>(editor))
            m->setData(i, t->time().toString(kFormatoHora));
        else if (auto* se = qobject_cast<QSpinBox*>(editor))
            m->setData(i, QString::number(se->value()));
        else
            QStyledItemDelegate::setModelData(editor, m, i);
    }

private:
    TRejillaDeCalendario* rejilla_;
};

// Only the time and number fields map to a model column. Tipo and the two day fields are handled
// directly in escribe, and derived fields never get there.
std::optional<ColumnaDeCalendario> columnaDelModelo(Campo campo)
{
    switch (campo) {
    case Campo::Entrada: return ColumnaDeCalendario::Entrada;
    case Campo::Horas: return ColumnaDeCalendario::Horas;
    case Campo::Minutos: return ColumnaDeCalendario::Minutos;
    case Campo::ToleranciaEntrada: return ColumnaDeCalendario::ToleranciaEntrada;
    case Campo::ToleranciaSalida: return ColumnaDeCalendario::ToleranciaSalida;
    case Campo::EntradaComida: return ColumnaDeCalendario::EntradaComida;
    case Campo::HorasComida: return ColumnaDeCalendario::HorasComida;
    case Campo::MinutosComida: return ColumnaDeCalendario::MinutosComida;
    case Campo::ToleranciaEntradaComida: return ColumnaDeCalendario::ToleranciaEntradaComida;
    case Campo::ToleranciaSalidaComida: return ColumnaDeCalendario::ToleranciaSalidaComida;
    default: return std::nullopt;
    }
}

} // namespace

TRejillaDeCalendario::TRejillaDeCalendario(QWidget* padre) : QTableWidget(padre)
{
    setObjectName(QStringLiteral("sgCalendario"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::SelectedClicked);
    setItemDelegate(new EditorDeDia(this));
    construyeEncabezados();
    // Changes made while loading, or in the two header rows, are ignored. Other rows are shifted
    // by kFilasDeEncabezado to reach the model row.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (cargando_ || it->row() < kFilasDeEncabezado)
            return;
        escribe(it->row() - kFilasDeEncabezado, it->column(), it->text());
    });
    muestraModelo();
}

void TRejillaDeCalendario::construyeEncabezados()
{
    // One extra column for the row numbers at column 0: 18 entries give 19 columns.
    const int n = static_cast<int>(std::size(kColumnas)) + 1;
    setColumnCount(n);
    setRowCount(kFilasDeEncabezado);
    const auto encabezado = [this](int fila, int col, const QString& texto, const QString& pista) {
        auto* it = new QTableWidgetItem(texto);
        it->setToolTip(pista);
        it->setFlags(Qt::ItemIsEnabled);
        it->setTextAlignment(Qt::AlignCenter);
        it->setBackground(palette().button());
        if (fila == 0) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
        setItem(fila, col, it);
    };
    encabezado(0, 0, QString(), QString());
    encabezado(1, 0, QString(), QString());
    setSpan(0, 0, 2, 1);
    setColumnWidth(0, 30);
    int c = 1;
    while (c < n) {
        const Columna& col = kColumnas[c - 1];
        // An entry with an empty group gets its title spanning both rows, and its hint goes on the
        // covered row-1 item.
        if (*col.grupo == '\0') {
            encabezado(0, c, QString::fromUtf8(col.titulo), QString());
            encabezado(1, c, QString(), QString::fromLatin1(col.pista));
            setSpan(0, c, 2, 1);
            setColumnWidth(c, col.ancho);
            ++c;
            continue;
        }
        int fin = c;
        // A run of consecutive entries with the same group shares one group title. "Entrada"
        // covers grid columns 2 to 6 (span 5) and "Salida" covers 7 to 9.
        while (fin < n && qstrcmp(kColumnas[fin - 1].grupo, col.grupo) == 0) {
            encabezado(1, fin, QString::fromUtf8(kColumnas[fin - 1].titulo), QString::fromLatin1(kColumnas[fin - 1].pista));
            setColumnWidth(fin, kColumnas[fin - 1].ancho);
            ++fin;
        }
        encabezado(0, c, QString::fromUtf8(col.grupo), QString());
        // Runs of length 1 need no span.
        if (fin - c > 1)
            setSpan(0, c, 1, fin - c);
        c = fin;
    }
    // "Tole- rancia" breaks in two lines.
    setRowHeight(1, 34);
    // Turns "Tole- rancia" into two lines in row 1, which is why that row is taller.
    for (int col = 1; col < n; ++col) {
        if (item(1, col)->text().contains(QStringLiteral("- ")))
            item(1, col)->setText(item(1, col)->text().replace(QStringLiteral("- "), QStringLiteral("-\n")));
    }

    // Filled once the header items exist. A column of 0 or less leaves the field out of
    // muestraModelo and campoDe.
    TColumnNameOne nombres(*this);
    for (const Columna& col : kColumnas)
        columnas_[col.campo] = nombres.Columna(QString::fromLatin1(col.pista));
}

bool TRejillaDeCalendario::esDerivado(Campo campo)
{
    // The five derived fields are DiaSalida, Salida, DiaSalidaComida, SalidaComida and
    // HorasEfectivas.
    return columnaDe(campo).editor == Editor::Ninguno;
}

TRejillaDeCalendario::Campo TRejillaDeCalendario::campoDe(int columna) const
{
    // A reverse scan of columnas_. Column 0 and unmatched columns give kCampos.
    for (int c = 0; c < kCampos; ++c) {
        if (columnas_[c] == columna && columna > 0)
            return static_cast<Campo>(c);
    }
    return kCampos;
}

void TRejillaDeCalendario::ponModelo(const ModeloDeCalendario& modelo)
{
    // The grid keeps its own model, which edits change and which it repaints from.
    modelo_ = modelo;
    muestraModelo();
}

void TRejillaDeCalendario::ponCelda(int fila, int col, const QString& texto, bool editable)
{
    QTableWidgetItem* it = item(fila, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(fila, col, it);
    }
    it->setText(texto);
    it->setTextAlignment(Qt::AlignCenter);
    // A cell is editable only when its column is and the grid is not read-only. Every cell stays
    // selectable.
    it->setFlags(editable && !soloLectura_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                           : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Clearing the background matters because items are reused across repaints, and a reused cell
    // would otherwise keep its gray.
    if (!editable)
        it->setBackground(kGris);
    else
        it->setData(Qt::BackgroundRole, QVariant());
}

void TRejillaDeCalendario::muestraModelo()
{
    // ponCelda's setText fires itemChanged, and this flag keeps escribe out of it.
    cargando_ = true;
    setRowCount(kFilasDeEncabezado + modelo_.numDias());
    for (int f = 0; f < modelo_.numDias(); ++f) {
        const DiaDeCalendario& d = modelo_.dias()[static_cast<size_t>(f)];
        const int r = f + kFilasDeEncabezado;
        ponCelda(r, 0, QString::number(f + 1), false);
        // Indexed by the Campo value, so this order must follow the Campo enumerators.
        const QString valores[kCampos] = {
            d.tipo,
            QString::number(d.dia),
            hora(d.entrada),
            QString::number(d.horas),
            QString::number(d.minutos),
            QString::number(d.toleranciaEntrada),
            QString::number(d.diaSalida),
            hora(d.salida),
            QString::number(d.toleranciaSalida),
            QString::number(d.diaEntradaComida),
            hora(d.entradaComida),
            QString::number(d.horasComida),
            QString::number(d.minutosComida),
            QString::number(d.toleranciaEntradaComida),
            QString::number(d.diaSalidaComida),
            hora(d.salidaComida),
            QString::number(d.toleranciaSalidaComida),
            QString::number(d.horasEfectivas, 'f', 2),
        };
        for (int c = 0; c < kCampos; ++c) {
            if (columnas_[c] > 0)
                ponCelda(r, columnas_[c], valores[c], !esDerivado(static_cast<Campo>(c)));
        }
    }
    cargando_ = false;
}

void TRejillaDeCalendario::setSoloLectura(bool solo)
{
    soloLectura_ = solo;
    // Same triggers as the constructor when editing is allowed again.
    setEditTriggers(solo ? QAbstractItemView::NoEditTriggers
                         : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Repaints so each cell's flags follow the new mode.
    muestraModelo();
}

bool TRejillaDeCalendario::escribe(int fila, int col, const QString& texto)
{
    const Campo campo = campoDe(col);
    // A refused write still repaints, putting the model's value back over what was typed.
    if (soloLectura_ || fila < 0 || fila >= modelo_.numDias() || campo == kCampos || esDerivado(campo)) {
        muestraModelo();
        return false;
    }
    DiaDeCalendario& d = modelo_.dia(fila);
    bool hecho = true;
    switch (campo) {
    case Tipo:
        if (texto == kLabor || texto == kDescanso)
            modelo_.iniciaFila(fila, texto);
        else
            hecho = false;
        break;
    case Dia:
    case DiaEntradaComida: {
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        // Only 1 to 7 is accepted. "8" is refused and the cell reverts.
        if (!ok || n < 1 || n > 7) {
            hecho = false;
            break;
        }
        (campo == Dia ? d.dia : d.diaEntradaComida) = n;
        // Recalculates so the derived columns follow the new day.
        modelo_.recalcula();
        break;
    }
    default: {
        // Every remaining editable field has a mapping in columnaDelModelo, so the optional holds
        // a value here.
        const ColumnaDeCalendario c = *columnaDelModelo(campo);
        if (c == ColumnaDeCalendario::Entrada || c == ColumnaDeCalendario::EntradaComida) {
            const QTime t = QTime::fromString(texto.trimmed(), kFormatoHora);
            if (!t.isValid()) {
                hecho = false;
                break;
            }
            modelo_.pega(fila, c, t);
        } else {
            bool ok = false;
            const int n = texto.trimmed().toInt(&ok);
            // Negative numbers are refused, and no upper bound is checked here.
            if (!ok || n < 0) {
                hecho = false;
                break;
            }
            modelo_.pega(fila, c, n);
        }
        break;
    }
    }
    // Repaints even on success, showing the values the model kept and recalculated.
    muestraModelo();
    if (hecho)
        emit cambio();
    return hecho;
}

void TRejillaDeCalendario::terminaEdicion()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // Commits and closes an open editor, so its pending text reaches escribe before the caller
    // reads the model.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TRejillaDeCalendario::pega(int fila, int col, const QString& texto)
{
    // The model cuts what the column cannot take.
    return escribe(fila, col, texto);
}

void TRejillaDeCalendario::keyPressEvent(QKeyEvent* e)
{
    // Cut, and Delete or Backspace outside an editor, are swallowed, so a cell cannot be cleared
    // to empty.
    if (e->matches(QKeySequence::Cut) || ((e->matches(QKeySequence::Delete) || e->key() == Qt::Key_Backspace) && state() != EditingState)) {
        e->accept();
        return;
    }
    // Pastes the trimmed clipboard text as one value into the current cell through escribe. Header
    // rows are ignored.
    if (e->matches(QKeySequence::Paste) && state() != EditingState) {
        if (currentRow() >= kFilasDeEncabezado)
            pega(currentRow() - kFilasDeEncabezado, currentColumn(), QApplication::clipboard()->text().trimmed());
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}
