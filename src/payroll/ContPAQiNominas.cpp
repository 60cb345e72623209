/*
 * A window for the CONTPAQi Nóminas interface, built on the ContPAQ base window. It adds an
 * export/import mode combo, a tab of ODBC connection fields and one import tab per catalogue type.
 * cambiaModo decides which tabs are visible. Connecting goes either through Conectar, which checks
 * the fields first, or through GenerarConexion, where the user edits the string; both end in
 * ConectarCon, which keeps the status label current. AbreTabla and Importa both need an open
 * connection and query the table of their type: the first shows the rows, the second hands them to
 * the base class's importa. Database errors are shown as messages rather than passed on.
 */
#include "payroll/ContPAQiNominas.h"

#include "db/ErrorBD.h"
#include "payroll/PanelDeNomina.h"
#include "ui/Mensaje.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

} // namespace

TfrmContPAQiNominas::TfrmContPAQiNominas(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmInterfazContPAQ(ctx, QStringLiteral("mnuContpaqINominas"),
                          QStringLiteral("Empleados Seleccinados ComPAQ iNominas"), padre)
{
    setObjectName(QStringLiteral("TfrmContPAQiNominas"));
    cbExportaImporta_ = new QComboBox;
    cbExportaImporta_->setObjectName(QStringLiteral("cbExportaImporta"));
    cbExportaImporta_->addItems({QStringLiteral("Exportaciones"), QStringLiteral("Importaciones")});
    lblConexion_ = new QLabel(QStringLiteral("Sin conexión"));
    lblConexion_->setObjectName(QStringLiteral("lblConexion"));
    // The cast relies on the base toolbar having a horizontal layout. The combo goes first and the
    // status label just before the last item.
    auto* lb = static_cast<QHBoxLayout*>(barra_->layout());
    lb->insertWidget(0, cbExportaImporta_);
    lb->insertWidget(lb->count() - 1, lblConexion_);
    connect(cbExportaImporta_, &QComboBox::currentIndexChanged, this, [this](int i) { cambiaModo(i); });

    tabBaseDeDatos_ = new QWidget;
    auto* f = new QFormLayout(tabBaseDeDatos_);
    auto edicion = [](const char* nombre) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaximumWidth(300);
        return e;
    };
    edServidor_ = edicion("edServidor");
    edDataBase_ = edicion("edDataBase");
    edUsuario_ = edicion("edUsuario");
    edClave_ = edicion("edClave");
    edClave_->setEchoMode(QLineEdit::Password);
    edDriver_ = edicion("edDriver");
    // The driver field starts from DatosOdbc's default driver.
    edDriver_->setText(DatosOdbc().driver);
    f->addRow(QStringLiteral("Dirección IP (Servidor)"), edServidor_);
    f->addRow(QStringLiteral("Base de Datos"), edDataBase_);
    f->addRow(QStringLiteral("Usuario"), edUsuario_);
    f->addRow(QStringLiteral("Clave"), edClave_);
    f->addRow(QStringLiteral("Controlador ODBC"), edDriver_);
    auto* botones = new QHBoxLayout;
    auto* conectar = new QPushButton(QStringLiteral("Conectar"));
    conectar->setObjectName(QStringLiteral("bbConectar"));
    auto* generar = new QPushButton(QStringLiteral("Generar Conexión"));
    generar->setObjectName(QStringLiteral("bbGenerarConexion"));
    connect(conectar, &QPushButton::clicked, this, [this] { Conectar(); });
    connect(generar, &QPushButton::clicked, this, [this] { GenerarConexion(); });
    // Pressing Enter in any connection field connects.
    for (QLineEdit* e : {edServidor_, edDataBase_, edUsuario_, edClave_, edDriver_})
        connect(e, &QLineEdit::returnPressed, this, [this] { Conectar(); });
    botones->addWidget(conectar);
    botones->addWidget(generar);
    botones->addStretch();
    f->addRow(botones);
    paginas_->addTab(tabBaseDeDatos_, QStringLiteral("Base de Datos"));

    const std::pair<TipoDeImportacion, const char*> tabs[] = {{TipoDeImportacion::Empleados, "Importar Empleados"},
                                                              {TipoDeImportacion::Departamentos, "Importar Departamentos"},
                                                              {TipoDeImportacion::Puestos, "Importar Puestos"},
                                                              {TipoDeImportacion::Incidencias, "Incidencias"}};
    for (const auto& [tipo, titulo] : tabs) {
        // The type is copied into a plain variable so each lambda captures its own value.
        // Structured bindings cannot be captured before C++20.
        const TabDeImportacion t =
            creaTabDeImportacion(tipo, QString::fromLatin1(titulo), QStringLiteral("Abrir ") + NombreDeTabla(tipo));
        const TipoDeImportacion x = tipo;
        connect(t.abrir, &QPushButton::clicked, this, [this, x] { AbreTabla(x); });
        connect(t.importar, &QPushButton::clicked, this, [this, x] { Importa(x); });
    }
    // addItems already made index 0 current before the signal was connected, so the initial mode
    // has to be applied by hand.
    cambiaModo(0);
}

TfrmContPAQiNominas::~TfrmContPAQiNominas() = default;

