/*
 * Builds the attendance list widget: a tool panel beside a read-only, single-row-select data grid
 * whose rows come from a select that `fuente_` builds for the current `clausula_`. Actualiza runs
 * that select into a fresh ModeloConsulta, gives it to the grid and keeps ownership of it in
 * `consulta_`. Sorting replaces the clause and reloads, while printing and exporting read whatever
 * the grid shows. The row accessors map positions among the shown data rows to model rows through
 * the grid's model, and they answer empty, 0 or -1 while nothing is loaded. Two free helpers build
 * the employee filter row and the RFC/CURP/Ref drop-down lists.
 */
#include "attendance/ListaConHerramientas.h"

#include "db/Consulta.h"
#include "db/ModeloConsulta.h"
#include "platform/Version.h"
#include "reports/Exportar.h"
#include "reports/ImpresionDeTabla.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"
#include "ui/PanelDeHerramientas.h"
#include "ui/RejillaDeDatos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

TListaConHerramientas::TListaConHerramientas(ContextoDeVentana& ctx, const QString& titulo, QWidget* padre)
    : QWidget(padre), ctx_(ctx), titulo_(titulo)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    // The panel's actions come from AccionesDe(this); its filter button is kept in `sbFiltro_` and
    // its menu becomes the grid's context menu below.
    const PanelDeHerramientas panel = CreaPanelDeHerramientas(this, AccionesDe(this));
    herramientas_ = panel.panel;
    sbFiltro_ = panel.filtro;
    capa->addWidget(herramientas_);

    rejilla_ = new TRejillaDeDatos(this);
    rejilla_->setObjectName(QStringLiteral("cxGrid"));
    QTableView* vista = rejilla_->vista();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MenuContextualDeRejilla(*rejilla_, panel.menu);
    capa->addWidget(rejilla_, 1);
    // Starts with the filter tools hidden and the filter button unchecked, and with the tools
    // disabled until a load returns rows.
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
    // Without a source there is nothing to run: the grid keeps what it shows and the caller gets
    // false with no message.
    if (!fuente_)
        return false;
    const ConsultaSql c = fuente_(clausula_);
    try {
        // The new model is fully read before the grid sees it, so a failing select leaves the
        // previous model in the grid until Limpia runs in the handler.
        auto nueva = std::make_unique<ModeloConsulta>(ctx_.conexion(), c.sql, c.parametros);
        nueva->leeTodo();
        // The grid is pointed at the new model before `consulta_` releases the old one, so the
        // grid never refers to a freed model.
        rejilla_->setConsulta(nueva.get());
        consulta_ = std::move(nueva);
        ctx_.diccionario().AplicaAVista(*rejilla_);
        if (alCargar)
            alCargar(*rejilla_);
    } catch (const ErrorBD& e) {
        // On a database error the grid is emptied and the tools are disabled before the error is
        // shown.
        Limpia();
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
        return false;
    }
    // The tools are enabled only when the select returned at least one row.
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
    // The sort dialog works on loaded columns, so without a model this does nothing.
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
    // Unlike the dialog form, this runs even with nothing loaded, because Actualiza needs only the
    // source.
    clausula_ = ClausulaDeOrden::dePosiciones(niveles);
    Actualiza();
}

void TListaConHerramientas::Filtro(bool activo)
{
    rejilla_->muestraHerramientasDeFiltro(activo);
    // The button is touched only when it disagrees, so both a call from the button's own toggle
    // and a call from code leave the button and the grid in step.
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
    // Counts the grid model's data rows, not the query's rows, so the count follows what the grid
    // shows.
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
    const int c = m.columnaDeCampo(campo);
    // Example: if the shown data rows map to model rows {4, 1}, fila 1 reads model row 1. An
    // unknown field or an out-of-range fila gives an empty Valor.
    return c < 0 ? Valor() : m.valor(datos[static_cast<size_t>(fila)], c);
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
    // The view row is mapped to a model row, and the result is that row's position among the data
    // rows. The result is -1 when the view row maps to no model row or that row is not a data row.
    const int fuente = m.filaFuente(actual.row());
    if (fuente < 0)
        return -1;
    const std::vector<int> datos = m.filasDeDatos();
    for (size_t i = 0; i < datos.size(); ++i)
        if (datos[i] == fuente)
            return static_cast<int>(i);
    return -1;
}

