/*
 * Runs the print, design and restore commands for one template key. `carga` asks `TraeReporte` for
 * the stored template file and parses it, falling back to the built-in layout when there is no
 * file or it cannot be read. `Prepara` and `Imprimir` lay that template over the data and show the
 * preview. `Disenar` opens the designer on the loaded template, asks whether to save, and stores
 * it through `GuardaPlantillaDeUsuario`. A process-wide designer hook, held in a function-local
 * static, lets tests replace the modal designer.
 */
#include "reports/ImpresionConPlantilla.h"

#include "reports/Disenador.h"
#include "reports/Reportes.h"
#include "reports/VistaPrevia.h"
#include "ui/Mensaje.h"

#include <QFile>

namespace {

DisenadorDePlantillas& disenador()
{
    // Function-local static, so the hook exists before any caller sets it and is shared by every
    // `ImpresionConPlantilla` in the process.
    static DisenadorDePlantillas d;
    return d;
}

const QString kAceptar = QStringLiteral("Aceptar");

} // namespace

void fijaDisenadorDePlantillas(DisenadorDePlantillas d) { disenador() = std::move(d); }

void AbreDisenador(Plantilla& p, const DatosDeReporte& datos, QWidget* padre)
{
    // An installed hook takes precedence; with none while messages are being recorded, no designer
    // runs and `p` is left as it was.
    if (disenador())
        disenador()(p, datos);
    else if (!RegistroDeMensajes::activo())  // tests never wait on the modal designer
        DisenaPlantilla(p, datos, padre);
}

bool GuardaPlantillaDeUsuario(const Conexion& cx, int nivelUsuario, int clave, const Plantilla& p, QWidget* padre)
{
    // The template goes to the key's temporary file in the report folder, and `ActualizaReporte`
    // is then handed that path.
    const QString archivo = ArchivoTemporalDeReporte(CarpetaDeReportes(), clave);
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Mensaje(TipoMensaje::Error, QStringLiteral("Error: ") + f.errorString(), {kAceptar}, padre);
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(EscribePlantilla(p));
    f.close();
    return ActualizaReporte(cx, nivelUsuario, clave, archivo);
}

ImpresionConPlantilla::ImpresionConPlantilla(const Conexion& cx, int clave, std::function<Plantilla()> incorporada)
    : cx_(cx), clave_(clave), incorporada_(std::move(incorporada))
{
}

Plantilla ImpresionConPlantilla::carga(QWidget* padre) const
{
    // An empty path means no stored template for this key, so the built-in layout is used
    // silently; a file that fails to open or parse reaches the warning below.
    const QString archivo = TraeReporte(cx_, CarpetaDeReportes(), clave_);
    if (archivo.isEmpty())
        return incorporada_();
    QFile f(archivo);
    std::optional<Plantilla> leida;
    if (f.open(QIODevice::ReadOnly))
        leida = LeePlantilla(f.readAll());
    if (leida)
        return *leida;
    Mensaje(TipoMensaje::Advertencia, kPlantillaNoValida, {kAceptar}, padre);
    return incorporada_();
}

ReportePreparado ImpresionConPlantilla::Prepara(const DatosDeReporte& datos, QWidget* padre) const
{
    return PreparaReporte(carga(padre), datos);
}

ReportePreparado ImpresionConPlantilla::Imprimir(const DatosDeReporte& datos, const QString& titulo,
                                                 QWidget* padre) const
{
    ReportePreparado r = Prepara(datos, padre);
    MuestraVistaPrevia(r, titulo, padre);
    return r;
}

bool ImpresionConPlantilla::Disenar(int nivelUsuario, const DatosDeReporte& datos, QWidget* padre) const
{
    if (nivelUsuario != 1)
        return false;
    // The designer edits the template that prints now, stored or built-in; any answer but Si
    // discards the edits.
    Plantilla p = carga(padre);
    AbreDisenador(p, datos, padre);
    if (Mensaje(TipoMensaje::Confirmacion, kDeseaGuardar, {QStringLiteral("Si"), QStringLiteral("No")}, padre) !=
        QStringLiteral("Si"))
        return false;
    return GuardaPlantillaDeUsuario(cx_, nivelUsuario, clave_, p, padre);
}

void ImpresionConPlantilla::Original(int nivelUsuario) const
{
    if (nivelUsuario != 1)
        return;
    // An empty path is how the stored template is dropped.
    ActualizaReporte(cx_, nivelUsuario, clave_, QString());
}
