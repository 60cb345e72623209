#include "reports/VentanaDeReporte.h"

#include "db/ErrorBD.h"
#include "db/ModeloConsulta.h"
#include "reports/Disenador.h"
#include "reports/Exportar.h"
#include "reports/VistaPrevia.h"
#include "reports/Reportes.h"
#include "ui/Diccionario.h"
#include "ui/Mensaje.h"
#include "ui/RejillaDeDatos.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace {
TVentanaDeReporte::DialogoDeOrden& ordenRegistrado()
{
    static TVentanaDeReporte::DialogoDeOrden d;
    return d;
}
TVentanaDeReporte::DialogoDeColumnas& columnasRegistrado()
{
    static TVentanaDeReporte::DialogoDeColumnas d;
    return d;
}
} // namespace

void TVentanaDeReporte::fijaDialogos(DialogoDeOrden orden, DialogoDeColumnas columnas)
{
    ordenRegistrado() = std::move(orden);
    columnasRegistrado() = std::move(columnas);
}
const TVentanaDeReporte::DialogoDeOrden& TVentanaDeReporte::dialogoDeOrden() { return ordenRegistrado(); }
const TVentanaDeReporte::DialogoDeColumnas& TVentanaDeReporte::dialogoDeColumnas() { return columnasRegistrado(); }

void TVentanaDeReporte::cambiaClave(int clave)
{
    if (clave == clave_)
        return;
    clave_ = clave;
    plantilla_ = Plantilla();  // the built-in one of the new key, or its stored one
}

TVentanaDeReporte::TVentanaDeReporte(const Conexion& cx, int nivelUsuario, int clave, const QString& titulo,
                                     QHash<QString, QString> usuario, QWidget* padre)
    : QWidget(padre), cx_(cx), titulo_(titulo), nivel_(nivelUsuario), clave_(clave), usuario_(std::move(usuario))
{
    auto* capa = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    parametros_ = new QHBoxLayout;
    arriba->addLayout(parametros_);
    buscar_ = new QPushButton(QStringLiteral("Ejecutar Consulta"), this);
    buscar_->setObjectName(QStringLiteral("bbBuscar"));
    arriba->addWidget(buscar_);
    arriba->addStretch(1);
    imprimir_ = new QToolButton(this);
    imprimir_->setObjectName(QStringLiteral("btnImprimir"));
    imprimir_->setText(QStringLiteral("Imprimir"));
    imprimir_->setToolTip(QStringLiteral("Imprimir"));
    imprimir_->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(imprimir_);
    mnuImprimir_ = menu->addAction(QStringLiteral("Imprimir"), this, &TVentanaDeReporte::Imprimir);
    mnuDisenar_ = menu->addAction(QStringLiteral("Diseñar"), this, &TVentanaDeReporte::Disenar);
    mnuOriginal_ = menu->addAction(QStringLiteral("Original"), this, &TVentanaDeReporte::Original);
    mnuImprimir_->setObjectName(QStringLiteral("mnuImprimir"));
    mnuDisenar_->setObjectName(QStringLiteral("mnuDisenarReporte"));
    mnuOriginal_->setObjectName(QStringLiteral("mnuReporteOriginal"));
    mnuArchivo_ = menu->addAction(QStringLiteral("Archivo"));
    mnuArchivo_->setObjectName(QStringLiteral("mnuArchivo"));
    mnuArchivo_->setVisible(false);
    mnuArchivo_->setEnabled(nivelUsuario == 1);
    mnuDisenar_->setEnabled(nivelUsuario == 1);
    mnuOriginal_->setEnabled(nivelUsuario == 1);
    imprimir_->setMenu(menu);
    connect(imprimir_, &QToolButton::clicked, this, &TVentanaDeReporte::Imprimir);
    arriba->addWidget(imprimir_);
    auto* excel = new QPushButton(QStringLiteral("Exportar a Excel"), this);
    excel->setObjectName(QStringLiteral("btnExportaExcel"));
    connect(excel, &QPushButton::clicked, this, &TVentanaDeReporte::ExportarExcel);
    arriba->addWidget(excel);
    auto* opciones = new QToolButton(this);
    opciones->setText(QStringLiteral("Opciones Varias"));
    opciones->setPopupMode(QToolButton::InstantPopup);
    auto* exportar = new QMenu(opciones);
    exportar->addAction(QStringLiteral("Exportar a HTML"), this, [this] { ExportaHTML(*rejilla_, titulo_); });
    exportar->addAction(QStringLiteral("Exportar a XML"), this, [this] { ExportaXML(*rejilla_, titulo_); });
    exportar->addAction(QStringLiteral("Exportar a TXT"), this, [this] { ExportaTXT(*rejilla_, titulo_); });
    opciones->setMenu(exportar);
    arriba->addWidget(opciones);
    capa->addLayout(arriba);
    rejilla_ = new TRejillaDeDatos(this);
    capa->addWidget(rejilla_, 1);
    connect(buscar_, &QPushButton::clicked, this, [this] { Ejecutar(); });
}

