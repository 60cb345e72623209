#pragma once

#include <functional>

class QMenu;
class QToolButton;
class QWidget;
class TRejillaDeDatos;

// What the list tools do; each may be left empty.
struct AccionesDeHerramientas {
    std::function<void()> ordenar, imprimir, excel, html, xml, txt;
    std::function<void(bool)> filtro;
};

// The tools of a window that names them as the list windows do: Ordenar(),
// Filtro(bool), Imprimir() and ExportarExcel/HTML/XML/TXT().
template <class Ventana>
AccionesDeHerramientas AccionesDe(Ventana* v)
{
    AccionesDeHerramientas a;
    a.ordenar = [v] { v->Ordenar(); };
    a.filtro = [v](bool activo) { v->Filtro(activo); };
    a.imprimir = [v] { v->Imprimir(); };
    a.excel = [v] { v->ExportarExcel(); };
    a.html = [v] { v->ExportarHTML(); };
    a.xml = [v] { v->ExportarXML(); };
    a.txt = [v] { v->ExportarTXT(); };
    return a;
}

// The list tools beside a data grid, one above the other: "Ordenar", the
// filter switch, "Imprimir" and "Exportar a Excel", whose drop-down menu
// (also the grid's context menu) holds the other three exports; a window
// may add entries of its own to that menu.
struct PanelDeHerramientas {
    QWidget* panel = nullptr;       // pnlHerramientas
    QToolButton* filtro = nullptr;  // sbFiltro
    QMenu* menu = nullptr;          // pmOpciones
};

PanelDeHerramientas CreaPanelDeHerramientas(QWidget* padre, const AccionesDeHerramientas& acciones);

// The grid's right button opens `menu`.
void MenuContextualDeRejilla(TRejillaDeDatos& rejilla, QMenu* menu);