void TfrmContPAQiNominas::cambiaModo(int modo)
{
    // Any value other than 1 counts as export mode.
    const bool importar = modo == 1;
    paginas_->setTabVisible(paginas_->indexOf(tabSeleccion()), !importar);
    paginas_->setTabVisible(paginas_->indexOf(tabIncidencias()), !importar);
    paginas_->setTabVisible(paginas_->indexOf(tabVacaciones()), !importar);
    paginas_->setTabVisible(paginas_->indexOf(tabBaseDeDatos_), importar);
    for (const TabDeImportacion& t : importaciones_)
        paginas_->setTabVisible(paginas_->indexOf(t.tab), importar);
    lblConexion_->setVisible(importar);
    paginas_->setCurrentWidget(importar ? tabBaseDeDatos_ : tabSeleccion());
    // setCurrentIndex emits currentIndexChanged, which calls back into here. When the call comes
    // from the combo the index already matches, and this guard stops a second pass.
    if (cbExportaImporta_->currentIndex() != modo)
        cbExportaImporta_->setCurrentIndex(modo);
}

DatosOdbc TfrmContPAQiNominas::datosDeConexion() const
{
    DatosOdbc d;
    d.driver = edDriver_->text().trimmed();
    d.servidor = edServidor_->text().trimmed();
    d.baseDeDatos = edDataBase_->text().trimmed();
    d.usuario = edUsuario_->text().trimmed();
    // The password is kept untrimmed.
    d.clave = edClave_->text();
    return d;
}

bool TfrmContPAQiNominas::Conectar()
{
    const DatosOdbc d = datosDeConexion();
    // FaltaDatoOdbc names the first missing field; an empty result means the data is complete.
    if (const QString falta = FaltaDatoOdbc(d); !falta.isEmpty()) {
        Mensaje(TipoMensaje::Informacion, falta, {kAceptar}, this);
        return false;
    }
    try {
        // CadenaOdbc can throw ErrorBD. ConectarCon handles its own opening errors.
        return ConectarCon(CadenaOdbc(d));
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, e.mensaje(), {kAceptar}, this);
        return false;
    }
}

bool TfrmContPAQiNominas::ConectarCon(const QString& cadena)
{
    // The label is reset first, so a failed attempt always leaves "Sin conexión" showing.
    lblConexion_->setText(QStringLiteral("Sin conexión"));
    try {
        odbc_.abre(cadena);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    lblConexion_->setText(QStringLiteral("Conectado"));
    return true;
}

void TfrmContPAQiNominas::GenerarConexion()
{
    QString cadena;
    try {
        cadena = CadenaOdbc(datosDeConexion());
    } catch (const ErrorBD&) {
        // When the fields are rejected, the string is rebuilt without the password and without any
        // '}' in the other fields, so the dialog still offers something to edit.
        DatosOdbc d = datosDeConexion();
        d.clave.clear();
        d.servidor.remove(u'}');
        d.baseDeDatos.remove(u'}');
        d.usuario.remove(u'}');
        d.driver.remove(u'}');
        cadena = CadenaOdbc(d);
    }
    // The dialog lives on the stack and owns its widgets through the layout, so texto is still
    // valid after exec.
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("Generar Conexión"));
    auto* lo = new QVBoxLayout(&dlg);
    lo->addWidget(new QLabel(QStringLiteral("Cadena de conexión ODBC:")));
    auto* texto = new QPlainTextEdit(cadena);
    texto->setObjectName(QStringLiteral("edCadena"));
    lo->addWidget(texto);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bb->button(QDialogButtonBox::Ok)->setText(kAceptar);
    bb->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lo->addWidget(bb);
    dlg.resize(520, 200);
    // Cancel leaves the connection unchanged; an accepted string is trimmed before use.
    if (dlg.exec() == QDialog::Accepted)
        ConectarCon(texto->toPlainText().trimmed());
}

bool TfrmContPAQiNominas::AbreTabla(TipoDeImportacion tipo)
{
    if (!odbc_.abierta()) {
        Mensaje(TipoMensaje::Informacion, kSinConexion, {kAceptar}, this);
        return false;
    }
    // If a matching tab fails to load, the loop tries any other tab of the same type. The result
    // is false when none succeeds.
    for (const TabDeImportacion& t : importaciones_) {
        if (t.tipo != tipo)
            continue;
        try {
            auto fuente = odbc_.consulta(SentenciaDeTabla(tipo));
            MuestraFuente(*t.nomina, *fuente);
            t.etiqueta->setText(QStringLiteral("Tabla ") + NombreDeTabla(tipo));
            return true;
        } catch (const ErrorBD& e) {
            Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        }
    }
    return false;
}

bool TfrmContPAQiNominas::Importa(TipoDeImportacion tipo)
{
    // puedeImportar is checked before the connection, so its refusal takes precedence.
    if (!puedeImportar())
        return false;
    if (!odbc_.abierta()) {
        Mensaje(TipoMensaje::Informacion, kSinConexion, {kAceptar}, this);
        return false;
    }
    try {
        auto fuente = odbc_.consulta(SentenciaDeTabla(tipo));
        return importa(tipo, *fuente);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
}
