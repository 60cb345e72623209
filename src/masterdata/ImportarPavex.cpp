/*
 * Builds the import window: one tab per list and a last tab that refreshes the punch server's
 * users. Each list tab has a TRejillaDeImportacion grid, Importar and Generar Claves buttons, a
 * row-count spin box and a No Repetir choice. The grid holds its cells as QTableWidgetItems and
 * exchanges them with the list helpers as vectors of RenglonDeLista: renglones() reads them out, a
 * helper reshapes them, and ponRenglones writes them back. Importar and ActualizarChelvoEnroll
 * hand the work to TImportadorDeListas and show its progress in lblStatus_. The spin box and the
 * grid keep their row counts in step through valueChanged and renglonesCambiados.
 */
#include "masterdata/ImportarPavex.h"

#include "ui/ContextoDeVentana.h"
#include "ui/Mensaje.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The only button shown on the error messages.
const QString kAceptar = QStringLiteral("Aceptar");

// Object names and title of one tab's widgets, one entry per list.
struct NombresDePestana {
    ListaDeImportacion lista;
    const char* pestana;
    const char* titulo;
    const char* importar;
    const char* generar;
    const char* numero;
    const char* noRepetir;
    const char* rejilla;
};

// Must stay in ListaDeImportacion order: creaPestana indexes this array by the enum value.
const NombresDePestana kPestanas[] = {
    {ListaDeImportacion::Empleados, "tsImportaEmpleados", "Empleados", "btnImportaEmpleados",
     "btnGenerarClavesEmpleados", "seNumRegEmpleados", "rgNoRepetirEmpleado", "sgEmpleados"},
    {ListaDeImportacion::Departamentos, "tsImportaDepartamentos", "Departamentos", "btnImportaDepartamentos",
     "btnGenerarClaves", "seNumRegDepartamentos", "rgNoRepetirDepartamento", "sgDepartamentos"},
    {ListaDeImportacion::Puestos, "tsImportaPuestos", "Puestos", "btnImportaPuestos", "btnGenerarClavesPuestos",
     "seNumRegPuestos", "rgNoRepetirPuestos", "sgPuestos"},
    {ListaDeImportacion::Proyectos, "tsProyectos", "Proyectos", "btnImportarProyectos", "btnGenerarClavesProyectos",
     "seNumRegProyectos", "rgNoRepetirProyectos", "sgProyectos"},
    {ListaDeImportacion::Supervisores, "tsSupervisores", "Supervisores", "btnImportarSupervisores",
     "btnGenerarClavesSupervisores", "seNumRegSupervisores", "rgNoRepetirSupervisores", "sgSupervisores"},
};

// The meaning of the numbers in the employee grid's Relación column.
const QString kLeyendaDeRelacion =
    QString::fromUtf8("Relación:\r\n0 = Sindicalizado\r\n1 = Confianza\r\n2 = Externo\r\n3 = Otro");

// A cell's editor whose paste turns apostrophes into blanks, as the grid's
// own paste does.
class EditorDeCelda : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Only the clipboard's first line is inserted, with tabs and apostrophes turned into blanks
    // and carriage returns removed, so a cell never receives a multi-line paste.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Paste)) {
            QString t = QApplication::clipboard()->text();
            t.replace(u'\'', u' ').replace(u'\t', u' ');
            insert(t.section(u'\n', 0, 0).remove(u'\r'));
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

class DelegadoDeCelda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Every cell is edited with EditorDeCelda, frameless and with no context menu, so a paste into
    // a cell always goes through its key handling.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new EditorDeCelda(padre);
        e->setFrame(false);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        return e;
    }
};

} // namespace

// --- grid ----------------------------------------------------------------------

TRejillaDeImportacion::TRejillaDeImportacion(const QStringList& titulos, QWidget* padre) : QTableWidget(1, int(titulos.size()), padre)
{
    setHorizontalHeaderLabels(titulos);
    // Extended cell selection lets copy, cut and delete act on several ranges at once.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setItemDelegate(new DelegadoDeCelda(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Each column is at least 90 pixels wide, or the width of its title plus 24.
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, std::max(90, fontMetrics().horizontalAdvance(titulos[c]) + 24));

    // Context-menu entries showing their standard shortcut after a tab; the keys themselves are
    // handled in keyPressEvent.
    const struct {
        const char* texto;
        QKeySequence::StandardKey tecla;
        void (TRejillaDeImportacion::*accion)();
    } acciones[] = {
        {"Cortar", QKeySequence::Cut, &TRejillaDeImportacion::corta},
        {"Copiar", QKeySequence::Copy, &TRejillaDeImportacion::copia},
        {"Pegar", QKeySequence::Paste, &TRejillaDeImportacion::pegaDelPortapapeles},
        {"Borrar", QKeySequence::Delete, &TRejillaDeImportacion::borraSeleccion},
    };
    for (const auto& a : acciones) {
        auto* accion = new QAction(QString::fromUtf8(a.texto) + u'\t' +
                                       QKeySequence(a.tecla).toString(QKeySequence::NativeText),
                                   this);
        connect(accion, &QAction::triggered, this, a.accion);
        addAction(accion);
    }
    // Right-clicking shows the actions added above.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

