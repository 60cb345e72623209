/*
 * Implements the data grid. ModeloDeRejilla is a table model over a source model that adds
 * per-column text filters, one sort column, nested grouping with header rows, and summaries.
 * TCajaDeAgrupacion is the drop box that shows the grouping. TRejillaDeDatos joins the box, a
 * QTableView and a one-row footer table, and keeps them in step. With no filter, sort or grouping,
 * rows pass straight through and a lazy source keeps loading in batches. Any of those settings
 * makes reconstruye() read the whole source and build a list of entries. Each settings change
 * resets the model, and the grid answers every reset by redoing the spans and the footer.
 */
#include "ui/RejillaDeDatos.h"

#include <QInputDialog>
#include <QMenu>
#include <memory>

#include "db/ModeloConsulta.h"
#include "platform/ArchivoIni.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kArrastre = QStringLiteral("Arrastre una columna aquí para agrupar por dicha columna");

// Names used in the texts of group header rows.
QString nombreDeResumen(TipoResumen t)
{
    switch (t) {
    case TipoResumen::Suma: return QStringLiteral("Suma");
    case TipoResumen::Cuenta: return QStringLiteral("Cuenta");
    case TipoResumen::Promedio: return QStringLiteral("Promedio");
    case TipoResumen::Minimo: return QStringLiteral("Mínimo");
    case TipoResumen::Maximo: return QStringLiteral("Máximo");
    }
    return {};
}

// Orders values of one kind: numbers and instants by value, text by its
// letters without regard to case; nulls first.
int comparaValores(const Valor& a, const Valor& b, TipoCampo tipo)
{
    // Nulls sort before any value and equal each other: a null against 5 gives -1, and 5 against a
    // null gives 1.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    switch (tipo) {
    case TipoCampo::Moneda:
        // Money compares exactly when either side is a Decimal; otherwise it falls through to the
        // double comparison.
        if (a.tipo() == Valor::Tipo::Decimal || b.tipo() == Valor::Tipo::Decimal) {
            const auto c = a.toDecimal() <=> b.toDecimal();
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        [[fallthrough]];
    case TipoCampo::Real: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case TipoCampo::EnteroCorto:
    case TipoCampo::Entero:
    case TipoCampo::EnteroGrande: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case TipoCampo::Fecha: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case TipoCampo::Hora: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case TipoCampo::FechaHora:
    case TipoCampo::MarcaDeTiempo: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Every other kind compares by its toString() text without regard to case, so "abc" and "ABC"
    // are equal.
    default:
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    }
}

} // namespace

// ---------------------------------------------------------------------------

