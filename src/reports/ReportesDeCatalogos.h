#pragma once

#include "reports/VentanaDeReporte.h"
#include "ui/ContextoDeVentana.h"

class ContextoDeVentana;
class QLineEdit;

// One catalogue listing: one text filter over a description, its statement,
// its order, the key column that gets the count, the title of its exports
// and printed page, its help topic and the catalogue window a row opens.
struct ListadoDeCatalogo {
    int opcion = 0;
    QString ventana;     // class name, "TfrmReportePuestos"
    QString pestana;     // "tsReportePuestos"
    QString etiqueta;    // caption of the text filter
    QString sql;         // ends with the filter's "Like :Parametro "
    QString parametro;
    bool prefijoEnMayusculas = false;  // text upper-cased + "%" instead of "%" + text + "%"
    QString orden;       // default order
    int columnaClave = 0;
    QString titulo;      // export title and page header
    QString ayuda;       // help topic
    SaltoDeDetalle salto;
};

// The ten listings, in option order.
const std::vector<ListadoDeCatalogo>& ListadosDeCatalogos();
// The listing of an option; null for any other option.
const ListadoDeCatalogo* ListadoDeOpcion(int opcion);

// The statement of a listing for a typed text, with its order (blank: none).
ConsultaArmada ConsultaDeListado(const ListadoDeCatalogo& l, const QString& texto, const QString& orden);

// A catalogue listing window, configured by its member of the table above.
class TfrmReporteCatalogo : public TVentanaDeReporte, public VentanaConClave {
    Q_OBJECT
public:
    TfrmReporteCatalogo(ContextoDeVentana& ctx, const ListadoDeCatalogo& listado, QWidget* padre = nullptr);

    const ListadoDeCatalogo& listado() const { return listado_; }
    QLineEdit* edDescripcion() const { return descripcion_; }

    void Ejecutar() override;
    // The listing of the descriptions containing `texto` (captura --clave).
    void muestraClave(const QString& texto) override;
    // The table print of the grid, the export title as page header.
    void Imprimir() override;

protected:
    Plantilla plantillaIncorporada() const override;

private:
    ListadoDeCatalogo listado_;
    QLineEdit* descripcion_;
};

// Registers the ten listings with the option table.
void registraListadosDeCatalogos();
