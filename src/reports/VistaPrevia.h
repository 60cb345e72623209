#pragma once

#include "reports/MotorDeReporte.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

// Paints the prepared pages, one under the other, at a zoom.
class TLienzoDePaginas : public QWidget {
    Q_OBJECT
public:
    explicit TLienzoDePaginas(const ReportePreparado& r, QWidget* padre = nullptr);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    int yDePagina(int pagina) const;
    int paginaEn(int y) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QSize tamanoDePagina() const;
    const ReportePreparado& r_;
    double zoom_ = 1.0;
};

// The preview: opens at 100 %, with print, PDF export, zoom, page
// navigation and page setup.
class TfrmVistaPrevia : public QDialog {
    Q_OBJECT
public:
    TfrmVistaPrevia(ReportePreparado reporte, const QString& titulo, QWidget* padre = nullptr);

    const ReportePreparado& reporte() const { return r_; }
    double zoom() const;
    void setZoom(double zoom);
    int paginaActual() const { return pagina_; }
    void irAPagina(int pagina);  // 0-based, clamped
    QLabel* lblPagina() const { return lblPagina_; }
    QToolBar* barra() const { return barra_; }

    void Imprimir();
    void ExportarPDF();
    void ConfigurarPagina();

private:
    void actualizaPagina();
    ReportePreparado r_;
    TLienzoDePaginas* lienzo_;
    QScrollArea* area_;
    QComboBox* cbZoom_;
    QLabel* lblPagina_;
    QToolBar* barra_;
    int pagina_ = 0;
};

// Shows the preview modal (a test recorder of messages skips the showing).
void MuestraVistaPrevia(const ReportePreparado& r, const QString& titulo, QWidget* padre = nullptr);