ModeloDeRejilla::ModeloDeRejilla(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloDeRejilla::setFuente(QAbstractItemModel* fuente, std::vector<ColumnaDeVista> columnas)
{
    // One reset spans the whole swap. Disconnecting the old source keeps its later inserts and
    // resets from reaching this model.
    beginResetModel();
    if (fuente_)
        disconnect(fuente_, nullptr, this, nullptr);
    fuente_ = fuente;
    columnas_ = std::move(columnas);
    // A column without a source index reads the source column at its own position.
    for (size_t i = 0; i < columnas_.size(); ++i) {
        if (columnas_[i].fuente < 0)
            columnas_[i].fuente = static_cast<int>(i);
    }
    // Filters and footer texts are resized to the new columns and every view setting starts empty,
    // so the model begins in direct mode.
    filtros_.assign(columnas_.size(), QString());
    ordenColumna_ = -1;
    agrupacion_.clear();
    resumenes_.clear();
    resumenesDeGrupo_.clear();
    entradas_.clear();
    datos_.clear();
    pie_.assign(columnas_.size(), QString());
    if (fuente_) {
        connect(fuente_, &QAbstractItemModel::rowsInserted, this, &ModeloDeRejilla::alInsertarFuente);
        // A reset of the source rebuilds all entries inside a reset of this model.
        connect(fuente_, &QAbstractItemModel::modelReset, this, [this] {
            beginResetModel();
            reconstruye();
            endResetModel();
        });
    }
    endResetModel();
}

void ModeloDeRejilla::setTitulo(int columna, const QString& titulo)
{
    columnas_.at(static_cast<size_t>(columna)).titulo = titulo;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

void ModeloDeRejilla::setFormato(int columna, const QString& formato)
{
    columnas_.at(static_cast<size_t>(columna)).formato = formato;
    if (rowCount() > 0)
        emit dataChanged(index(0, columna), index(rowCount() - 1, columna));
    // Filter matches, group header texts and footer totals all come from formatted text, so any of
    // them in use needs a rebuild.
    if (!directo() || !resumenes_.empty()) {
        beginResetModel();
        reconstruye();
        endResetModel();
    }
}

bool ModeloDeRejilla::directo() const
{
    // Direct mode means no sort column, no grouping and every filter empty; rows then map one to
    // one onto the source.
    return ordenColumna_ < 0 && agrupacion_.isEmpty() &&
           std::all_of(filtros_.begin(), filtros_.end(), [](const QString& f) { return f.isEmpty(); });
}

int ModeloDeRejilla::rowCount(const QModelIndex& padre) const
{
    if (padre.isValid() || !fuente_)
        return 0;
    // In direct mode the count follows the source as it fetches more; otherwise it is the built
    // entry list, group headers included.
    return directo() ? fuente_->rowCount() : static_cast<int>(entradas_.size());
}

int ModeloDeRejilla::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

int ModeloDeRejilla::columnaDeCampo(const QString& campo) const
{
    // Matches field names without regard to case; -1 when no column has that field.
    for (int c = 0; c < columnCount(); ++c)
        if (columna(c).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

Valor ModeloDeRejilla::valor(int filaFuente, int columna) const
{
    const int c = columnas_.at(static_cast<size_t>(columna)).fuente;
    // A ModeloConsulta is read from its row directly; any other source is read through EditRole
    // data converted by Valor::deVariant.
    if (auto* consulta = qobject_cast<ModeloConsulta*>(fuente_.data()))
        return consulta->fila(filaFuente)[c];
    return Valor::deVariant(fuente_->data(fuente_->index(filaFuente, c), Qt::EditRole));
}

QString ModeloDeRejilla::texto(int filaFuente, int columna) const
{
    const ColumnaDeVista& c = columnas_.at(static_cast<size_t>(columna));
    return textoDeValor(valor(filaFuente, columna), c.tipo, c.formato);
}

bool ModeloDeRejilla::esGrupo(int fila) const
{
    // Entries with a negative source row are group headers; direct mode has none.
    return !directo() && fila >= 0 && fila < static_cast<int>(entradas_.size()) &&
           entradas_[static_cast<size_t>(fila)].fuente < 0;
}

int ModeloDeRejilla::filaFuente(int fila) const
{
    if (directo())
        return fila;
    return entradas_.at(static_cast<size_t>(fila)).fuente;
}

int ModeloDeRejilla::finDeGrupo(int fila) const
{
    // For a header this is the index just past its last member row, nested headers included; for a
    // plain row it is the next row.
    return esGrupo(fila) ? entradas_[static_cast<size_t>(fila)].fin : fila + 1;
}

std::vector<int> ModeloDeRejilla::filasDeDatos() const
{
    // Direct mode gives every source row in source order; otherwise the filtered, sorted data rows
    // in view order, with headers left out.
    std::vector<int> r;
    if (!directo()) {
        for (const Entrada& e : entradas_)
            if (e.fuente >= 0)
                r.push_back(e.fuente);
        return r;
    }
    r.resize(static_cast<size_t>(fuente_ ? fuente_->rowCount() : 0));
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<int>(i);
    return r;
}

QVariant ModeloDeRejilla::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || !fuente_)
        return {};
    const int fila = indice.row();
    // Header rows show their text in column 0 only, which the grid spans over the row, and in
    // bold; RolNivel gives their depth, 0 for the outermost.
    if (esGrupo(fila)) {
        const Entrada& e = entradas_[static_cast<size_t>(fila)];
        switch (rol) {
        case Qt::DisplayRole: return indice.column() == 0 ? QVariant(e.texto) : QVariant();
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case RolEsGrupo: return true;
        case RolNivel: return e.nivel;
        default: return {};
        }
    }
    const int f = filaFuente(fila);
    const ColumnaDeVista& c = columnas_.at(static_cast<size_t>(indice.column()));
    switch (rol) {
    case Qt::DisplayRole: return texto(f, indice.column());
    case Qt::EditRole: return valor(f, indice.column()).toVariant();
    // Data cells are aligned by their column's field type.
    case Qt::TextAlignmentRole: return QVariant::fromValue(alineacionQt(alineacionDe(c.tipo)));
    case RolEsGrupo: return false;
    default: return {};
    }
}

QVariant ModeloDeRejilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < columnCount()) {
        if (rol == Qt::DisplayRole)
            return columnas_[static_cast<size_t>(seccion)].titulo;
        if (rol == Qt::ToolTipRole)
            return columnas_[static_cast<size_t>(seccion)].campo;
    }
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

bool ModeloDeRejilla::canFetchMore(const QModelIndex& padre) const
{
    // Only direct mode fetches in batches; in the other modes reconstruye() has already read
    // everything.
    return !padre.isValid() && fuente_ && directo() && fuente_->canFetchMore({});
}

void ModeloDeRejilla::fetchMore(const QModelIndex& padre)
{
    if (canFetchMore(padre))
        fuente_->fetchMore({});
}

void ModeloDeRejilla::alInsertarFuente(const QModelIndex& padre, int primera, int ultima)
{
    // leyendoTodo_ is set while reconstruye() reads the source, because those rows are handled by
    // the rebuild itself.
    if (padre.isValid() || leyendoTodo_)
        return;
    if (directo() && resumenes_.empty()) {
        // The source has already grown: announce the rows as they stand.
        beginInsertRows({}, primera, ultima);
        endInsertRows();
    } else {
        beginResetModel();
        reconstruye();
        endResetModel();
        emit resumenesCambiados();
    }
}

void ModeloDeRejilla::leeTodo()
{
    if (!fuente_)
        return;
    // A ModeloConsulta reads all its rows in one call; other sources are fetched batch by batch
    // until they report no more.
    if (auto* consulta = qobject_cast<ModeloConsulta*>(fuente_.data())) {
        consulta->leeTodo();
        return;
    }
    while (fuente_->canFetchMore({}))
        fuente_->fetchMore({});
}

void ModeloDeRejilla::sort(int columna, Qt::SortOrder orden)
{
    // Qt's sort entry point goes through the same rebuild as the grid's header clicks.
    ordena(columna, orden);
}

void ModeloDeRejilla::filtra(int columna, const QString& texto)
{
    beginResetModel();
    filtros_.at(static_cast<size_t>(columna)) = texto;
    reconstruye();
    endResetModel();
}

void ModeloDeRejilla::quitaFiltros()
{
    beginResetModel();
    std::fill(filtros_.begin(), filtros_.end(), QString());
    reconstruye();
    endResetModel();
}

QString ModeloDeRejilla::filtro(int columna) const
{
    return filtros_.at(static_cast<size_t>(columna));
}

void ModeloDeRejilla::ordena(int columna, Qt::SortOrder orden)
{
    beginResetModel();
    ordenColumna_ = columna;
    orden_ = orden;
    reconstruye();
    endResetModel();
}

void ModeloDeRejilla::quitaOrden()
{
    beginResetModel();
    ordenColumna_ = -1;
    reconstruye();
    endResetModel();
}

void ModeloDeRejilla::agrupaPor(int columna)
{
    // A column out of range or already grouped is ignored, so an unknown field (-1) from a saved
    // layout does no harm.
    if (columna < 0 || columna >= columnCount() || agrupacion_.contains(columna))
        return;
    beginResetModel();
    agrupacion_.append(columna);
    reconstruye();
    endResetModel();
}

void ModeloDeRejilla::desagrupa(int columna)
{
    beginResetModel();
    // Later levels move up one place; a column that was not grouped still triggers a rebuild.
    agrupacion_.removeAll(columna);
    reconstruye();
    endResetModel();
}

void ModeloDeRejilla::quitaAgrupacion()
{
    beginResetModel();
    agrupacion_.clear();
    reconstruye();
    endResetModel();
}

void ModeloDeRejilla::agregaResumen(const Resumen& r)
{
    resumenes_.push_back(r);
    beginResetModel();
    reconstruye();
    endResetModel();
    // resumenesCambiados lets the grid show the footer, which stays hidden while there is no
    // summary.
    emit resumenesCambiados();
}

void ModeloDeRejilla::agregaResumenDeGrupo(const Resumen& r)
{
    resumenesDeGrupo_.push_back(r);
    beginResetModel();
    reconstruye();
    endResetModel();
}

QString ModeloDeRejilla::textoDePie(int columna) const
{
    // An out-of-range column gives empty text instead of failing.
    return columna >= 0 && columna < static_cast<int>(pie_.size()) ? pie_[static_cast<size_t>(columna)] : QString();
}

int ModeloDeRejilla::compara(int a, int b, int columna) const
{
    return comparaValores(valor(a, columna), valor(b, columna), columnas_[static_cast<size_t>(columna)].tipo);
}

QString ModeloDeRejilla::resumenDe(const Resumen& r, const std::vector<int>& filas) const
{
    const ColumnaDeVista& c = columnas_.at(static_cast<size_t>(r.columna));
    // Cuenta counts every row it is given, nulls included.
    if (r.tipo == TipoResumen::Cuenta)
        return QString::number(filas.size());
    int validos = 0;
    // Minimum and maximum keep the row of the best non-null value and show it in the column's own
    // format; all-null or no rows give empty text.
    if (r.tipo == TipoResumen::Minimo || r.tipo == TipoResumen::Maximo) {
        int mejor = -1;
        for (int f : filas) {
            if (valor(f, r.columna).isNull())
                continue;
            // The first non-null row becomes the best without comparing.
            const int cmp = mejor < 0 ? 0 : compara(f, mejor, r.columna);
            if (mejor < 0 || (r.tipo == TipoResumen::Minimo ? cmp < 0 : cmp > 0))
                mejor = f;
        }
        return mejor < 0 ? QString() : texto(mejor, r.columna);
    }
    // Format precedence: the summary's own, else the column's, else a default with thousands
    // groups and two decimals.
    const QString formato = !r.formato.isEmpty() ? r.formato
                            : c.formato.isEmpty() ? QStringLiteral("###,###,##0.00")
                                                  : c.formato;
    if (c.tipo == TipoCampo::Moneda && r.tipo == TipoResumen::Suma) {
        // Money adds up exactly.
        Decimal suma(0, 4);
        for (int f : filas) {
            const Valor v = valor(f, r.columna);
            if (!v.isNull())
                suma = suma + v.toDecimal().conEscala(4);
        }
        return textoDeValor(Valor(suma), c.tipo, formato);
    }
    // Sum and average are taken in double over non-null values. The average divides by the
    // non-null count, so {2, null, 4} averages 3, and with no non-null value the result is 0.
    double suma = 0;
    for (int f : filas) {
        const Valor v = valor(f, r.columna);
        if (v.isNull())
            continue;
        suma += v.toDouble();
        ++validos;
    }
    if (r.tipo == TipoResumen::Promedio)
        suma = validos ? suma / validos : 0;
    // Numeric results are formatted as Real, so an average over an integer column keeps its
    // fraction; other types keep their own.
    return textoDeValor(Valor(suma), esNumerico(c.tipo) ? TipoCampo::Real : c.tipo, formato);
}

void ModeloDeRejilla::reconstruye()
{
    entradas_.clear();
    datos_.clear();
    std::fill(pie_.begin(), pie_.end(), QString());
    if (!fuente_)
        return;
    // Nothing to build: direct rows come straight from the source and there is no footer.
    if (directo() && resumenes_.empty())
        return;
    if (!directo() || !resumenes_.empty()) {
        // Filters, order, groups and totals speak of every row.
        // The rows arriving now belong to this rebuild, not to the view.
        const QScopedValueRollback<bool> leyendo(leyendoTodo_, true);
        leeTodo();
    }
    const int n = fuente_->rowCount();
    for (int f = 0; f < n; ++f) {
        bool pasa = true;
        // A row passes when every non-empty filter appears, without regard to case, in its
        // formatted text for that column: the filter "ana" keeps "Mariana".
        for (size_t c = 0; c < filtros_.size() && pasa; ++c) {
            if (!filtros_[c].isEmpty())
                pasa = texto(f, static_cast<int>(c)).contains(filtros_[c], Qt::CaseInsensitive);
        }
        if (pasa)
            datos_.push_back(f);
    }
    // Sorts by the group columns ascending first, then by the sort column in its direction.
    // stable_sort keeps source order among rows equal on every key.
    std::stable_sort(datos_.begin(), datos_.end(), [this](int a, int b) {
        for (int g : agrupacion_) {
            const int c = compara(a, b, g);
            if (c != 0)
                return c < 0;
        }
        if (ordenColumna_ >= 0) {
            const int c = compara(a, b, ordenColumna_);
            if (c != 0)
                return orden_ == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return false;
    });
    // Footer totals cover the filtered rows, whatever the grouping; when two summaries target one
    // column, the later one's text stays.
    for (const Resumen& r : resumenes_)
        pie_.at(static_cast<size_t>(r.columna)) = resumenDe(r, datos_);
    // With filters or order only, agrupa finds no grouping level and lists every data row as an
    // entry at level 0.
    if (!directo())
        agrupa(datos_.cbegin(), datos_.cend(), 0);
}

void ModeloDeRejilla::agrupa(std::vector<int>::const_iterator desde, std::vector<int>::const_iterator hasta, int nivel)
{
    // Past the last grouping level the rows become member entries carrying their source row and
    // depth.
    if (nivel >= agrupacion_.size()) {
        for (auto it = desde; it != hasta; ++it)
            entradas_.push_back({*it, nivel, 0, {}});
        return;
    }
    const int columna = agrupacion_[nivel];
    while (desde != hasta) {
        auto fin = desde;
        // The rows are already sorted by every group column, so equal values are contiguous and
        // one scan finds each run.
        while (fin != hasta && compara(*fin, *desde, columna) == 0)
            ++fin;
        const std::vector<int> filas(desde, fin);
        // Produces header texts such as "Depto : Ventas   Suma Importe = 1,200.00", where each
        // group summary covers only this run.
        QString t = columnas_[static_cast<size_t>(columna)].titulo + QStringLiteral(" : ") + texto(*desde, columna);
        for (const Resumen& r : resumenesDeGrupo_)
            t += QStringLiteral("   ") + nombreDeResumen(r.tipo) + u' ' +
                 columnas_[static_cast<size_t>(r.columna)].titulo + QStringLiteral(" = ") + resumenDe(r, filas);
        const size_t cabeza = entradas_.size();
        // The header is pushed before its members with fin 0, then patched after the recursion.
        // Values A, A, B on one level give [header A fin=3, row, row, header B fin=5, row].
        entradas_.push_back({-1, nivel, 0, t});
        agrupa(desde, fin, nivel + 1);
        entradas_[cabeza].fin = static_cast<int>(entradas_.size());
        desde = fin;
    }
}

// ---------------------------------------------------------------------------

TCajaDeAgrupacion::TCajaDeAgrupacion(QWidget* padre) : QFrame(padre)
{
    setObjectName(QStringLiteral("pnlAgrupar"));
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    auto* lo = new QHBoxLayout(this);
    lo->setContentsMargins(4, 2, 4, 2);
    leyenda_ = new QLabel(kArrastre);
    leyenda_->setObjectName(QStringLiteral("lblAgrupar"));
    fichas_ = new QHBoxLayout;
    lo->addWidget(leyenda_);
    lo->addLayout(fichas_);
    lo->addStretch();
}

void TCajaDeAgrupacion::muestra(const QStringList& titulos)
{
    // Old chips are deleted along with their layout items before the new ones are made.
    while (QLayoutItem* item = fichas_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The legend shows only while nothing is grouped.
    leyenda_->setVisible(titulos.isEmpty());
    for (int i = 0; i < titulos.size(); ++i) {
        auto* b = new QToolButton;
        b->setText(titulos[i] + QStringLiteral("  ×"));
        b->setToolTip(QStringLiteral("Quitar"));
        // A chip emits its position in the grouping list, not a column index; the grid maps the
        // position back to a column.
        connect(b, &QToolButton::clicked, this, [this, i] { emit quitar(i); });
        fichas_->addWidget(b);
    }
}

void TCajaDeAgrupacion::dragEnterEvent(QDragEnterEvent* e)
{
    // Only drags carrying tipoMime() are accepted, which are the ones eventFilter starts from the
    // header.
    if (e->mimeData()->hasFormat(tipoMime()))
        e->acceptProposedAction();
}

bool TCajaDeAgrupacion::soltar(const QMimeData* datos)
{
    if (!datos || !datos->hasFormat(tipoMime()))
        return false;
    bool ok = false;
    // The payload is the logical column index as decimal digits; a payload that is not a number
    // emits nothing and reports false.
    const int columna = QString::fromLatin1(datos->data(tipoMime())).toInt(&ok);
    if (ok)
        emit columnaSoltada(columna);
    return ok;
}

void TCajaDeAgrupacion::dropEvent(QDropEvent* e)
{
    if (soltar(e->mimeData()))
        e->acceptProposedAction();
}

// ---------------------------------------------------------------------------

TRejillaDeDatos::TRejillaDeDatos(QWidget* padre) : QWidget(padre)
{
    modelo_ = new ModeloDeRejilla(this);
    caja_ = new TCajaDeAgrupacion;
    vista_ = new QTableView;
    vista_->setObjectName(QStringLiteral("cxGrid"));
    vista_->setModel(modelo_);
    vista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->setWordWrap(false);
    // Rows are six pixels taller than the font.
    vista_->verticalHeader()->setDefaultSectionSize(vista_->fontMetrics().height() + 6);
    vista_->verticalHeader()->hide();
    QHeaderView* h = vista_->horizontalHeader();
    h->setSectionsMovable(true);
    h->setSortIndicatorShown(true);
    // Section -1 shows no sort arrow, matching the unsorted model.
    h->setSortIndicator(-1, Qt::AscendingOrder);
    // The filter on the header viewport lets a column be dragged off the header into the group
    // box.
    h->viewport()->installEventFilter(this);
    h->setStretchLastSection(true);

    // A one-row table used as the footer, hidden until a summary exists; its columns are set by
    // setModelo and actualizaPie.
    pie_ = new QTableWidget(1, 0);
    pie_->setObjectName(QStringLiteral("pie"));
    pie_->horizontalHeader()->hide();
    pie_->verticalHeader()->hide();
    pie_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pie_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pie_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pie_->setFocusPolicy(Qt::NoFocus);
    pie_->setFixedHeight(vista_->verticalHeader()->defaultSectionSize() + 4);
    pie_->setVisible(false);

    auto* lo = new QVBoxLayout(this);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->setSpacing(0);
    lo->addWidget(caja_);
    lo->addWidget(vista_, 1);
    lo->addWidget(pie_);

    // A right click on a column title offers what the grid can do with it.
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(h, &QHeaderView::customContextMenuRequested, this, [this, h](const QPoint& p) {
        const int columna = h->logicalIndexAt(p);
        if (columna < 0)
            return;
        // The menu is deleted once exec() returns.
        std::unique_ptr<QMenu> m(menuDeColumna(columna));
        m->exec(h->viewport()->mapToGlobal(p));
    });

    connect(h, &QHeaderView::sectionClicked, this, [this](int columna) {
        // Clicking the column sorted ascending switches it to descending; any other click sorts
        // ascending. Clicking column 2 three times sorts it ascending, descending, then ascending
        // again.
        const bool misma = modelo_->columnaDeOrden() == columna;
        const Qt::SortOrder orden =
            misma && modelo_->orden() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        modelo_->ordena(columna, orden);
        vista_->horizontalHeader()->setSortIndicator(columna, orden);
    });
    // Footer widths follow the header so the totals line up under their columns.
    connect(h, &QHeaderView::sectionResized, this,
            [this](int columna, int, int ancho) { pie_->setColumnWidth(columna, ancho); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { actualizaPie(); });
    // Horizontal scrolling is mirrored only from the grid to the footer.
    connect(vista_->horizontalScrollBar(), &QScrollBar::valueChanged, pie_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(caja_, &TCajaDeAgrupacion::columnaSoltada, this, &TRejillaDeDatos::agrupaPor);
    connect(caja_, &TCajaDeAgrupacion::quitar, this, [this](int posicion) {
        // A chip's position is checked against the current grouping before it is mapped to a
        // column.
        if (posicion < modelo_->agrupacion().size())
            desagrupa(modelo_->agrupacion()[posicion]);
    });
    connect(vista_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (modelo_->esGrupo(i.row()))
            alternaGrupo(i.row());
    });
    // Any reset can move group header rows, so spans are rebuilt and footer texts refreshed.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        aplicaSpans();
        actualizaPie();
    });
    connect(modelo_, &ModeloDeRejilla::resumenesCambiados, this, &TRejillaDeDatos::actualizaPie);
}

std::vector<ColumnaDeVista> TRejillaDeDatos::columnasDe(const ModeloConsulta& consulta)
{
    std::vector<ColumnaDeVista> r;
    int i = 0;
    for (const Columna& c : consulta.columnas().lista) {
        ColumnaDeVista v;
        v.campo = c.nombre;
        // The table is kept only when the field and the name match without regard to case, so an
        // aliased or computed column gets none.
        if (c.campo.compare(c.nombre, Qt::CaseInsensitive) == 0)
            v.tabla = c.tabla;
        v.titulo = c.nombre;
        v.tipo = tipoDeCampo(c);
        v.longitud = c.longitud;
        // Each view column reads the query column with the same index.
        v.fuente = i++;
        r.push_back(v);
    }
    return r;
}

void TRejillaDeDatos::setConsulta(ModeloConsulta* consulta)
{
    setModelo(consulta, consulta ? columnasDe(*consulta) : std::vector<ColumnaDeVista>{});
}

void TRejillaDeDatos::setModelo(QAbstractItemModel* fuente, std::vector<ColumnaDeVista> columnas)
{
    // The indicator is cleared because the new model starts unsorted.
    vista_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    modelo_->setFuente(fuente, std::move(columnas));
    pie_->setColumnCount(modelo_->columnCount());
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        // Columns hidden for the old model are shown again, and footer widths are copied from the
        // grid.
        vista_->setColumnHidden(c, false);
        pie_->setColumnWidth(c, vista_->columnWidth(c));
    }
    actualizaCaja();
    actualizaPie();
    // Sized once the window has put its titles on (the dictionary runs right
    // after the query opens).
    anchosPendientes_ = true;
    // A visible grid sizes its columns after the current event finishes; a hidden one waits for
    // showEvent.
    if (isVisible())
        QTimer::singleShot(0, this, &TRejillaDeDatos::ajustaAnchosPendientes);
}

void TRejillaDeDatos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    ajustaAnchosPendientes();
}

