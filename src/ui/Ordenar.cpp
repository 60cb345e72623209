/*
 * Builds "Order By" clauses from select-list positions, plus the dialog that collects them. The
 * dialog fills three pairs of combo boxes from a list of column titles. niveles() reads each field
 * box's entry index as the position, along with the direction text. Aceptar() then turns those
 * levels into a ClausulaDeOrden through dePosiciones and closes with accept(). The two public
 * constructors differ only in where the titles come from.
 */
#include "ui/Ordenar.h"

#include "ui/RejillaDeDatos.h"
#include "ui/RejillaDeRegistros.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ClausulaDeOrden ClausulaDeOrden::dePosiciones(const std::vector<NivelDeOrden>& niveles)
{
    ClausulaDeOrden c;
    for (const NivelDeOrden& n : niveles) {
        // A position of zero or below marks an empty level and adds nothing.
        if (n.posicion <= 0)
            continue;
        c.texto_ += QString::number(n.posicion) + (n.descendente ? QStringLiteral(" Desc, ") : QStringLiteral(", "));
    }
    // Drops the trailing ", " left by the last level; with no usable level the text stays empty
    // and vacia() is true. For {{2,true},{0,false},{1,false}} the loop builds "2 Desc, 1, " and
    // the chop leaves "2 Desc, 1".
    c.texto_.chop(2);
    return c;
}

namespace {

// Titles follow the grid model's column order, not the order the person dragged the columns into.
QStringList titulosDe(const TRejillaDeDatos& r)
{
    QStringList t;
    for (int c = 0; c < r.columnas(); ++c)
        t << r.columna(c).titulo;
    return t;
}

QStringList titulosDe(const TRejillaDeRegistros& g)
{
    QStringList t;
    for (int c = 0; c < g.columnas(); ++c)
        t << g.columna(c).titulo;
    return t;
}

} // namespace

TfrmOrdenarEx::TfrmOrdenarEx(const TRejillaDeDatos& rejilla, QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("TfrmOrdenarEx"));
    construye(titulosDe(rejilla));
}

TfrmOrdenarEx::TfrmOrdenarEx(const QStringList& titulos, QWidget* padre) : QDialog(padre)
{
    // Sets no object name; TfrmOrdenar sets its own after this runs.
    construye(titulos);
}

void TfrmOrdenarEx::construye(const QStringList& titulos)
{
    setWindowTitle(QStringLiteral("Ordenar"));
    auto* capa = new QVBoxLayout(this);
    auto* forma = new QFormLayout;
    const QStringList letras{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (const QString& letra : letras) {
        auto* campo = new QComboBox(this);
        campo->setObjectName(QStringLiteral("cbCampo") + letra);
        // The empty first entry means "no level": entry i is select position i.
        campo->addItem(QString());
        campo->addItems(titulos);
        campo->setCurrentIndex(0);
        auto* direccion = new QComboBox(this);
        direccion->setObjectName(QStringLiteral("cbDireccion") + letra);
        direccion->addItems({QString(), kAscendente, kDescendente});
        // Index 1 is kAscendente, so each level starts ascending; the empty entry 0 also counts as
        // ascending in niveles().
        direccion->setCurrentIndex(1);
        auto* fila = new QHBoxLayout;
        fila->addWidget(campo, 1);
        fila->addWidget(direccion);
        forma->addRow(letra, fila);
        campos_.push_back(campo);
        direcciones_.push_back(direccion);
    }
    capa->addLayout(forma);
    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    auto* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Only this connection reacts to "Aceptar"; the box's accepted() signal is not connected, so
    // the clause is built before the dialog closes.
    connect(aceptar, &QPushButton::clicked, this, &TfrmOrdenarEx::Aceptar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    capa->addWidget(botones);
}

std::vector<NivelDeOrden> TfrmOrdenarEx::niveles() const
{
    std::vector<NivelDeOrden> r;
    for (size_t i = 0; i < campos_.size(); ++i) {
        // The combo index doubles as the 1-based position because entry 0 is the empty one:
        // picking the second title gives position 2.
        const int posicion = campos_[i]->currentIndex();
        if (posicion <= 0)
            continue;
        // Any direction text other than kDescendente counts as ascending, including the empty
        // entry.
        r.push_back({posicion, direcciones_[i]->currentText() == kDescendente});
    }
    return r;
}

void TfrmOrdenarEx::Aceptar()
{
    // The clause is only rebuilt here, so after "Cancelar" clausula() keeps its earlier value,
    // which is empty for a new dialog.
    clausula_ = ClausulaDeOrden::dePosiciones(niveles());
    accept();
}

TfrmOrdenar::TfrmOrdenar(const TRejillaDeRegistros& grid, QWidget* padre) : TfrmOrdenarEx(titulosDe(grid), padre)
{
    // Replaces no name, since the protected base constructor sets none.
    setObjectName(QStringLiteral("TfrmOrdenar"));
}
