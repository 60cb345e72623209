#pragma once

#include "payroll/Nomina.h"
#include "ui/ContextoDeVentana.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ModeloConsulta;
class QLabel;
class QLineEdit;
class TRejillaDeRegistros;

// The "Seleccionar empleados" page every payroll window shows: the key
// filters (Enter looks the key up, "..." opens the selection dialog), the
// name and key range, "Buscar", "Ordenar", "Imprimir", the four exports
// and the list of the selected active employees.
class TSeleccionDeEmpleados : public QWidget {
    Q_OBJECT
public:
    // `modo` is the selection dialogs' caller mode ("NomiPAQ", "NOI35", …).
    TSeleccionDeEmpleados(ContextoDeVentana& ctx, const QString& modo, const QString& tituloImpresion,
                          QWidget* padre = nullptr);
    ~TSeleccionDeEmpleados() override;

    // The filters as the fields and labels hold them, plus what the window
    // adds (the NOI payroll type).
    FiltrosDeEmpleados filtros() const;
    std::function<void(FiltrosDeEmpleados&)> completaFiltros;

    // Clears the filters and the list.
    void Nuevo();
    void bbBuscarClick();
    // Previews and prints the list under the window's title.
    void Imprimir();

    TRejillaDeRegistros* rejillaEmpleados() const { return rejillaEmpleados_; }
    const QString& tituloImpresion() const { return tituloImpresion_; }
    // Sort, print and the exports work on the list: enabled only while it
    // holds rows.
    bool barraLateralHabilitada() const;

private:
    void TraeClave(QLineEdit* ed, QLabel* lbl, int tipo);
    void habilitaBarraLateral(bool habilitada);

    ContextoDeVentana& ctx_;
    QString modo_;
    QString tituloImpresion_;
    QLineEdit* edClaveDepartamento_;
    QLineEdit* edClaveCalendario_;
    QLineEdit* edClavePuesto_;
    QLineEdit* edClaveSucursal_;
    QLabel* lblDepartamento_;
    QLabel* lblCalendario_;
    QLabel* lblPuesto_;
    QLabel* lblSucursal_;
    int claveDepartamento_ = 0, claveCalendario_ = 0, clavePuesto_ = 0, claveSucursal_ = 0;
    QLineEdit* edNombre_;
    QLineEdit* edClaveEmpleadoINI_;
    QLineEdit* edClaveEmpleadoFIN_;
    QString orden_ = QStringLiteral("Nombre");
    TRejillaDeRegistros* rejillaEmpleados_;
    std::unique_ptr<ModeloConsulta> consultaEmpleados_;
    std::vector<QWidget*> barraLateral_;
};
