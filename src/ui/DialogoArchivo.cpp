/*
 * Sends save dialogs, the opening of exported files and the current time either to the real system
 * or to the newest live SimuladorDeArchivos. The simulators form a stack through one static
 * pointer. Each constructor pushes itself and each destructor restores the one it replaced, so
 * they must be destroyed in the reverse order of their creation.
 */
#include "ui/DialogoArchivo.h"

#include "platform/Rutas.h"

#include <QFileDialog>

namespace {

SimuladorDeArchivos*& actual()
{
    static SimuladorDeArchivos* s = nullptr;
    return s;
}

// "Excel | *.xlsx" (description, bar, pattern) in Qt's "Excel (*.xlsx)".
QString filtroQt(const QString& filtro)
{
    // A filter with no bar is returned as given. "| *.csv" has no description and becomes "*.csv
    // (*.csv)".
    const qsizetype barra = filtro.indexOf(u'|');
    if (barra < 0)
        return filtro;
    const QString descripcion = filtro.left(barra).trimmed();
    const QString patron = filtro.mid(barra + 1).trimmed();
    return (descripcion.isEmpty() ? patron : descripcion) + QStringLiteral(" (") + patron + u')';
}

} // namespace

SimuladorDeArchivos::SimuladorDeArchivos() : anterior_(actual())
{
    actual() = this;
}

SimuladorDeArchivos::~SimuladorDeArchivos()
{
    actual() = anterior_;
}

SimuladorDeArchivos* SimuladorDeArchivos::activo()
{
    return actual();
}

std::optional<QString> SimuladorDeArchivos::pide(const PeticionDeArchivo& p)
{
    // Every request is recorded, including one that is cancelled because the queue has no answer.
    peticiones_.append(p);
    if (respuestas_.isEmpty())
        return std::nullopt;
    return respuestas_.takeFirst();
}

std::optional<QString> PideArchivoParaGuardar(QWidget* padre, const PeticionDeArchivo& peticion)
{
    if (SimuladorDeArchivos* s = SimuladorDeArchivos::activo())
        return s->pide(peticion);
    QFileDialog dialogo(padre);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(peticion.extension);
    dialogo.selectFile(peticion.nombreInicial);
    dialogo.setNameFilter(filtroQt(peticion.filtro));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

void AbreArchivoExportado(const QString& ruta)
{
    if (SimuladorDeArchivos* s = SimuladorDeArchivos::activo()) {
        s->abre(ruta);
        return;
    }
    AbrirArchivo(ruta);
}

QDateTime Ahora()
{
    // A simulator without a fixed instant falls through to the real clock.
    if (SimuladorDeArchivos* s = SimuladorDeArchivos::activo(); s && s->ahora())
        return *s->ahora();
    return QDateTime::currentDateTime();
}