TVentanaDeReporte::~TVentanaDeReporte() = default;

void TVentanaDeReporte::abreConsulta(const QString& sql, const std::vector<std::pair<QString, Valor>>& parametros)
{
    try {
        auto nuevo = std::make_unique<ModeloConsulta>(cx_, sql, parametros);
        rejilla_->setConsulta(nuevo.get());
        modelo_ = std::move(nuevo);
        if (diccionario_)
            diccionario_->AplicaAVista(*rejilla_);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {QStringLiteral("Aceptar")}, this);
    }
}

DatosDeReporte TVentanaDeReporte::datosActuales() const
{
    DatosDeReporte d;
    d.usuario = usuario_;
    if (!modelo_)
        return d;
    modelo_->leeTodo();
    for (const Columna& c : modelo_->columnas().lista)
        d.campos << c.nombre;
    ModeloDeRejilla* m = rejilla_->modelo();
    for (int fila : m->filasDeDatos())
        d.filas.push_back(modelo_->fila(fila).valores());
    return d;
}

void TVentanaDeReporte::cargaGuardada()
{
    const QString archivo = TraeReporte(cx_, CarpetaDeReportes(), clave_);
    if (archivo.isEmpty())
        return;  // keeps the built-in one, or the last one loaded here
    QFile f(archivo);
    std::optional<Plantilla> leida;
    if (f.open(QIODevice::ReadOnly))
        leida = LeePlantilla(f.readAll());
    if (leida) {
        plantilla_ = *leida;
    } else {
        // Another program's file, or a damaged one: never executed, replaced.
        Mensaje(TipoMensaje::Advertencia, kPlantillaNoValida, {QStringLiteral("Aceptar")}, this);
        plantilla_ = plantillaIncorporada();
    }
}

void TVentanaDeReporte::Imprimir()
{
    if (plantilla_.bandas.empty())
        plantilla_ = plantillaIncorporada();
    cargaGuardada();
    ultimo_ = PreparaReporte(plantilla_, datosDeImpresion());
    MuestraVistaPrevia(ultimo_, titulo_, this);
}

void TVentanaDeReporte::Disenar()
{
    if (nivel_ != 1)
        return;
    if (plantilla_.bandas.empty())
        plantilla_ = plantillaIncorporada();
    cargaGuardada();
    AbreDisenador(plantilla_, datosDeImpresion(), this);
    if (Mensaje(TipoMensaje::Confirmacion, kDeseaGuardar, {QStringLiteral("Si"), QStringLiteral("No")}, this) !=
        QStringLiteral("Si"))
        return;
    GuardaPlantillaDeUsuario(cx_, nivel_, clave_, plantilla_, this);
}

void TVentanaDeReporte::Original()
{
    if (nivel_ != 1)
        return;
    ActualizaReporte(cx_, nivel_, clave_, QString());
}

void TVentanaDeReporte::ExportarExcel()
{
    ExportaExcel(*rejilla_, titulo_);
}