std::vector<RenglonDeLista> TRejillaDeImportacion::renglones() const
{
    // Every row gets columnCount cells, and a cell with no item reads as empty.
    std::vector<RenglonDeLista> r(static_cast<size_t>(rowCount()));
    for (int f = 0; f < rowCount(); ++f)
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem* i = item(f, c);
            r[size_t(f)] << (i ? i->text() : QString());
        }
    return r;
}

void TRejillaDeImportacion::ponRenglones(const std::vector<RenglonDeLista>& renglones)
{
    // Rows past the vector's end are removed and missing ones are added; a cell a short row lacks
    // reads as empty.
    setRowCount(int(renglones.size()));
    for (int f = 0; f < rowCount(); ++f)
        for (int c = 0; c < columnCount(); ++c) {
            const QString t = renglones[size_t(f)].value(c);
            // An existing item is overwritten, even with empty text; a new item is created only
            // for non-empty text, so blank cells need no item.
            if (QTableWidgetItem* i = item(f, c))
                i->setText(t);
            else if (!t.isEmpty())
                setItem(f, c, new QTableWidgetItem(t));
        }
}

void TRejillaDeImportacion::pega(const QString& texto)
{
    const std::vector<RenglonDeLista> pegados = LeePegado(texto);
    if (pegados.empty())
        return;
    // With no current cell, the paste starts at the top-left cell.
    const int fila = std::max(currentRow(), 0);
    const int columna = std::max(currentColumn(), 0);
    // The whole grid goes through a vector so that PegaRenglones can add rows.
    std::vector<RenglonDeLista> todos = renglones();
    const int antes = rowCount();
    PegaRenglones(todos, columnCount(), fila, columna, pegados);
    ponRenglones(todos);
    // Emitted only when the paste added rows, so the row-count spin box follows.
    if (rowCount() != antes)
        emit renglonesCambiados(rowCount());
}

void TRejillaDeImportacion::keyPressEvent(QKeyEvent* e)
{
    // The keys act on the selected cells; inside a cell's editor they are the editor's.
    if (e->matches(QKeySequence::Paste))
        pegaDelPortapapeles();
    else if (e->matches(QKeySequence::Copy))
        copia();
    else if (e->matches(QKeySequence::Cut))
        corta();
    else if (e->matches(QKeySequence::Delete))
        borraSeleccion();
    else
        QTableWidget::keyPressEvent(e);
}

void TRejillaDeImportacion::pegaDelPortapapeles()
{
    pega(QApplication::clipboard()->text());
}

QString TRejillaDeImportacion::textoSeleccionado() const
{
    const QList<QTableWidgetSelectionRange> rangos = selectedRanges();
    if (rangos.isEmpty())
        return {};
    // The rectangle around everything selected, as a spreadsheet copies it.
    int arriba = rowCount(), abajo = -1, izquierda = columnCount(), derecha = -1;
    // The bounding box of all ranges is copied, e.g. selections B2:C3 and E5 copy B2:E5,
    // unselected cells inside it included.
    for (const QTableWidgetSelectionRange& r : rangos) {
        arriba = std::min(arriba, r.topRow());
        abajo = std::max(abajo, r.bottomRow());
        izquierda = std::min(izquierda, r.leftColumn());
        derecha = std::max(derecha, r.rightColumn());
    }
    QStringList lineas;
    for (int f = arriba; f <= abajo; ++f) {
        QStringList celdas;
        for (int c = izquierda; c <= derecha; ++c) {
            const QTableWidgetItem* i = item(f, c);
            celdas << (i ? i->text() : QString());
        }
        lineas << celdas.join(u'\t');
    }
    // Every line ends with \n, the last one too; LeePegado drops that final line end again on
    // paste.
    return lineas.join(u'\n') + u'\n';
}

void TRejillaDeImportacion::copia()
{
    QApplication::clipboard()->setText(textoSeleccionado());
}

void TRejillaDeImportacion::corta()
{
    // Copies before clearing; the cleared cells keep their items with empty text.
    copia();
    borraSeleccion();
}

void TRejillaDeImportacion::borraSeleccion()
{
    // The text is emptied rather than the items removed, so the row count does not change.
    for (QTableWidgetItem* i : selectedItems())
        i->setText(QString());
}

