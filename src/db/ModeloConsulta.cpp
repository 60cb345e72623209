/*
 * Shows the rows of one select in a Qt item view, loading them in batches. The constructor opens a
 * read-only transaction, binds the parameters, takes the column names as headers, runs the
 * statement and loads a first batch. Later batches arrive when the view calls canFetchMore and
 * fetchMore, and leeTodo drains whatever remains. When the cursor runs out, fin_ is set and the
 * transaction is committed, so nothing reads the statement again. data() answers from the rows
 * kept in filas_.
 */
#include "db/ModeloConsulta.h"

ModeloConsulta::ModeloConsulta(const Conexion& cx, const QString& sql, const Parametros& parametros, QObject* padre)
    : QAbstractTableModel(padre), tr_(cx, ModoTransaccion::SoloLectura)
{
    // The statement is prepared inside tr_. Because consulta_ is declared after tr_, it is
    // destroyed before the transaction.
    consulta_ = std::make_unique<Consulta>(tr_, sql);
    // Anything other than a select throws before parameters are bound or the statement runs.
    if (!consulta_->esSelect())
        throw ErrorBD(QStringLiteral("Solo se pueden mostrar consultas de selección"));
    for (const auto& [nombre, valor] : parametros)
        consulta_->param(nombre, valor);
    // Headers come from the prepared statement's columns before execution; setHeaderData can
    // rename them later.
    for (const Columna& c : consulta_->columnas().lista)
        titulos_.append(c.nombre);
    consulta_->ejecuta();
    // The first batch is lote_ rows (256 by default). Because this runs inside the constructor,
    // tamanoDeLote only affects later batches.
    fetchMore();
}

ModeloConsulta::~ModeloConsulta() = default;

int ModeloConsulta::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloConsulta::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(titulos_.size());
}

QVariant ModeloConsulta::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return {};
    // There is no bounds check here; the view must ask only for indexes inside rowCount and
    // columnCount.
    const Valor& v = filas_[static_cast<size_t>(indice.row())][indice.column()];
    // A Decimal reaches the view as its exact text, e.g. unscaled 12345 at scale 4 becomes
    // "1.2345", instead of the Decimal metatype that toVariant would give.
    if (v.tipo() == Valor::Tipo::Decimal)
        return v.toString();
    return v.toVariant();
}

QVariant ModeloConsulta::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < titulos_.size())
        return titulos_[seccion];
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

bool ModeloConsulta::setHeaderData(int seccion, Qt::Orientation orientacion, const QVariant& valor, int rol)
{
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= titulos_.size() ||
        (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return false;
    titulos_[seccion] = valor.toString();
    emit headerDataChanged(orientacion, seccion, seccion);
    return true;
}

bool ModeloConsulta::canFetchMore(const QModelIndex& padre) const
{
    return !padre.isValid() && !fin_;
}

void ModeloConsulta::fetchMore(const QModelIndex& padre)
{
    if (padre.isValid() || fin_)
        return;
    // The batch is collected first so that beginInsertRows can announce its exact range.
    std::vector<Fila> nuevas;
    nuevas.reserve(static_cast<size_t>(lote_));
    while (static_cast<int>(nuevas.size()) < lote_) {
        // After fin_ is set, canFetchMore returns false and this method returns at once, so
        // siguiente is never called after the commit.
        if (!consulta_->siguiente()) {
            fin_ = true;
            tr_.commit();  // read-only: ends the snapshot, keeps nothing locked
            break;
        }
        nuevas.push_back(consulta_->fila());
    }
    // The batch is empty when the previous one ended exactly on the last row; no insertion is
    // signalled then.
    if (nuevas.empty())
        return;
    const int desde = static_cast<int>(filas_.size());
    // For example, with 256 rows held and 100 new ones, rows 256 to 355 are announced.
    beginInsertRows({}, desde, desde + static_cast<int>(nuevas.size()) - 1);
    std::move(nuevas.begin(), nuevas.end(), std::back_inserter(filas_));
    endInsertRows();
}

void ModeloConsulta::leeTodo()
{
    // Each pass inserts one batch with its own insert signals until fin_ is set.
    while (canFetchMore())
        fetchMore();
}