void TRejillaDeDatos::ajustaAnchosPendientes()
{
    // The flag makes automatic sizing run once per setModelo; restauraDiseno clears it so saved
    // widths stay.
    if (!anchosPendientes_)
        return;
    anchosPendientes_ = false;
    ajustaAnchos();
}

void TRejillaDeDatos::ajustaAnchos()
{
    // The first batch is what the grid shows first; a lazy source has it
    // only once something asked.
    if (modelo_->rowCount() == 0 && modelo_->canFetchMore())
        modelo_->fetchMore();
    QHeaderView* h = vista_->horizontalHeader();
    const QFontMetrics letraTitulo(h->font());
    const QFontMetrics letraCelda(vista_->font());
    QStyleOptionHeader opcion;
    opcion.initFrom(h);
    // Room for the margins and the sort arrow beside a title.
    const int margenTitulo = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opcion, h) +
                             h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &opcion, h) + 8;
    const int margenCelda = 2 * vista_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista_) + 8;
    const int filas = modelo_->rowCount();
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        // Each width starts from the title plus its margin. Cells are measured only while the
        // width is below kAnchoMaximo, and the result is capped there; group rows are skipped
        // because they span the row.
        int ancho = letraTitulo.horizontalAdvance(modelo_->headerData(c, Qt::Horizontal).toString()) + margenTitulo;
        for (int f = 0; f < filas && ancho < kAnchoMaximo; ++f) {
            if (modelo_->esGrupo(f))
                continue;
            // Only rows the model holds now are measured; with a lazy source in direct mode that
            // is the first batch.
            const QString t = modelo_->data(modelo_->index(f, c)).toString();
            ancho = std::max(ancho, letraCelda.horizontalAdvance(t) + margenCelda);
        }
        h->resizeSection(c, std::min(ancho, kAnchoMaximo));
    }
}