// --- window ----------------------------------------------------------------------

TfrmImportarPavex::TfrmImportarPavex(ContextoDeVentana& ctx, QWidget* padre) : QWidget(padre), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfrmImportarPavex"));
    auto* capa = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    auto* ayuda = new QToolButton(this);
    ayuda->setObjectName(QStringLiteral("btnAyuda"));
    ayuda->setText(QStringLiteral("Ayuda"));
    ayuda->setToolTip(QStringLiteral("Ayuda (F1)"));
    ayuda->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    ayuda->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ayuda->setAutoRaise(true);
    // F1 opens the help from anywhere in the window.
    ayuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(ayuda, &QToolButton::clicked, this, &TfrmImportarPavex::btnAyudaClick);
    barra->addWidget(ayuda);
    barra->addStretch(1);
    capa->addLayout(barra);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcImportar"));
    // Tabs are added in kPestanas order, which is also the enum order.
    for (const NombresDePestana& n : kPestanas)
        tabs_->addTab(creaPestana(n.lista), QString::fromUtf8(n.titulo));

    auto* enroll = new QWidget(tabs_);
    enroll->setObjectName(QStringLiteral("tsChelvoEnrroll"));
    auto* capaEnroll = new QVBoxLayout(enroll);
    btnActualizar_ = new QPushButton(QStringLiteral("Actualizar empleados de Chelvo Enroll"), enroll);
    btnActualizar_->setObjectName(QStringLiteral("btnActualizarChelvoEnroll"));
    connect(btnActualizar_, &QPushButton::clicked, this, &TfrmImportarPavex::ActualizarChelvoEnroll);
    auto* fila = new QHBoxLayout;
    fila->addWidget(btnActualizar_);
    fila->addStretch(1);
    capaEnroll->addLayout(fila);
    capaEnroll->addStretch(1);
    tabs_->addTab(enroll, QStringLiteral("Chelvo Enrroll"));
    capa->addWidget(tabs_, 1);

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAlignment(Qt::AlignCenter);
    capa->addWidget(lblStatus_);

    tabs_->setCurrentIndex(0);
}

QWidget* TfrmImportarPavex::creaPestana(ListaDeImportacion lista)
{
    // Both the names and the widget slots are picked by the enum value.
    const NombresDePestana& n = kPestanas[size_t(lista)];
    Pestana& p = pestanas_[size_t(lista)];
    auto* hoja = new QWidget;
    hoja->setObjectName(QString::fromLatin1(n.pestana));
    auto* capa = new QVBoxLayout(hoja);

    auto* panel = new QHBoxLayout;
    auto* botones = new QVBoxLayout;
    p.btnImportar = new QPushButton(QStringLiteral("Importar"), hoja);
    p.btnImportar->setObjectName(QString::fromLatin1(n.importar));
    p.btnGenerarClaves = new QPushButton(QStringLiteral("Generar Claves"), hoja);
    p.btnGenerarClaves->setObjectName(QString::fromLatin1(n.generar));
    botones->addWidget(p.btnImportar);
    botones->addWidget(p.btnGenerarClaves);
    panel->addLayout(botones);

    auto* numero = new QVBoxLayout;
    numero->addWidget(new QLabel(QString::fromUtf8("Número de Registros"), hoja));
    p.seNumReg = new QSpinBox(hoja);
    p.seNumReg->setObjectName(QString::fromLatin1(n.numero));
    // Starts at 1, the grid's single initial row.
    p.seNumReg->setRange(0, 99999999);
    p.seNumReg->setValue(1);
    numero->addWidget(p.seNumReg);
    numero->addStretch(1);
    panel->addLayout(numero);

    p.rgNoRepetir = new QGroupBox(QStringLiteral("No Repetir"), hoja);
    p.rgNoRepetir->setObjectName(QString::fromLatin1(n.noRepetir));
    auto* capaGrupo = new QVBoxLayout(p.rgNoRepetir);
    p.grupo = new QButtonGroup(p.rgNoRepetir);
    const QString opciones[] = {QString::fromUtf8("Clave Alfanumérica"), QString::fromUtf8("Descripción")};
    // Button ids 0 and 1 equal the NoRepetir values, which ponNoRepetir and noRepetir rely on.
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(opciones[i], p.rgNoRepetir);
        p.grupo->addButton(r, i);
        capaGrupo->addWidget(r);
    }
    // Clave Alfanumérica is the default choice.
    p.grupo->button(0)->setChecked(true);
    panel->addWidget(p.rgNoRepetir);

    if (lista == ListaDeImportacion::Empleados) {
        auto* leyenda = new QLabel(textoParaMostrar(kLeyendaDeRelacion), hoja);
        leyenda->setObjectName(QStringLiteral("lblRelacion"));
        panel->addWidget(leyenda);
    }
    panel->addStretch(1);
    capa->addLayout(panel);

    p.rejilla = new TRejillaDeImportacion(TitulosDeLista(lista), hoja);
    p.rejilla->setObjectName(QString::fromLatin1(n.rejilla));
    if (lista != ListaDeImportacion::Empleados)
        p.rejilla->setColumnWidth(1, 320);  // descriptions take up to 100 characters
    capa->addWidget(p.rejilla, 1);

    // Changing the count reshapes the grid: rows are cut or added, and every row is padded to the
    // grid's width.
    connect(p.seNumReg, &QSpinBox::valueChanged, this, [this, lista](int valor) {
        TRejillaDeImportacion* r = rejilla(lista);
        std::vector<RenglonDeLista> renglones = r->renglones();
        AjustaRenglones(renglones, r->columnCount(), valor);
        r->ponRenglones(renglones);
    });
    // When a paste adds rows, the count is set to the new row count; the valueChanged handler then
    // asks AjustaRenglones for the count the grid already has, so the rows stay as they are.
    connect(p.rejilla, &TRejillaDeImportacion::renglonesCambiados, p.seNumReg, &QSpinBox::setValue);
    connect(p.btnImportar, &QPushButton::clicked, this, [this, lista] { Importar(lista); });
    connect(p.btnGenerarClaves, &QPushButton::clicked, this, [this, lista] { GenerarClaves(lista); });
    return hoja;
}

