#pragma once

#include "masterdata/Catalogo.h"

class QTableWidget;

// The simple catalogues.
const MiembroDeCatalogo& miembroDepartamentos();
const MiembroDeCatalogo& miembroSucursales();
const MiembroDeCatalogo& miembroPuestos();
const MiembroDeCatalogo& miembroCentrosDeCosto();
const MiembroDeCatalogo& miembroProyectos();
const MiembroDeCatalogo& miembroSupervisores();
const MiembroDeCatalogo& miembroTipoTicket();

// Departments: the parent department with its own search and look-up.
class TfrmDepartamentos : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TfrmDepartamentos(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    void Trae(int clave) override;
    void Entrega(const Fila& fila) override;
    // Enter in the parent key edit.
    void TraeDepartamentoPadre(int clave);
    void sbSeleccionaPadreClick();

    QLineEdit* edClavePadre() const { return edClavePadre_; }
    QLabel* lblDescripcionDepartamentoPadre() const { return lblPadre_; }

private:
    QLineEdit* edClavePadre_;
    QLabel* lblPadre_;
};

// Projects: the supervisors of the project in a grid of 39 rows, written
// and deleted in the project's own transaction.
class TfrmProyectos : public TfrmCatalogo {
    Q_OBJECT
public:
    static constexpr int kRenglones = 39;

    explicit TfrmProyectos(ContextoDeVentana& ctx, QWidget* padre = nullptr);

    void Trae(int clave) override;  // TraeProyecto
    void TraeProyecto(int clave) { Trae(clave); }
    void Entrega(const Fila& fila) override;

    // Enter in a supervisor key cell.
    void TraeSupervisor(int fila, int clave);
    // F4: the supervisor selection into the current row.
    void SeleccionaSupervisor();
    // F6: later rows move up one.
    void SuprimeRenglon(int fila);

    QTableWidget* pgSupervisores() const { return grid_; }

private:
    void limpiaRejilla();
    void ponRenglon(int fila, const QString& clave, const QString& nombre);
    QTableWidget* grid_;
    int colClave_ = 1;
    int colNombre_ = 2;
};

// Builds the window of one catalogue by its window class name.
QWidget* creaCatalogo(ContextoDeVentana& ctx, const QString& ventana);
