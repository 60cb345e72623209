#include "attendance/ListaConHerramientas.h"

#include "db/ModeloConsulta.h"
#include "platform/Version.h"
#include "reports/Exportar.h"
#include "reports/ImpresionDeTabla.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TListaConHerramientas::TListaConHerramientas(ContextoDeVentana& ctx, const QString& titulo, QWidget* padre)
    : QWidget(padre), ctx_(ctx), titulo_(titulo)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    herramientas_ = new QWidget(this);
    herramientas_->setObjectName(QStringLiteral("pnlHerramientas"));
    auto* panel = new QVBoxLayout(herramientas_);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* ordenar = new QPushButton(QStringLiteral("Ordenar"), herramientas_);
    ordenar->setObjectName(QStringLiteral("btnOrdenar"));
    sbFiltro_ = new QToolButton(herramientas_);
    sbFiltro_->setObjectName(QStringLiteral("sbFiltro"));
    sbFiltro_->setCheckable(true);
    sbFiltro_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    sbFiltro_->setToolTip(kHintFiltro);
    sbFiltro_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), herramientas_);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* excel = new QToolButton(herramientas_);
    excel->setObjectName(QStringLiteral("btnExportaExcel"));
    excel->setText(QStringLiteral("Exportar a Excel"));
    excel->setPopupMode(QToolButton::MenuButtonPopup);
    excel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmOpciones"));
    menu->addAction(QStringLiteral("Exportar a HTML"), this, &TListaConHerramientas::ExportarHTML);
    menu->addAction(QStringLiteral("Exportar a XML"), this, &TListaConHerramientas::ExportarXML);
    menu->addAction(QStringLiteral("Exportar a TXT"), this, &TListaConHerramientas::ExportarTXT);
    excel->setMenu(menu);
    for (QWidget* w : std::initializer_list<QWidget*>{ordenar, sbFiltro_, imprimir, excel})
        panel->addWidget(w);
    panel->addStretch(1);
    capa->addWidget(herramientas_);
    connect(ordenar, &QPushButton::clicked, this, qOverload<>(&TListaConHerramientas::Ordenar));
    connect(sbFiltro_, &QToolButton::toggled, this, &TListaConHerramientas::Filtro);
    connect(imprimir, &QPushButton::clicked, this, &TListaConHerramientas::Imprimir);
    connect(excel, &QToolButton::clicked, this, &TListaConHerramientas::ExportarExcel);

    rejilla_ = new TRejillaDeDatos(this);
    rejilla_->setObjectName(QStringLiteral("cxGrid"));
    QTableView* vista = rejilla_->vista();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vista, &QWidget::customContextMenuRequested, this,
            [menu, vista](const QPoint& p) { menu->popup(vista->viewport()->mapToGlobal(p)); });
    capa->addWidget(rejilla_, 1);
    Filtro(false);
    herramientas_->setEnabled(false);
}

TListaConHerramientas::~TListaConHerramientas()
{
    // The grid goes before the query it shows.
    rejilla_->setConsulta(nullptr);
}

bool TListaConHerramientas::Actualiza()
{
    if (!fuente_)
        return false;
    const ConsultaSql c = fuente_(clausula_);
    try {
        auto nueva = std::make_unique<ModeloConsulta>(ctx_.conexion(), c.sql, c.parametros);
        nueva->leeTodo();
        rejilla_->setConsulta(nueva.get());
        consulta_ = std::move(nueva);
        ctx_.diccionario().AplicaAVista(*rejilla_);
        if (alCargar)
            alCargar(*rejilla_);
    } catch (const ErrorBD& e) {
        Limpia();
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
        return false;
    }
    herramientas_->setEnabled(consulta_->rowCount() > 0);
    return true;
}

void TListaConHerramientas::Limpia()
{
    rejilla_->setConsulta(nullptr);
    consulta_.reset();
    herramientas_->setEnabled(false);
}

void TListaConHerramientas::Ordenar()
{
    if (!consulta_)
        return;
    TfrmOrdenarEx dlg(*rejilla_, this);
    if (dlg.exec() == QDialog::Accepted) {
        clausula_ = dlg.clausula();
        Actualiza();
    }
}

void TListaConHerramientas::Ordenar(const std::vector<NivelDeOrden>& niveles)
{
    clausula_ = ClausulaDeOrden::dePosiciones(niveles);
    Actualiza();
}

void TListaConHerramientas::Filtro(bool activo)
{
    rejilla_->muestraHerramientasDeFiltro(activo);
    if (sbFiltro_->isChecked() != activo)
        sbFiltro_->setChecked(activo);
}

void TListaConHerramientas::Imprimir()
{
    const Sesion& s = ctx_.sesion();
    ImprimeTabla(*rejilla_, titulo_,
                 datosDeUsuario(s.EmpresaActual.RFC, s.EmpresaActual.RazonSocial, QString::fromLatin1(kVersionChelvo),
                                s.ServidorActual, s.UsuarioActual),
                 this);
}

void TListaConHerramientas::ExportarExcel() { ExportaExcel(*rejilla_, titulo_); }
void TListaConHerramientas::ExportarHTML() { ExportaHTML(*rejilla_, titulo_); }
void TListaConHerramientas::ExportarXML() { ExportaXML(*rejilla_, titulo_); }
void TListaConHerramientas::ExportarTXT() { ExportaTXT(*rejilla_, titulo_); }

int TListaConHerramientas::filas() const
{
    return consulta_ ? static_cast<int>(rejilla_->modelo()->filasDeDatos().size()) : 0;
}

Valor TListaConHerramientas::valor(int fila, const QString& campo) const
{
    if (!consulta_)
        return {};
    const ModeloDeRejilla& m = *rejilla_->modelo();
    const std::vector<int> datos = m.filasDeDatos();
    if (fila < 0 || fila >= static_cast<int>(datos.size()))
        return {};
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.columna(c).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return m.valor(datos[static_cast<size_t>(fila)], c);
    return {};
}

std::vector<int> TListaConHerramientas::claves() const
{
    std::vector<int> r;
    if (!consulta_)
        return r;
    const ModeloDeRejilla& m = *rejilla_->modelo();
    for (int fila : m.filasDeDatos())
        r.push_back(m.valor(fila, 0).toInt());
    return r;
}

int TListaConHerramientas::filaActual() const
{
    if (!consulta_)
        return -1;
    const QModelIndex actual = rejilla_->vista()->currentIndex();
    if (!actual.isValid())
        return -1;
    const ModeloDeRejilla& m = *rejilla_->modelo();
    const int fuente = m.filaFuente(actual.row());
    if (fuente < 0)
        return -1;
    const std::vector<int> datos = m.filasDeDatos();
    for (size_t i = 0; i < datos.size(); ++i)
        if (datos[i] == fuente)
            return static_cast<int>(i);
    return -1;
}
