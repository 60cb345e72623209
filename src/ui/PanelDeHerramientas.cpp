/*
 * Builds the vertical tool panel of the list windows and wires each button and menu entry to a
 * callback from AccionesDeHerramientas, any of which may be empty. The panel widget owns the
 * buttons and is the context of their connections. The export menu is parented to the caller's
 * widget and returned with the panel, so the caller can add entries and hand it to
 * MenuContextualDeRejilla, which opens it from the grid's right button.
 */
#include "ui/PanelDeHerramientas.h"

#include "ui/Ordenar.h"
#include "ui/RejillaDeDatos.h"

#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

PanelDeHerramientas CreaPanelDeHerramientas(QWidget* padre, const AccionesDeHerramientas& a)
{
    PanelDeHerramientas r;
    r.panel = new QWidget(padre);
    r.panel->setObjectName(QStringLiteral("pnlHerramientas"));
    auto* capa = new QVBoxLayout(r.panel);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* ordenar = new QPushButton(QStringLiteral("Ordenar"), r.panel);
    ordenar->setObjectName(QStringLiteral("btnOrdenar"));
    r.filtro = new QToolButton(r.panel);
    r.filtro->setObjectName(QStringLiteral("sbFiltro"));
    // A checkable tool button, so it reports on and off through toggled rather than a plain click.
    r.filtro->setCheckable(true);
    r.filtro->setIcon(r.panel->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    r.filtro->setToolTip(kHintFiltro);
    r.filtro->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), r.panel);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* excel = new QToolButton(r.panel);
    excel->setObjectName(QStringLiteral("btnExportaExcel"));
    excel->setText(QStringLiteral("Exportar a Excel"));
    excel->setPopupMode(QToolButton::MenuButtonPopup);
    excel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    r.menu = new QMenu(padre);
    r.menu->setObjectName(QStringLiteral("pmOpciones"));
    // Wraps each callback so an empty action makes its button do nothing, instead of calling an
    // empty std::function, which throws std::bad_function_call.
    auto haz = [](const std::function<void()>& f) {
        return [f] {
            if (f)
                f();
        };
    };
    r.menu->addAction(QStringLiteral("Exportar a HTML"), r.panel, haz(a.html))
        ->setObjectName(QStringLiteral("mnuExportaHTML"));
    r.menu->addAction(QStringLiteral("Exportar a XML"), r.panel, haz(a.xml))->setObjectName(QStringLiteral("mnuExportaXML"));
    r.menu->addAction(QStringLiteral("Exportar a TXT"), r.panel, haz(a.txt))->setObjectName(QStringLiteral("mnuExportaTXT"));
    // With MenuButtonPopup the main part of the button emits clicked for the Excel export, while
    // its arrow opens this menu.
    excel->setMenu(r.menu);
    for (QWidget* w : std::initializer_list<QWidget*>{ordenar, r.filtro, imprimir, excel})
        capa->addWidget(w);
    capa->addStretch(1);
    // Using r.panel as the context ends these connections when the panel is destroyed.
    QObject::connect(ordenar, &QPushButton::clicked, r.panel, haz(a.ordenar));
    QObject::connect(imprimir, &QPushButton::clicked, r.panel, haz(a.imprimir));
    QObject::connect(excel, &QToolButton::clicked, r.panel, haz(a.excel));
    // Passes the switch's checked state on: true when it is turned on, false when turned off.
    QObject::connect(r.filtro, &QToolButton::toggled, r.panel, [f = a.filtro](bool activo) {
        if (f)
            f(activo);
    });
    return r;
}

void MenuContextualDeRejilla(TRejillaDeDatos& rejilla, QMenu* menu)
{
    QTableView* vista = rejilla.vista();
    vista->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, hence the mapping through viewport() before
    // popup; with the menu as context, the connection goes away with the menu.
    QObject::connect(vista, &QWidget::customContextMenuRequested, menu,
                     [menu, vista](const QPoint& p) { menu->popup(vista->viewport()->mapToGlobal(p)); });
}