int TRejillaDeDatos::columnas() const
{
    return modelo_->columnCount();
}

const ColumnaDeVista& TRejillaDeDatos::columna(int i) const
{
    return modelo_->columna(i);
}

std::vector<int> TRejillaDeDatos::columnasEnOrden() const
{
    std::vector<int> r;
    const QHeaderView* h = vista_->horizontalHeader();
    // Logical indices in visual order: with columns 0, 1 and 2 and column 2 dragged to the front,
    // this gives {2, 0, 1}.
    for (int v = 0; v < h->count(); ++v)
        r.push_back(h->logicalIndex(v));
    return r;
}

void TRejillaDeDatos::ocultaColumna(int columna, bool oculta)
{
    vista_->setColumnHidden(columna, oculta);
    // The footer column is hidden with it, so the totals stay under their columns.
    pie_->setColumnHidden(columna, oculta);
}

bool TRejillaDeDatos::columnaVisible(int columna) const
{
    return !vista_->isColumnHidden(columna);
}

int TRejillaDeDatos::anchoDeColumna(int columna) const
{
    // Hidden sections report size 0, so the header's default size is returned for them.
    return vista_->horizontalHeader()->sectionSize(columna) > 0 ? vista_->horizontalHeader()->sectionSize(columna)
                                                                 : vista_->horizontalHeader()->defaultSectionSize();
}

