/*
 * Builds the NomiPAQ window on the shared ContPAQ form and adds four import tabs: employees,
 * departments, positions and incidences. Each tab's buttons open a Paradox table and import it.
 * The tab's type selects both its widgets and its own TablaParadox in tablas_, so AbreTabla must
 * have opened the table before Importa does anything. Opening shows every row in the tab's grid
 * and then rewinds the table, and importing rewinds it before and after the walk.
 */
#include "payroll/NomiPAQ.h"

#include "db/ErrorBD.h"
#include "payroll/PanelDeNomina.h"
#include "ui/Mensaje.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const QString kAceptar = QStringLiteral("Aceptar");

} // namespace

TfrmNomiPAQ::TfrmNomiPAQ(ContextoDeVentana& ctx, QWidget* padre)
    : TfrmInterfazContPAQ(ctx, QStringLiteral("mnuNomiPAQ"), QStringLiteral("Empleados Seleccinados NomiPAQ"), padre)
{
    setObjectName(QStringLiteral("TfrmNomiPAQ"));
    // By default the file is chosen in an open dialog; assigning another function to pideArchivo
    // answers the choice without a dialog.
    pideArchivo = [this](const QString& nombre, const QString& filtro) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), nombre, FiltroDeArchivoDeTabla(filtro));
    };
    const std::pair<TipoDeImportacion, const char*> tabs[] = {{TipoDeImportacion::Empleados, "Importar empleados"},
                                                              {TipoDeImportacion::Departamentos, "Importar departamentos"},
                                                              {TipoDeImportacion::Puestos, "Importar puestos"},
                                                              {TipoDeImportacion::Incidencias, "Importar incidencias"}};
    for (const auto& [tipo, titulo] : tabs) {
        const TabDeImportacion t = creaTabDeImportacion(tipo, QString::fromLatin1(titulo), QStringLiteral("Abrir tabla"));
        const TipoDeImportacion x = tipo;
        // The type is copied into each lambda by value, so every button keeps acting on its own
        // tab after the loop ends.
        connect(t.abrir, &QPushButton::clicked, this, [this, x] { AbreTabla(x); });
        connect(t.importar, &QPushButton::clicked, this, [this, x] { Importa(x); });
    }
    paginas_->setTabText(paginas_->indexOf(tabSeleccion()), QStringLiteral("Seleccionar empleados"));
    paginas_->setTabText(paginas_->indexOf(tabIncidencias()), QStringLiteral("Exportar incidencias"));
    paginas_->setCurrentWidget(tabSeleccion());
}

TfrmNomiPAQ::~TfrmNomiPAQ() = default;

bool TfrmNomiPAQ::AbreTabla(TipoDeImportacion tipo)
{
    const TabDeImportacion& t = importaciones_[size_t(tipo)];
    TablaParadox& tabla = tablas_[int(tipo)];
    // The label is cleared first so that a cancelled dialog or a failed open leaves no earlier
    // file name shown.
    t.etiqueta->clear();
    const QString nombre = NombreDeTabla(tipo) + QStringLiteral(".db");
    const QString archivo = pideArchivo(nombre, nombre);
    if (archivo.isEmpty())
        return false;
    try {
        tabla.abre(archivo);
    } catch (const ErrorBD& e) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + e.mensaje(), {kAceptar}, this);
        return false;
    }
    t.etiqueta->setText(archivo);
    // MuestraFuente reads the table to its end, so the next line rewinds it for a later import.
    MuestraFuente(*t.nomina, tabla);
    tabla.primero();
    return true;
}

bool TfrmNomiPAQ::Importa(TipoDeImportacion tipo)
{
    TablaParadox& tabla = tablas_[int(tipo)];
    if (!tabla.abierta())
        return false;
    if (!puedeImportar())
        return false;
    std::function<bool(const FuenteDeNomina&)> acepta;
    if (tipo == TipoDeImportacion::Empleados)
        acepta = [](const FuenteDeNomina& f) {
            // Only employee rows whose trimmed EstadoEmpleado is exactly "A" are accepted; the
            // other types leave acepta empty.
            return f.campo(QStringLiteral("EstadoEmpleado")).toString().trimmed() == u"A";
        };
    tabla.primero();
    const bool r = importa(tipo, tabla, acepta);
    tabla.primero();
    return r;
}
