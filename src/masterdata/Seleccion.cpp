#include "masterdata/Seleccion.h"

namespace {

RespuestaDeSeleccion& respuesta()
{
    static RespuestaDeSeleccion r;
    return r;
}

} // namespace

void fijaRespuestaDeSeleccion(RespuestaDeSeleccion r)
{
    respuesta() = std::move(r);
}

bool Selecciona(ContextoDeVentana&, MiembroDeSeleccion, const QString&, const EntregaDeSeleccion&, QWidget*, bool)
{
    // The dialogs come next; until then nothing is picked.
    return false;
}
