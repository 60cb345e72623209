#pragma once

#include <QString>
#include <vector>

// One option of the main window: the numbering shared by the menu item, the
// tree node, the access right, the tab and the window.
struct Opcion {
    int numero;
    const char* menu;         // menu item name, also the name of its right
    const char* nodo;         // caption of its tree node
    const char* bajo;         // path of the parent node, "Catálogos / Reportes"
    const char* tab;          // tab name; empty for modal windows
    const char* titulo;       // tab caption
    const char* ventana;      // window class
    const char* derechos;     // buttons guarded by the rights: N, G, S
    int tipoNomina;           // payroll type that shows it, -1 always

    QString nombreMenu() const { return QString::fromUtf8(menu); }
    QString nombreTab() const { return QString::fromUtf8(tab); }
    QString tituloTab() const { return QString::fromUtf8(titulo); }
    QString textoNodo() const { return QString::fromUtf8(nodo); }
    bool esModal() const { return *tab == '\0'; }
};

// Options 1 to 55 in number order; 7 has no entry of its own.
const std::vector<Opcion>& opciones();
const Opcion* opcion(int numero);
const Opcion* opcionPorMenu(const QString& menu);