void TfrmImportarPavex::ponNoRepetir(ListaDeImportacion lista, NoRepetir modo)
{
    // Relies on each button id being the enum's value.
    pestana(lista).grupo->button(int(modo))->setChecked(true);
}

NoRepetir TfrmImportarPavex::noRepetir(ListaDeImportacion lista) const
{
    // Any other id, including -1 when nothing is checked, reads as ClaveAlfanumerica.
    return pestana(lista).grupo->checkedId() == 1 ? NoRepetir::Descripcion : NoRepetir::ClaveAlfanumerica;
}

void TfrmImportarPavex::muestraAvance(const QString& status)
{
    lblStatus_->setText(status);
    // Repaint only: a click or a closed tab in the middle of a run must wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmImportarPavex::GenerarClaves(ListaDeImportacion lista)
{
    TRejillaDeImportacion* r = rejilla(lista);
    std::vector<RenglonDeLista> renglones = r->renglones();
    // The keys follow the spin box's value, and GeneraClaves resizes the grid to that many rows.
    GeneraClaves(renglones, r->columnCount(), seNumReg(lista)->value());
    r->ponRenglones(renglones);
}

void TfrmImportarPavex::Importar(ListaDeImportacion lista)
{
    const Pestana& p = pestana(lista);
    // Moving focus away from the grid ends any open cell edit before the rows are read;
    // processEvents lets that happen.
    if (QAbstractButton* b = p.grupo->checkedButton())
        b->setFocus();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    std::vector<RenglonDeLista> renglones = p.rejilla->renglones();
    TImportadorDeListas importador(ctx_);
    // Progress goes to lblStatus_ through muestraAvance while the import runs.
    const ResultadoDeImportacion res =
        importador.Importa(lista, renglones, noRepetir(lista), [this](const QString& s) { muestraAvance(s); });
    if (res.estado == ResultadoDeImportacion::Estado::SinDerechos) {
        // Without rights nothing was written, and the grid is left as it is.
        ctx_.SinAcceso();
        return;
    }
    // The rows are written back even after an error, so the keys given to the rows before the
    // failing one show in the grid.
    p.rejilla->ponRenglones(renglones);
    // The last progress text, e.g. "7/10" when row 7 failed.
    lblStatus_->setText(res.status);
    if (res.estado == ResultadoDeImportacion::Estado::Error)
        Mensaje(TipoMensaje::Error, res.error, {kAceptar}, this);
}

void TfrmImportarPavex::ActualizarChelvoEnroll()
{
    TImportadorDeListas importador(ctx_);
    const ResultadoDeImportacion res =
        importador.ActualizaChelvoEnroll([this](const QString& s) { muestraAvance(s); });
    if (res.estado == ResultadoDeImportacion::Estado::SinDerechos) {
        ctx_.SinAcceso();
        return;
    }
    // Shows either the final text with the count of incompatible photos or the last progress text
    // before an error.
    lblStatus_->setText(res.status);
    if (res.estado == ResultadoDeImportacion::Estado::Error)
        Mensaje(TipoMensaje::Error, res.error, {kAceptar}, this);
}

void TfrmImportarPavex::btnAyudaClick()
{
    // Opens the help topic for this window.
    ctx_.Ayuda(QStringLiteral("Importar de Otros Sistemas"));
}