QMenu* TRejillaDeDatos::menuDeColumna(int columna)
{
    // The caller owns the menu; it is parented to the grid.
    auto* m = new QMenu(this);
    m->addAction(QStringLiteral("Filtrar..."), this, [this, columna] {
        bool ok = false;
        const QString texto = QInputDialog::getText(this, QStringLiteral("Filtrar"), this->columna(columna).titulo, QLineEdit::Normal,
                                                    QString(), &ok);
        // Cancelling leaves the filter unchanged; confirming empty text clears it.
        if (ok)
            filtra(columna, texto);
    });
    m->addAction(QStringLiteral("Quitar filtro"), this, [this, columna] { filtra(columna, QString()); });
    m->addSeparator();
    m->addAction(QStringLiteral("Agrupar por esta columna"), this, [this, columna] { agrupaPor(columna); });
    m->addAction(QStringLiteral("Ocultar columna"), this, [this, columna] { ocultaColumna(columna); });
    m->addAction(QStringLiteral("Mostrar todas las columnas"), this, [this] {
        for (int c = 0; c < columnas(); ++c)
            ocultaColumna(c, false);
    });
    m->addSeparator();
    const std::pair<const char*, TipoResumen> resumenes[] = {
        {"Suma", TipoResumen::Suma}, {"Cuenta", TipoResumen::Cuenta}, {"Promedio", TipoResumen::Promedio},
        {"Mínimo", TipoResumen::Minimo}, {"Máximo", TipoResumen::Maximo}};
    QMenu* pie = m->addMenu(QStringLiteral("Resumen en el pie"));
    for (const auto& [texto, tipo] : resumenes) {
        const TipoResumen t = tipo;
        pie->addAction(QString::fromUtf8(texto), this, [this, columna, t] { agregaResumen(columna, t); });
    }
    return m;
}

