#include "masterdata/Catalogos.h"

#include "ui/ContextoDeVentana.h"

void registraVentanasDeCatalogos()
{
}
