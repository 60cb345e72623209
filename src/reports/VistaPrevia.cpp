/*
 * Shows a prepared report as a scrollable column of pages. TLienzoDePaginas sizes itself from the
 * page size, the zoom and the page count, and paints only the pages a repaint touches.
 * TfrmVistaPrevia wraps the canvas in a scroll area under a toolbar for printing, PDF export, page
 * setup, zoom and page moves. The dialog owns the report, and the canvas keeps only a reference to
 * it, so the canvas must not outlive the dialog. The current page follows the vertical scroll
 * position, and every zoom change or page move goes through irAPagina, which scrolls and then
 * refreshes the "Página n de m" label.
 */
#include "reports/VistaPrevia.h"

#include "ui/DialogoArchivo.h"
#include "ui/Mensaje.h"
#include "ui/Pantalla.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Grey gap, in pixels, around and between the pages; paginaEn and irAPagina use half of it (8) as
// the margin shown above a page.
constexpr int kSeparacion = 16;
// Screen pixels per millimetre at 96 dpi (about 3.78), so the page size is taken in millimetres.
constexpr double kPxPorMmPantalla = 96.0 / 25.4;
} // namespace

TLienzoDePaginas::TLienzoDePaginas(const ReportePreparado& r, QWidget* padre) : QWidget(padre), r_(r)
{
    setZoom(1.0);
}

QSize TLienzoDePaginas::tamanoDePagina() const
{
    // Example: a 210 × 297 page at zoom 1 gives 794 × 1123 pixels; at zoom 0.5 it gives 397 × 561.
    return QSize(qRound(r_.pagina.width() * kPxPorMmPantalla * zoom_), qRound(r_.pagina.height() * kPxPorMmPantalla * zoom_));
}

void TLienzoDePaginas::setZoom(double zoom)
{
    // The zoom is held between 10 % and 800 %, and the widget's fixed size is recomputed so the
    // scroll area's ranges follow it.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    const QSize s = tamanoDePagina();
    // The height is one gap above each page plus a closing gap: 3 pages of 1123 pixels give 3 ×
    // 1139 + 16 = 3433, and no pages give only 16.
    setFixedSize(s.width() + 2 * kSeparacion, r_.totalDePaginas() * (s.height() + kSeparacion) + kSeparacion);
    update();
}

int TLienzoDePaginas::yDePagina(int pagina) const
{
    // Top edge of a 0-based page: with 1123-pixel pages, page 1 starts at 16 + 1139 = 1155.
    return kSeparacion + pagina * (tamanoDePagina().height() + kSeparacion);
}

int TLienzoDePaginas::paginaEn(int y) const
{
    const int alto = tamanoDePagina().height() + kSeparacion;
    // Inverse of yDePagina for a scroll value. The 8-pixel shift makes the value irAPagina sets
    // (1155 − 8 = 1147) map back to page 1. The divisor is at least 1, and the result stays within
    // the pages, or is 0 when there are none.
    return std::clamp((y - kSeparacion / 2) / std::max(1, alto), 0, std::max(0, r_.totalDePaginas() - 1));
}

void TLienzoDePaginas::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    const QSize s = tamanoDePagina();
    for (int i = 0; i < r_.totalDePaginas(); ++i) {
        const QRect hoja(kSeparacion, yDePagina(i), s.width(), s.height());
        // Skips pages whose sheet and 4-pixel shadow both lie outside the area to repaint, so a
        // long report repaints only the visible pages.
        if (!hoja.adjusted(0, 0, 4, 4).intersects(e->rect()))
            continue;
        // The shadow is drawn first and the white sheet over it, leaving a 4-pixel dark edge at
        // the right and bottom.
        p.fillRect(hoja.translated(4, 4), QColor(0x40, 0x40, 0x40));
        p.fillRect(hoja, Qt::white);
        p.save();
        p.translate(hoja.topLeft());
        // Page content is drawn in page-local coordinates, clipped to the sheet, at pixels per
        // millimetre times the zoom.
        p.setClipRect(QRect(QPoint(0, 0), s));
        PintaPagina(p, r_, i, kPxPorMmPantalla * zoom_);
        p.restore();
    }
}