void TRejillaDeDatos::filtra(int columna, const QString& texto)
{
    modelo_->filtra(columna, texto);
}

void TRejillaDeDatos::agrupaPor(int columna)
{
    modelo_->agrupaPor(columna);
    actualizaCaja();
}

void TRejillaDeDatos::desagrupa(int columna)
{
    modelo_->desagrupa(columna);
    actualizaCaja();
}

void TRejillaDeDatos::agregaResumen(int columna, TipoResumen tipo, const QString& formato)
{
    modelo_->agregaResumen({columna, tipo, formato});
}

void TRejillaDeDatos::agregaResumenDeGrupo(int columna, TipoResumen tipo, const QString& formato)
{
    modelo_->agregaResumenDeGrupo({columna, tipo, formato});
}

QString TRejillaDeDatos::textoDePie(int columna) const
{
    return modelo_->textoDePie(columna);
}

void TRejillaDeDatos::alternaGrupo(int fila)
{
    if (!modelo_->esGrupo(fila))
        return;
    const int fin = modelo_->finDeGrupo(fila);
    // A header with no rows under it has nothing to fold.
    if (fila + 1 >= fin)
        return;
    // The first row under the header decides: if it is visible, every row down to fin is hidden,
    // nested headers included, otherwise every one is shown. A header at row 0 with fin 5 toggles
    // rows 1 to 4 together.
    const bool ocultar = !vista_->isRowHidden(fila + 1);
    for (int f = fila + 1; f < fin; ++f)
        vista_->setRowHidden(f, ocultar);
    if (!ocultar) {
        // Inner groups open expanded.
        for (int f = fila + 1; f < fin; ++f)
            vista_->setRowHidden(f, false);
    }
}

