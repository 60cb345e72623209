/*
 * A read-only table view of records that a ModeloDeRejilla builds over a source model, keeping one
 * text alignment per column, taken from each column's kind.
 */
#include "ui/RejillaDeRegistros.h"

#include <QHeaderView>

TRejillaDeRegistros::TRejillaDeRegistros(QWidget* padre) : QTableView(padre)
{
    modelo_ = new ModeloDeRejilla(this);
    setModel(modelo_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

void TRejillaDeRegistros::setModelo(QAbstractItemModel* fuente, std::vector<ColumnaDeVista> columnas)
{
    // The alignments are taken from `columnas` before it is moved into the model, which leaves the
    // local vector unusable.
    alineaciones_.clear();
    for (const ColumnaDeVista& c : columnas)
        alineaciones_.push_back(alineacionDe(c.tipo));
    modelo_->setFuente(fuente, std::move(columnas));
}

Alineacion TRejillaDeRegistros::alineacion(int columna) const
{
    return alineaciones_.at(static_cast<size_t>(columna));
}

void TRejillaDeRegistros::setAlineacion(int columna, Alineacion a)
{
    alineaciones_.at(static_cast<size_t>(columna)) = a;
}

int TRejillaDeRegistros::registros()
{
    // Reads every unread source row first, because rowCount only counts rows fetched so far.
    modelo_->leeTodo();
    return modelo_->rowCount();
}

QString TRejillaDeRegistros::textoDeCampo(int registro, int columna) const
{
    return textoDeValor(modelo_->valor(registro, columna), modelo_->columna(columna).tipo);
}

void TRejillaDeRegistros::primerRegistro()
{
    if (modelo_->rowCount() > 0)
        setCurrentIndex(modelo_->index(0, 0));
    scrollToTop();
}
