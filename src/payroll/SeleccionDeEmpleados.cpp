/*
 * Builds the employee selection page and runs its search. Four key fields each resolve, through
 * the window context, into a stored numeric key and a description label. filtros() gathers those
 * keys with the name and range fields and lets the owner amend them through completaFiltros.
 * bbBuscarClick turns the filters into a ModeloConsulta that the grid shows, with headers from the
 * data dictionary, and enables the sort, print and export buttons only when rows came back.
 * Sorting stores a new order clause and searches again, and printing renders the grid's HTML
 * export into a print preview.
 */
#include "payroll/SeleccionDeEmpleados.h"

#include "db/ErrorBD.h"
#include "db/ModeloConsulta.h"
#include "platform/Codificacion.h"
#include "reports/Exportar.h"
#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/Ordenar.h"
#include "ui/RejillaDeRegistros.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

QLineEdit* edicion(const char* nombre, int ancho)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaximumWidth(ancho);
    return e;
}

// Blank or non-numeric text gives 0, since QString::toInt returns 0 when conversion fails; " 15 "
// gives 15 after trimming.
int entero(const QLineEdit* e)
{
    return e->text().trimmed().toInt();
}

} // namespace

TSeleccionDeEmpleados::TSeleccionDeEmpleados(ContextoDeVentana& ctx, const QString& modo,
                                             const QString& tituloImpresion, QWidget* padre)
    : QWidget(padre), ctx_(ctx), modo_(modo), tituloImpresion_(tituloImpresion)
{
    auto* lo = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // One entry per key filter: the caption, the object name, where to store the created field and
    // label, the lookup kind TraeClave switches on, and the selection dialog to open.
    struct Filtro {
        const char* titulo;
        const char* nombre;
        QLineEdit** ed;
        QLabel** lbl;
        int tipo;
        MiembroDeSeleccion miembro;
    };
    const Filtro filtros[] = {
        {"Departamento:", "edClaveDepartamento", &edClaveDepartamento_, &lblDepartamento_, 0, MiembroDeSeleccion::Departamentos},
        {"Calendario:", "edClaveCalendario", &edClaveCalendario_, &lblCalendario_, 1, MiembroDeSeleccion::CalendarioDeAsistencia},
        {"Puesto:", "edClavePuesto", &edClavePuesto_, &lblPuesto_, 2, MiembroDeSeleccion::Puestos},
        {"Sucursal:", "edClaveSucursal", &edClaveSucursal_, &lblSucursal_, 3, MiembroDeSeleccion::Sucursales},
    };
    int fila = 0;
    for (const Filtro& f : filtros) {
        QLineEdit* ed = edicion(f.nombre, 70);
        auto* lbl = new QLabel;
        // The label's name comes from the field's, so "edClaveDepartamento" becomes
        // "lblDepartamento".
        lbl->setObjectName(QString::fromLatin1(f.nombre).replace(QStringLiteral("edClave"), QStringLiteral("lbl")));
        lbl->setMinimumWidth(260);
        auto* sb = new QToolButton;
        sb->setText(QStringLiteral("..."));
        *f.ed = ed;
        *f.lbl = lbl;
        // Copied out because f refers to an array element that dies when the constructor returns,
        // while the lambdas run later.
        const int tipo = f.tipo;
        const MiembroDeSeleccion miembro = f.miembro;
        connect(ed, &QLineEdit::returnPressed, this, [this, ed, lbl, tipo] { TraeClave(ed, lbl, tipo); });
        connect(sb, &QToolButton::clicked, this, [this, ed, lbl, tipo, miembro, sb] {
            try {
                // The dialog hands back the chosen row; its first column becomes the key text,
                // which is then resolved just as pressing Enter would.
                ctx_.Selecciona(miembro,
                                modo_,
                                [=, this](const Fila& r) {
                    ed->setText(r[0].toString());
                    TraeClave(ed, lbl, tipo);
                }, sb);
            } catch (const ErrorBD& e) {
                // Database errors from opening the selection dialog are shown in a message box
                // instead of leaving the click handler.
                Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
            }
        });
        g->addWidget(new QLabel(QString::fromUtf8(f.titulo)), fila, 0);
        g->addWidget(ed, fila, 1);
        g->addWidget(sb, fila, 2);
        g->addWidget(lbl, fila, 3);
        ++fila;
    }
    edNombre_ = edicion("edNombre", 260);
    g->addWidget(new QLabel(QStringLiteral("Nombre:")), fila, 0);
    // The name field spans columns 1 to 3, beside the key field, its button and its label.
    g->addWidget(edNombre_, fila++, 1, 1, 3);
    edClaveEmpleadoINI_ = edicion("edClaveEmpleadoINI", 70);
    edClaveEmpleadoFIN_ = edicion("edClaveEmpleadoFIN", 70);
    auto* rango = new QHBoxLayout;
    rango->addWidget(edClaveEmpleadoINI_);
    rango->addWidget(new QLabel(QStringLiteral("a")));
    rango->addWidget(edClaveEmpleadoFIN_);
    rango->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Empleados:")), fila, 0);
    g->addLayout(rango, fila++, 1, 1, 3);
    // Column 4 takes the spare width, so the filter columns keep their sizes.
    g->setColumnStretch(4, 1);
    lo->addLayout(g);

    auto* botones = new QHBoxLayout;
    auto* bbBuscar = new QPushButton(QStringLiteral("Buscar"));
    bbBuscar->setObjectName(QStringLiteral("bbBuscar"));
    connect(bbBuscar, &QPushButton::clicked, this, [this] { bbBuscarClick(); });
    botones->addWidget(bbBuscar);
    auto* bbOrdenar = new QPushButton(QStringLiteral("Ordenar"));
    bbOrdenar->setObjectName(QStringLiteral("bbOrdenar"));
    connect(bbOrdenar, &QPushButton::clicked, this, [this] {
        // rejillaEmpleados_ is assigned further down in this constructor; the lambda dereferences
        // it only on click, after it exists.
        TfrmOrdenar dlg(*rejillaEmpleados_, this);
        // An accepted dialog with an empty clause leaves the current order and the list alone.
        if (dlg.exec() == QDialog::Accepted && !dlg.clausula().vacia()) {
            orden_ = dlg.clausula().texto();
            bbBuscarClick();
        }
    });
    botones->addWidget(bbOrdenar);
    // barraLateral_ gathers sort, print and the four exports; Buscar is left out, so it stays
    // enabled.
    barraLateral_.push_back(bbOrdenar);
    auto* bbImprimir = new QPushButton(QStringLiteral("Imprimir"));
    bbImprimir->setObjectName(QStringLiteral("bbImprimir"));
    connect(bbImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    botones->addWidget(bbImprimir);
    barraLateral_.push_back(bbImprimir);
    const std::pair<const char*, void (*)(TRejillaDeRegistros&, const QString&)> exportaciones[] = {
        {"Excel", ExportaGridExcel}, {"HTML", ExportaGridHTML}, {"XML", ExportaGridXML}, {"Texto", ExportaGridTXT}};
    for (const auto& [titulo, funcion] : exportaciones) {
        auto* b = new QPushButton(QString::fromLatin1(titulo));
        b->setObjectName(QStringLiteral("bbExporta") + QString::fromLatin1(titulo));
        const auto fn = funcion;
        connect(b, &QPushButton::clicked, this,
                [this, fn] { fn(*rejillaEmpleados_, QStringLiteral("Catálogo de Empleados")); });
        botones->addWidget(b);
        barraLateral_.push_back(b);
    }
    botones->addStretch();
    lo->addLayout(botones);
    rejillaEmpleados_ = new TRejillaDeRegistros;
    rejillaEmpleados_->setObjectName(QStringLiteral("grEmpleados"));
    lo->addWidget(rejillaEmpleados_, 1);
    // Nothing is listed yet, so the list-dependent buttons start disabled.
    habilitaBarraLateral(false);
}

void TSeleccionDeEmpleados::habilitaBarraLateral(bool habilitada)
{
    for (QWidget* w : barraLateral_)
        w->setEnabled(habilitada);
}

bool TSeleccionDeEmpleados::barraLateralHabilitada() const
{
    // All members are toggled together, so the first one's state stands for the group; an empty
    // group reads as disabled.
    return !barraLateral_.empty() && barraLateral_.front()->isEnabled();
}

TSeleccionDeEmpleados::~TSeleccionDeEmpleados() = default;

void TSeleccionDeEmpleados::Nuevo()
{
    for (QLineEdit* e : {edClaveDepartamento_, edClaveCalendario_, edClavePuesto_, edClaveSucursal_, edNombre_,
                         edClaveEmpleadoINI_, edClaveEmpleadoFIN_})
        e->clear();
    for (QLabel* l : {lblDepartamento_, lblCalendario_, lblPuesto_, lblSucursal_})
        l->clear();
    // The stored keys must be zeroed because filtros() reads them, not the cleared fields. orden_
    // is kept, so the next search uses the last chosen order.
    claveDepartamento_ = claveCalendario_ = clavePuesto_ = claveSucursal_ = 0;
    // The grid is detached before the query is destroyed, since the grid holds only a raw pointer
    // to the model.
    rejillaEmpleados_->setModelo(nullptr, {});
    consultaEmpleados_.reset();
    habilitaBarraLateral(false);
}

void TSeleccionDeEmpleados::TraeClave(QLineEdit* ed, QLabel* lbl, int tipo)
{
    // The first switch looks the key up by kind, and the second stores the result in the matching
    // member; tipo 3 and any other value land in claveSucursal_.
    const int clave = entero(ed);
    QString texto;
    // Stays 0 when the lookup fails, so an unknown key clears both the stored key and the label.
    int encontrada = 0;
    switch (tipo) {
    case 0: {
        TDepartamento d;
        if (ctx_.TraeDepartamento(clave, d))
            encontrada = d.ClaveDepartamento, texto = d.DescripcionDepartamento;
        break;
    }
    case 1: {
        TCalendario c;
        if (ctx_.TraeCalendario(clave, c))
            encontrada = c.ClaveCalendario, texto = c.DescripcionCalendario;
        break;
    }
    case 2: {
        TPuesto p;
        if (ctx_.TraePuesto(clave, p))
            encontrada = p.ClavePuesto, texto = p.DescripcionPuesto;
        break;
    }
    case 3: {
        TSucursal s;
        if (ctx_.TraeSucursal(clave, s))
            encontrada = s.ClaveSucursal, texto = s.DescripcionSucursal;
        break;
    }
    }
    switch (tipo) {
    case 0:
        claveDepartamento_ = encontrada;
        break;
    case 1:
        claveCalendario_ = encontrada;
        break;
    case 2:
        clavePuesto_ = encontrada;
        break;
    default:
        claveSucursal_ = encontrada;
    }
    // A found key 12 with the description "Ventas" shows "12 Ventas".
    lbl->setText(encontrada ? QStringLiteral("%1 %2").arg(encontrada).arg(texto) : QString());
}

FiltrosDeEmpleados TSeleccionDeEmpleados::filtros() const
{
    FiltrosDeEmpleados f;
    f.ClaveDepartamento = claveDepartamento_;
    f.ClaveCalendario = claveCalendario_;
    f.ClavePuesto = clavePuesto_;
    f.ClaveSucursal = claveSucursal_;
    f.Nombre = edNombre_->text();
    // Blank or non-numeric range fields give 0.
    f.ClaveEmpleadoINI = entero(edClaveEmpleadoINI_);
    f.ClaveEmpleadoFIN = entero(edClaveEmpleadoFIN_);
    // The owner's hook runs last, so it may add to or overwrite any field set above.
    if (completaFiltros)
        completaFiltros(f);
    return f;
}

void TSeleccionDeEmpleados::bbBuscarClick()
{
    // Disabled first, so an exception below leaves the buttons off.
    habilitaBarraLateral(false);
    try {
        const CondicionDeFiltros c = condicionDeFiltros(filtros());
        // The grid is detached before the assignment below destroys the old query it still points
        // at.
        rejillaEmpleados_->setModelo(nullptr, {});
        consultaEmpleados_ = std::make_unique<ModeloConsulta>(ctx_.conexion(), sentenciaDeSeleccion(c, orden_),
                                                              ModeloConsulta::Parametros(c.parametros));
        rejillaEmpleados_->setModelo(consultaEmpleados_.get(), TRejillaDeDatos::columnasDe(*consultaEmpleados_));
        // A column whose table and field have a dictionary entry gets that entry's title as its
        // header; other columns keep the model's own header.
        for (int i = 0; i < rejillaEmpleados_->columnas(); ++i) {
            const TDic* d = ctx_.diccionario().busca(rejillaEmpleados_->columna(i).tabla, rejillaEmpleados_->columna(i).campo);
            if (d)
                rejillaEmpleados_->modelo()->setHeaderData(i, Qt::Horizontal, d->Titulo);
        }
        // An empty result keeps the buttons off.
        habilitaBarraLateral(consultaEmpleados_->rowCount() > 0);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
    }
}

void TSeleccionDeEmpleados::Imprimir()
{
    // There is nothing to print before the first search.
    if (!consultaEmpleados_)
        return;
    // The list as the HTML export lays it out, under the window's print title.
    QTemporaryDir dir;
    // The directory and the file in it are removed when dir goes out of scope at the end of this
    // method, after the preview has closed.
    const QString ruta = dir.filePath(QStringLiteral("empleados.html"));
    const QString error = EscribeGridHTML(*rejillaEmpleados_, tituloImpresion_, ruta, Ahora());
    QFile f(ruta);
    // A write error from EscribeGridHTML is reported in preference to the file's open error.
    if (!error.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + (error.isEmpty() ? f.errorString() : error), {kAceptar},
                this);
        return;
    }
    QTextDocument documento;
    // The bytes are decoded as Windows-1252 before being parsed as HTML.
    documento.setHtml(deWindows1252(f.readAll()));
    QPrinter impresora(QPrinter::HighResolution);
    QPrintPreviewDialog vista(&impresora, this);
    vista.setWindowTitle(tituloImpresion_);
    // Capturing documento by reference holds because the preview runs modally inside this method;
    // paintRequested fires each time the preview redraws or prints.
    connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&documento](QPrinter* p) { documento.print(p); });
    vista.exec();
}