void TRejillaDeDatos::aplicaSpans()
{
    vista_->clearSpans();
    const int columnas = modelo_->columnCount();
    // With fewer than two columns a span would change nothing.
    if (columnas < 2)
        return;
    for (int f = 0; f < modelo_->rowCount(); ++f) {
        if (modelo_->esGrupo(f))
            vista_->setSpan(f, 0, 1, columnas);
    }
}

void TRejillaDeDatos::actualizaCaja()
{
    QStringList titulos;
    for (int c : modelo_->agrupacion())
        titulos << modelo_->columna(c).titulo;
    caja_->muestra(titulos);
}

void TRejillaDeDatos::actualizaPie()
{
    const bool hay = !modelo_->resumenes().empty();
    pie_->setVisible(hay);
    if (!hay)
        return;
    pie_->setColumnCount(modelo_->columnCount());
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        // New items are made on every refresh; QTableWidget takes ownership and deletes the item
        // each one replaces.
        auto* item = new QTableWidgetItem(modelo_->textoDePie(c));
        item->setTextAlignment(alineacionQt(alineacionDe(modelo_->columna(c).tipo)));
        pie_->setItem(0, c, item);
        pie_->setColumnWidth(c, vista_->columnWidth(c));
        pie_->setColumnHidden(c, vista_->isColumnHidden(c));
    }
    // The footer follows the columns as the person arranged them.
    QHeaderView* hp = pie_->horizontalHeader();
    const QHeaderView* hv = vista_->horizontalHeader();
    for (int v = 0; v < hv->count(); ++v) {
        // Moves each footer section to where the grid shows that column. With grid order {2, 0,
        // 1}, column 2's footer section goes to position 0 first, then column 0's to 1.
        const int logico = hv->logicalIndex(v);
        const int actual = hp->visualIndex(logico);
        if (actual != v)
            hp->moveSection(actual, v);
    }
}

bool TRejillaDeDatos::eventFilter(QObject* o, QEvent* e)
{
    QHeaderView* h = vista_->horizontalHeader();
    if (o == h->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Records the section under the pointer (-1 past the last section) and where the press
            // started.
            seccionArrastrada_ = h->logicalIndexAt(m->position().toPoint());
            inicioArrastre_ = m->position().toPoint();
        } else if (e->type() == QEvent::MouseMove && seccionArrastrada_ >= 0) {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint p = m->position().toPoint();
            // Leaving the header up or down drags the column to the group box;
            // along the header it still moves the column.
            if ((m->buttons() & Qt::LeftButton) && (p.y() < 0 || p.y() > h->height()) &&
                (p - inicioArrastre_).manhattanLength() >= QApplication::startDragDistance()) {
                auto* datos = new QMimeData;
                // The payload is the digits that TCajaDeAgrupacion::soltar reads back.
                datos->setData(TCajaDeAgrupacion::tipoMime(), QByteArray::number(seccionArrastrada_));
                // Cleared so later moves of the same press start no second drag.
                seccionArrastrada_ = -1;
                auto* arrastre = new QDrag(h);
                arrastre->setMimeData(datos);
                arrastre->exec(Qt::MoveAction);
                // exec() returns only when the drag ends; returning true keeps the header from
                // also handling this move.
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // A release without a drag forgets the pressed section.
            seccionArrastrada_ = -1;
        }
    }
    return QWidget::eventFilter(o, e);
}

