#pragma once

#include "reports/MotorDeReporte.h"
#include "reports/Plantilla.h"

#include <QDialog>

class QTableWidget;
class QTreeWidget;
class QToolBar;

// What the designer has selected: a band, or an object within it.
struct SeleccionDeDiseno {
    int banda = -1;
    int objeto = -1;  // -1: the band itself
};

// The page canvas: bands stacked as on paper, their objects drawn in place.
// Click selects, dragging moves, dragging the bottom-right handle resizes.
class TLienzoDeDiseno : public QWidget {
    Q_OBJECT
public:
    TLienzoDeDiseno(Plantilla& p, QWidget* padre = nullptr);
    void setSeleccion(SeleccionDeDiseno s);
    SeleccionDeDiseno seleccion() const { return sel_; }
    static constexpr double kPxPorMm = 3.2;
    // Canvas rectangle of a band's body and of an object.
    QRectF rectDeBanda(int banda) const;
    QRectF rectDeObjeto(int banda, int objeto) const;
    void ajusta();

signals:
    void seleccionCambiada();
    void plantillaCambiada();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Plantilla& p_;
    SeleccionDeDiseno sel_;
    enum class Arrastre { Nada, Mover, Redimensionar } arrastre_ = Arrastre::Nada;
    QPointF inicio_;
    QRectF original_;
};

// The report designer: band and object tree, page canvas, property table,
// add/remove objects and bands, and a preview over the current data.
class TfrmDisenador : public QDialog {
    Q_OBJECT
public:
    TfrmDisenador(const Plantilla& plantilla, DatosDeReporte datos, QWidget* padre = nullptr);

    const Plantilla& plantilla() const { return p_; }
    TLienzoDeDiseno* lienzo() const { return lienzo_; }
    QTableWidget* propiedades() const { return propiedades_; }
    QTreeWidget* arbol() const { return arbol_; }

    void selecciona(SeleccionDeDiseno s);
    // Writes one property of the selection (the property table does the same).
    bool fijaPropiedad(const QString& nombre, const QString& valor);
    void agregaObjeto(TipoObjeto tipo);
    void agregaBanda(TipoBanda tipo);
    void suprime();
    ReportePreparado vistaPrevia() const;
    // The "Vista previa" page: the template over the current data, redone
    // each time it is shown.
    void muestraVistaPrevia();
    const ReportePreparado& previo() const { return previo_; }

private:
    void llenaArbol();
    void llenaPropiedades();
    Plantilla p_;
    DatosDeReporte datos_;
    TLienzoDeDiseno* lienzo_;
    QTableWidget* propiedades_;
    QTreeWidget* arbol_;
    QToolBar* barra_;
    class QTabWidget* paginas_;
    class TLienzoDePaginas* lienzoPrevio_;
    ReportePreparado previo_;
    bool llenando_ = false;
};

// Opens the designer modal over `datos`; the edited template replaces
// `plantilla` when it closes.
void DisenaPlantilla(Plantilla& plantilla, const DatosDeReporte& datos, QWidget* padre = nullptr);