TfrmVistaPrevia::TfrmVistaPrevia(ReportePreparado reporte, const QString& titulo, QWidget* padre)
    : QDialog(padre), r_(std::move(reporte))
{
    setWindowTitle(QStringLiteral("Vista previa - ") + titulo);
    ajustaALaPantalla(*this, QSize(1000, 760));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    barra_ = new QToolBar(this);
    barra_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    capa->addWidget(barra_);
    // The canvas keeps a reference to r_, which the initializer list has already filled.
    lienzo_ = new TLienzoDePaginas(r_, this);
    area_ = new QScrollArea(this);
    area_->setWidget(lienzo_);
    area_->setAlignment(Qt::AlignHCenter);
    area_->setBackgroundRole(QPalette::Dark);
    capa->addWidget(area_, 1);

    QStyle* st = style();
    barra_->addAction(QIcon::fromTheme(QStringLiteral("document-print"), st->standardIcon(QStyle::SP_DialogSaveButton)), QStringLiteral("Imprimir"), this, &TfrmVistaPrevia::Imprimir);
    barra_->addAction(st->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Exportar a PDF"), this, &TfrmVistaPrevia::ExportarPDF);
    barra_->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Configurar página"), this,
                      &TfrmVistaPrevia::ConfigurarPagina);
    barra_->addSeparator();
    // Each press divides or multiplies the zoom by 1.25, so 100 % goes to 125 % and then to 156 %.
    barra_->addAction(QStringLiteral("−"), this, [this] { setZoom(zoom() / 1.25); });
    cbZoom_ = new QComboBox(this);
    cbZoom_->setEditable(true);
    for (int z : {25, 50, 75, 100, 150, 200, 300})
        cbZoom_->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    barra_->addWidget(cbZoom_);
    barra_->addAction(QStringLiteral("+"), this, [this] { setZoom(zoom() * 1.25); });
    barra_->addSeparator();
    // Page moves show their icons only (the name is the tool tip), so the
    // whole bar fits a 1024-pixel screen.
    const auto soloIcono = [this](QAction* a) {
        if (auto* boton = qobject_cast<QToolButton*>(barra_->widgetForAction(a)))
            boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    soloIcono(barra_->addAction(st->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primera"), this,
                                [this] { irAPagina(0); }));
    soloIcono(barra_->addAction(st->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Anterior"), this,
                                [this] { irAPagina(pagina_ - 1); }));
    lblPagina_ = new QLabel(this);
    lblPagina_->setContentsMargins(8, 0, 8, 0);
    barra_->addWidget(lblPagina_);
    soloIcono(barra_->addAction(st->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Siguiente"), this,
                                [this] { irAPagina(pagina_ + 1); }));
    soloIcono(barra_->addAction(st->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última"), this,
                                [this] { irAPagina(r_.totalDePaginas() - 1); }));
    barra_->addSeparator();
    barra_->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Cerrar"), this, &QDialog::accept);

    connect(cbZoom_, &QComboBox::activated, this, [this](int i) { setZoom(cbZoom_->itemData(i).toDouble()); });
    connect(cbZoom_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        // Typed text may carry the percent sign, so "150 %" becomes 1.5; text that does not parse
        // leaves the zoom unchanged.
        const double z = cbZoom_->currentText().remove(u'%').trimmed().toDouble(&ok);
        if (ok)
            setZoom(z / 100.0);
    });
    // Scrolling by hand makes the current page the one at the top of the view.
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int y) {
        pagina_ = lienzo_->paginaEn(y);
        actualizaPagina();
    });
    setZoom(1.0);
    actualizaPagina();
}

double TfrmVistaPrevia::zoom() const { return lienzo_->zoom(); }

void TfrmVistaPrevia::setZoom(double zoom)
{
    // Resizing the canvas changes the scroll range and can fire the scroll signal, which rewrites
    // pagina_. The page is saved first so the same page is shown after the zoom.
    const int pagina = pagina_;
    lienzo_->setZoom(zoom);
    // The box shows the clamped zoom, so typing 1000 shows "800 %".
    cbZoom_->setEditText(QStringLiteral("%1 %").arg(qRound(lienzo_->zoom() * 100)));
    irAPagina(pagina);
}

void TfrmVistaPrevia::irAPagina(int pagina)
{
    pagina_ = std::clamp(pagina, 0, std::max(0, r_.totalDePaginas() - 1));
    // Scrolls to 8 pixels above the page so part of the gap shows.
    area_->verticalScrollBar()->setValue(lienzo_->yDePagina(pagina_) - 8);
    // The scroll signal has just set pagina_ from the position. Near the end, the view cannot
    // reach the top of the last pages, so that position may give an earlier page; the requested
    // page is therefore stored again.
    pagina_ = std::clamp(pagina, 0, std::max(0, r_.totalDePaginas() - 1));
    actualizaPagina();
}

void TfrmVistaPrevia::actualizaPagina()
{
    lblPagina_->setText(QStringLiteral("Página %1 de %2").arg(pagina_ + 1).arg(r_.totalDePaginas()));
}

void TfrmVistaPrevia::Imprimir()
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(windowTitle());
    impresora.setFromTo(1, r_.totalDePaginas());
    QPrintDialog dialogo(&impresora, this);
    dialogo.setMinMax(1, r_.totalDePaginas());
    if (dialogo.exec() == QDialog::Accepted)
        ImprimeReporte(r_, impresora);
}

void TfrmVistaPrevia::ExportarPDF()
{
    const std::optional<QString> ruta = PideArchivoParaGuardar(
        this, {QStringLiteral("pdf"), windowTitle() + QStringLiteral(".pdf"), QStringLiteral("Archivos PDF (*.pdf)")});
    // No path means the save dialog was cancelled, and nothing is written.
    if (!ruta)
        return;
    const QString error = ExportaPDF(r_, *ruta);
    // ExportaPDF returns empty text on success; any other text is shown as an error message.
    if (!error.isEmpty())
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + error, {QStringLiteral("Aceptar")}, this);
}

void TfrmVistaPrevia::ConfigurarPagina()
{
    QPrinter impresora(QPrinter::HighResolution);
    QPageSetupDialog dialogo(&impresora, this);
    dialogo.exec();
}

void MuestraVistaPrevia(const ReportePreparado& r, const QString& titulo, QWidget* padre)
{
    // The dialog is built with its own copy of the report even when it is not shown, so
    // construction runs the same way under the message recorder.
    TfrmVistaPrevia v(r, titulo, padre);
    if (RegistroDeMensajes::activo())
        return;  // tests look at the prepared report, never wait on a dialog
    v.exec();
}
