/*
 * Lists every column of the grid as a checkable item whose check mirrors the column's visibility.
 * Toggling a check calls ocultaColumna on the grid at once, so there is no accept or cancel step.
 */
#include "masterdata/SeleccionarColumnas.h"

#include "ui/RejillaDeDatos.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmSeleccionarColumnas::TfrmSeleccionarColumnas(TRejillaDeDatos& rejilla, QWidget* padre)
    : QDialog(padre), rejilla_(rejilla)
{
    setObjectName(QStringLiteral("TfrmSeleccionarColumnas"));
    setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    auto* capa = new QVBoxLayout(this);
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("clbColumnas"));
    for (int c = 0; c < rejilla.columnas(); ++c) {
        auto* item = new QListWidgetItem(rejilla.columna(c).titulo, lista_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(rejilla.columnaVisible(c) ? Qt::Checked : Qt::Unchecked);
        // The column index is stored on the item, so the change handler finds its column without
        // relying on the item's row.
        item->setData(Qt::UserRole, c);
    }
    // Connected only after the list is filled, so setting the initial check states never calls
    // ocultaColumna.
    connect(lista_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        rejilla_.ocultaColumna(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
    });
    capa->addWidget(lista_);
    resize(300, 400);
    // Centred on the primary screen's available area, not on padre.
    if (QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
}