FiltroDeEmpleadosEnPantalla CreaFiltroDeEmpleados(QWidget* padre, const QString& etiquetaDeClaves, int claveFinal,
                                                  const QStringList& ordenes)
{
    FiltroDeEmpleadosEnPantalla f;
    // The layout has no parent until the caller places it, while every widget is owned by `padre`.
    f.capa = new QHBoxLayout;
    f.capa->addWidget(new QLabel(QStringLiteral("Nombre"), padre));
    f.edNombre = new QLineEdit(padre);
    f.edNombre->setObjectName(QStringLiteral("edNombre"));
    f.capa->addWidget(f.edNombre, 1);
    f.capa->addWidget(new QLabel(etiquetaDeClaves, padre));
    auto clave = [padre](const char* nombre, int valor) {
        auto* s = new QSpinBox(padre);
        s->setObjectName(QString::fromLatin1(nombre));
        // Both key boxes take 0 to kClaveMaxima, so QSpinBox clamps a `claveFinal` outside that
        // range.
        s->setRange(0, kClaveMaxima);
        s->setValue(valor);
        return s;
    };
    f.seClaveInicial = clave("seClaveInicial", 0);
    f.capa->addWidget(f.seClaveInicial);
    f.capa->addWidget(new QLabel(QStringLiteral("a"), padre));
    f.seClaveFinal = clave("seClaveFinal", claveFinal);
    f.capa->addWidget(f.seClaveFinal);
    f.capa->addWidget(new QLabel(QStringLiteral("Orden"), padre));
    f.cbOrden = new QComboBox(padre);
    f.cbOrden->setObjectName(QStringLiteral("cbOrden"));
    f.cbOrden->addItems(ordenes);
    f.capa->addWidget(f.cbOrden);
    f.bbBuscar = new QPushButton(QStringLiteral("Buscar"), padre);
    f.bbBuscar->setObjectName(QStringLiteral("bbBuscar"));
    f.capa->addWidget(f.bbBuscar);
    return f;
}

void AgregaListasDeBusqueda(QHBoxLayout* fila, QWidget* padre, ContextoDeVentana& ctx,
                            std::function<void(BusquedaDeEmpleado, const QString&)> alElegir)
{
    const struct {
        const char* nombre;
        const char* texto;
        BusquedaDeEmpleado por;
    } listas[] = {{"tbRFC", "RFC", BusquedaDeEmpleado::RFC},
                  {"tbCURP", "CURP", BusquedaDeEmpleado::CURP},
                  {"tbRef", "Ref", BusquedaDeEmpleado::Referencia}};
    for (const auto& l : listas) {
        auto* b = new QToolButton(padre);
        b->setObjectName(QString::fromLatin1(l.nombre));
        b->setText(QString::fromLatin1(l.texto));
        b->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(b);
        const BusquedaDeEmpleado por = l.por;
        // The list is cleared and rebuilt from a read-only transaction each time it opens. `ctx`
        // is captured by reference and must outlive `padre`, whose destruction ends the
        // connection.
        QObject::connect(menu, &QMenu::aboutToShow, padre, [&ctx, padre, menu, por, alElegir] {
            menu->clear();
            try {
                Transaccion tr(ctx.conexion(), ModoTransaccion::SoloLectura);
                for (const QString& v : ValoresDeBusqueda(tr, ctx.sesion(), por))
                    menu->addAction(v, padre, [por, v, alElegir] { alElegir(por, v); });
            } catch (const ErrorBD& e) {
                // A failed read shows the error and leaves the menu empty.
                Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, padre);
            }
        });
        b->setMenu(menu);
        fila->addWidget(b);
    }
}