bool TRejillaDeDatos::guardaDiseno(const QString& ruta, const QString& seccion) const
{
    ArchivoIni ini(ruta);
    // The section is cleared first, so keys of columns that are no longer present do not linger.
    ini.borraSeccion(seccion);
    const QHeaderView* h = vista_->horizontalHeader();
    ini.escribeEntero(seccion, QStringLiteral("Columnas"), modelo_->columnCount());
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        // Keyed by field name so the layout survives columns changing position; a column without a
        // field is keyed by its index.
        const QString clave = QStringLiteral("Columna.") +
                              (modelo_->columna(c).campo.isEmpty() ? QString::number(c) : modelo_->columna(c).campo);
        // The value is "visual position,width,visible", for example "3,120,1".
        ini.escribeCadena(seccion, clave,
                          QStringLiteral("%1,%2,%3")
                              .arg(h->visualIndex(c))
                              .arg(h->sectionSize(c))
                              .arg(vista_->isColumnHidden(c) ? 0 : 1));
    }
    QStringList grupos;
    for (int c : modelo_->agrupacion())
        grupos << modelo_->columna(c).campo;
    // Agrupar lists field names, outermost level first; Orden holds "campo,A" or "campo,D", or is
    // empty when unsorted.
    ini.escribeCadena(seccion, QStringLiteral("Agrupar"), grupos.join(u','));
    ini.escribeCadena(seccion, QStringLiteral("Orden"),
                      modelo_->columnaDeOrden() < 0
                          ? QString()
                          : modelo_->columna(modelo_->columnaDeOrden()).campo +
                                (modelo_->orden() == Qt::AscendingOrder ? QStringLiteral(",A") : QStringLiteral(",D")));
    // Returns whatever ArchivoIni::guarda reports.
    return ini.guarda();
}

void TRejillaDeDatos::restauraDiseno(const QString& ruta, const QString& seccion)
{
    const ArchivoIni ini(ruta);
    if (!ini.existeSeccion(seccion))
        return;
    // Saved widths take over, so the automatic sizing still pending from setModelo is cancelled.
    anchosPendientes_ = false;
    QHeaderView* h = vista_->horizontalHeader();
    std::vector<std::pair<int, int>> posiciones;  // visual position, column
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        const QString clave = QStringLiteral("Columna.") +
                              (modelo_->columna(c).campo.isEmpty() ? QString::number(c) : modelo_->columna(c).campo);
        const QStringList partes = ini.leeCadena(seccion, clave).split(u',');
        // An entry that is missing or does not have three parts leaves that column as it is.
        if (partes.size() != 3)
            continue;
        posiciones.emplace_back(partes[0].toInt(), c);
        // A width of 0 or an unreadable width keeps the current size.
        if (partes[1].toInt() > 0)
            h->resizeSection(c, partes[1].toInt());
        // Only "0" hides a column; any other flag shows it.
        ocultaColumna(c, partes[2].trimmed() == QStringLiteral("0"));
    }
    // Sorting by the saved position places the columns from left to right.
    std::sort(posiciones.begin(), posiciones.end());
    for (const auto& [visual, c] : posiciones) {
        // Positions outside the header are skipped.
        if (visual >= 0 && visual < h->count() && h->visualIndex(c) != visual)
            h->moveSection(h->visualIndex(c), visual);
    }
    // The old grouping is dropped; unknown field names give -1, which agrupaPor ignores.
    modelo_->quitaAgrupacion();
    for (const QString& campo : ini.leeCadena(seccion, QStringLiteral("Agrupar")).split(u',', Qt::SkipEmptyParts))
        modelo_->agrupaPor(modelo_->columnaDeCampo(campo));
    const QStringList orden = ini.leeCadena(seccion, QStringLiteral("Orden")).split(u',');
    // Orden needs exactly two parts and a known field; anything other than "D" restores ascending
    // order.
    const int columnaDeOrden = orden.size() == 2 ? modelo_->columnaDeCampo(orden[0]) : -1;
    if (columnaDeOrden >= 0) {
        const Qt::SortOrder o = orden[1] == QStringLiteral("D") ? Qt::DescendingOrder : Qt::AscendingOrder;
        modelo_->ordena(columnaDeOrden, o);
        h->setSortIndicator(columnaDeOrden, o);
    }
    // The model calls above bypass the grid's own agrupaPor, so the group box is refreshed here.
    actualizaCaja();
    actualizaPie();
}

void TRejillaDeDatos::muestraHerramientasDeFiltro(bool activo)
{
    // Turning the tools off hides the box, header clicks, the sort arrow and the column menu;
    // grouping, filters and order already set stay in the model.
    caja_->setVisible(activo);
    QHeaderView* h = vista_->horizontalHeader();
    h->setSectionsClickable(activo);
    h->setSortIndicatorShown(activo);
    h->setContextMenuPolicy(activo ? Qt::CustomContextMenu : Qt::NoContextMenu);
}
