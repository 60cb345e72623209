/*
 * Builds the widgets and helpers that the payroll export and import tabs share. The Crea functions
 * return widgets without a parent, which the caller's layouts adopt. AgregaPeriodo and
 * AgregaRejillaDeMovimientos add their widgets to a given layout and return the pointers for later
 * reads. Signal links keep the doubles and triples boxes consistent. GuardaArchivoDeNomina asks
 * for the name through PideArchivoDeNomina, writes the file and reports the result.
 */
#include "payroll/PanelDeNomina.h"

#include "db/Consulta.h"
#include "payroll/MovimientosContPAQ.h"
#include "ui/Mensaje.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

} // namespace

QDateEdit* CreaFecha(const char* nombre)
{
    auto* d = new QDateEdit;
    d->setObjectName(QString::fromLatin1(nombre));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QLineEdit* CreaEdicion(const char* nombre, int ancho)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nombre));
    if (ancho > 0)
        e->setMaximumWidth(ancho);
    return e;
}

QCheckBox* CreaCasilla(const char* nombre, const QString& texto, bool marcada)
{
    auto* c = new QCheckBox(texto);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setChecked(marcada);
    return c;
}

TPeriodoDeNomina AgregaPeriodo(QFormLayout& forma, const char* nombreInicio, const char* nombreFin)
{
    TPeriodoDeNomina p{CreaFecha(nombreInicio), CreaFecha(nombreFin)};
    // Every change of the start, including one made in code, overwrites the end, so the end must
    // be set after the start.
    QObject::connect(p.inicio, &QDateEdit::dateChanged, p.fin, &QDateEdit::setDate);
    forma.addRow(QStringLiteral("Del:"), p.inicio);
    forma.addRow(QStringLiteral("Al:"), p.fin);
    return p;
}

TGrupoDeRedondeo::TGrupoDeRedondeo(const QString& titulo, QWidget* padre)
    : QGroupBox(titulo, padre), botones_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("rgRedondeo"));
    auto* lo = new QVBoxLayout(this);
    int id = 0;
    for (const char* texto : {"Horas completas", "Medias horas", "Parte fraccionaria"}) {
        auto* rb = new QRadioButton(QString::fromLatin1(texto));
        // The ids follow the loop order, 0 to 2, and redondeo and setRedondeo rely on that order.
        botones_->addButton(rb, id++);
        lo->addWidget(rb);
    }
}

Redondeo TGrupoDeRedondeo::redondeo() const
{
    // With no button checked the id is -1, which falls to ParteFraccionaria like any id other than
    // 0 or 1.
    switch (botones_->checkedId()) {
    case 0:
        return Redondeo::HorasCompletas;
    case 1:
        return Redondeo::MediasHoras;
    default:
        return Redondeo::ParteFraccionaria;
    }
}

void TGrupoDeRedondeo::setRedondeo(Redondeo r)
{
    const int id = r == Redondeo::HorasCompletas ? 0 : r == Redondeo::MediasHoras ? 1 : 2;
    // The button group keeps a single button checked, so checking this one unchecks the previous
    // one.
    botones_->button(id)->setChecked(true);
}

TRejillaDeMovimientos AgregaRejillaDeMovimientos(QBoxLayout& lo, std::vector<TRejillaEditable::Columna> columnas)
{
    auto* derecha = new QVBoxLayout;
    TRejillaDeMovimientos r{new TRejillaEditable, new QLabel};
    r.rejilla->setObjectName(QStringLiteral("pgIncidencias"));
    r.rejilla->setColumnas(std::move(columnas));
    derecha->addWidget(r.rejilla, 1);
    r.archivo->setObjectName(QStringLiteral("lblArchivo"));
    derecha->addWidget(r.archivo);
    // Stretch 1 lets the grid column take the spare width beside the settings.
    lo.addLayout(derecha, 1);
    return r;
}

void EnlazaDoblesYTriples(QCheckBox* dobles, QCheckBox* triples)
{
    // Each link fires only on a real change of state, so the two boxes never bounce between each
    // other.
    QObject::connect(triples, &QCheckBox::toggled, dobles, [dobles](bool v) {
        if (v)
            dobles->setChecked(true);
    });
    QObject::connect(dobles, &QCheckBox::toggled, triples, [triples](bool v) {
        if (!v)
            triples->setChecked(false);
    });
}

void PonDoblesYTriples(QCheckBox* dobles, QCheckBox* triples, bool exportaDobles, bool exportaTriples)
{
    // Starting with triples off makes the result depend only on the two settings. Triples is then
    // checked only together with doubles, because checking it alone would check doubles through
    // the link.
    triples->setChecked(false);
    dobles->setChecked(exportaDobles);
    triples->setChecked(exportaTriples && exportaDobles);
}

QString PideArchivoDeNomina(QWidget* ventana, const PeticionDeArchivo& peticion)
{
    const auto nombre = PideArchivoParaGuardar(ventana, peticion);
    // An empty result means the dialog was cancelled, and a blank name is reported to the user;
    // both cases return an empty string.
    if (!nombre)
        return {};
    if (nombre->trimmed().isEmpty()) {
        Mensaje(TipoMensaje::Informacion, kSeleccioneNombre, {kAceptar}, ventana);
        return {};
    }
    return *nombre;
}

QString GuardaArchivoDeNomina(QWidget* ventana, const PeticionDeArchivo& peticion, const QByteArray& bytes)
{
    const QString nombre = PideArchivoDeNomina(ventana, peticion);
    if (nombre.isEmpty())
        return {};
    // EscribeArchivoDeNomina returns empty on success, otherwise the error text shown here.
    if (const QString error = EscribeArchivoDeNomina(nombre, bytes); !error.isEmpty()) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + error, {kAceptar}, ventana);
        return {};
    }
    Mensaje(TipoMensaje::Informacion, kSeGeneroArchivo + QStringLiteral("\n\r") + nombre, {kAceptar}, ventana);
    return nombre;
}

void MuestraFuente(QTableWidget& rejilla, FuenteDeNomina& fuente)
{
    rejilla.clear();
    // clear removes the items and headers but keeps the row count, so the rows are reset before
    // appending.
    rejilla.setRowCount(0);
    const QStringList campos = fuente.campos();
    rejilla.setColumnCount(int(campos.size()));
    rejilla.setHorizontalHeaderLabels(campos);
    // Rows are appended one by one as the source is read to its end, so a caller must rewind the
    // source to read it again.
    while (fuente.siguiente()) {
        const int f = rejilla.rowCount();
        rejilla.insertRow(f);
        for (int c = 0; c < campos.size(); ++c)
            rejilla.setItem(f, c, new QTableWidgetItem(fuente.campo(campos[c]).toString()));
    }
}

void MuestraFilasDeLaEmpresa(QTableWidget& rejilla, const Conexion& cx, const QString& sql)
{
    Transaccion tr(cx, ModoTransaccion::SoloLectura);
    Consulta q(tr, sql);
    // Rows and column names are read before the grid is cleared, so a failing query leaves the
    // grid as it was.
    const auto filas = q.filas();
    QStringList titulos;
    for (const auto& c : q.columnas().lista)
        titulos << c.nombre;
    rejilla.clear();
    rejilla.setColumnCount(int(titulos.size()));
    rejilla.setHorizontalHeaderLabels(titulos);
    rejilla.setRowCount(int(filas.size()));
    for (size_t f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            rejilla.setItem(int(f), c, new QTableWidgetItem(filas[f][c].toString()));
}
