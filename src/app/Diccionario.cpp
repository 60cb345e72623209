/*
 * Edits the field dictionary: a grid of field name, title, description and alignment read from
 * table Diccionario and written back row by row. The constructor lays out a placeholder grid and
 * then calls TraeDiccionario, which replaces it with the table's rows. Guardar updates each grid
 * row by its field name in one transaction, then has the window context reload its own copy of the
 * dictionary. The file also registers a window factory for this and the other application windows.
 */
#include "app/Diccionario.h"
#include "app/Estadisticas.h"
#include "app/ConsultasPersonalizadas.h"
#include "app/Accesos.h"
#include "app/Configuracion.h"
#include "app/Usuarios.h"

#include "db/Consulta.h"
#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Rows shown before the first read; TraeDiccionario resizes the grid to the table's row count once
// there are rows.
constexpr int kFilasIniciales = 500;

// Every cell gets an item, so reads never meet a null cell; read-only cells only lose
// Qt::ItemIsEditable.
QTableWidgetItem* celda(const QString& texto, bool editable)
{
    auto* item = new QTableWidgetItem(texto);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// An absent item reads as an empty string.
QString textoDe(const QTableWidget* grid, int fila, int columna)
{
    const QTableWidgetItem* item = grid->item(fila, columna);
    return item ? item->text() : QString();
}

} // namespace

TfrmDiccionario::TfrmDiccionario(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    grid_ = new QTableWidget(kFilasIniciales, 5);
    grid_->setObjectName(QStringLiteral("sgDiccionario"));
    grid_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Campo"), QStringLiteral("Título"), QStringLiteral("Descripción"),
         QStringLiteral("Alineación")});
    grid_->verticalHeader()->hide();
    const int anchos[] = {31, 157, 254, 188, 64};
    for (int c = 0; c < 5; ++c)
        grid_->setColumnWidth(c, anchos[c]);
    // Column 0 holds the 1-based row number and column 1 the field name, both read-only because
    // Guardar uses the field name as the key of its Update; columns 2 to 4 are editable.
    for (int f = 0; f < kFilasIniciales; ++f) {
        grid_->setItem(f, 0, celda(QString::number(f + 1), false));
        for (int c = 1; c < 5; ++c)
            grid_->setItem(f, c, celda(QString(), c > 1));
    }

    guardar_ = new QPushButton(QStringLiteral("Guardar"));
    guardar_->setObjectName(QStringLiteral("btnGuardar"));
    guardar_->setToolTip(QStringLiteral("Guardar (Ctrl+G)"));
    connect(guardar_, &QPushButton::clicked, this, &TfrmDiccionario::Guardar);
    // The shortcut clicks the button, so Ctrl+G and the mouse take the same path into Guardar.
    auto* atajo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+G")), this);
    connect(atajo, &QShortcut::activated, guardar_, &QPushButton::click);
    auto* ayuda = new QPushButton(QStringLiteral("Ayuda"));
    ayuda->setObjectName(QStringLiteral("btnAyuda"));
    ayuda->setToolTip(QStringLiteral("Ayuda (F1)"));
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(ayuda, &QPushButton::clicked, this, [this] { ctx_.Ayuda(QStringLiteral("Diccionario")); });

    auto* botones = new QHBoxLayout;
    botones->addWidget(guardar_);
    botones->addWidget(ayuda);
    botones->addStretch();
    auto* lo = new QVBoxLayout(this);
    lo->addLayout(botones);
    lo->addWidget(grid_);

    TraeDiccionario();
}

void TfrmDiccionario::TraeDiccionario()
{
    std::vector<Fila> filas;
    try {
        // A failed read shows the server's message and leaves the grid as it was.
        Transaccion tr(ctx_.conexion(), ModoTransaccion::SoloLectura);
        Consulta q(tr, QStringLiteral("Select Distinct Campo,Titulo,Descripcion,Alineacion From Diccionario Order By Campo "));
        filas = q.filas();
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
        return;
    }
    if (filas.empty()) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ¡El diccionario ha sido suprimiro!"),
                {QStringLiteral("Aceptar")}, this);
        return;
    }
    // Sizes the grid to exactly the rows read, so Guardar, which walks every row, writes only
    // dictionary rows.
    grid_->setRowCount(static_cast<int>(filas.size()));
    for (int f = 0; f < static_cast<int>(filas.size()); ++f) {
        const Fila& r = filas[static_cast<size_t>(f)];
        grid_->setItem(f, 0, celda(QString::number(f + 1), false));
        grid_->setItem(f, 1, celda(r["Campo"].toString(), false));
        grid_->setItem(f, 2, celda(r["Titulo"].toString(), true));
        grid_->setItem(f, 3, celda(r["Descripcion"].toString(), true));
        grid_->setItem(f, 4, celda(r["Alineacion"].toString(), true));
    }
}

void TfrmDiccionario::Guardar()
{
    // The log entry is written before the attempt, so failed saves are logged too.
    ctx_.RegistraBitacora(QStringLiteral("Diccionario. Modificó"));
    try {
        Transaccion tr(ctx_.conexion());
        // One statement, re-bound and run per row; every row is written whether or not it changed,
        // and a row whose field name matches nothing updates nothing.
        Consulta q(tr, QStringLiteral("Update Diccionario Set Titulo=:Titulo,Descripcion=:Descripcion,"
                                      "Alineacion=:Alineacion Where Campo=:Campo "));
        for (int f = 0; f < grid_->rowCount(); ++f) {
            q.param(QStringLiteral("Titulo"), textoDe(grid_, f, 2))
                .param(QStringLiteral("Descripcion"), textoDe(grid_, f, 3))
                .param(QStringLiteral("Alineacion"), textoDe(grid_, f, 4))
                .param(QStringLiteral("Campo"), textoDe(grid_, f, 1));
            q.ejecuta();
        }
        tr.commit();
    } catch (const ErrorBD& e) {
        // The transaction's destructor has rolled every row back.
        Mensaje(TipoMensaje::Error, QStringLiteral("Error al actualizar los datos \r\r") + e.mensaje(),
                {QStringLiteral("Aceptar")}, this);
        return;
    }
    Mensaje(TipoMensaje::Informacion, kDiccionarioActualizado, {QStringLiteral("Aceptar")}, this);
    // The session's dictionary is reloaded only after a successful commit.
    ctx_.TraeDiccionario();
}

void registraVentanasDeLaAplicacion()
{
    // Each call ties an option number to a factory that builds the window with the caller's
    // context.
    registraVentana(50, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmDiccionario(ctx); });
    registraVentana(52, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmUsuarios(ctx); });
    registraVentana(53, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmAccesos(ctx); });
    registraVentana(55, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmConfiguracion(ctx); });
    registraVentana(48, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmEstadisticas(ctx); });
    registraVentana(51, [](ContextoDeVentana& ctx) -> QWidget* { return new TfrmConsultasPersonalizadas(ctx); });
}
