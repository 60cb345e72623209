/*
 * Builds ErrorBD from message text and server diagnostics, also passing the text to
 * std::runtime_error. tieneCodigo searches every GDS code, not only the first.
 */
#include "db/ErrorBD.h"

#include <algorithm>

ErrorBD::ErrorBD(const QString& mensaje, int sqlcode, std::vector<long> codigos, QString sqlstate, int errorDelSistema)
    : std::runtime_error(mensaje.toStdString()),
      mensaje_(mensaje),
      sqlcode_(sqlcode),
      codigos_(std::move(codigos)),
      sqlstate_(std::move(sqlstate)),
      errorDelSistema_(errorDelSistema)
{
}

bool ErrorBD::tieneCodigo(long gds) const
{
    return std::find(codigos_.begin(), codigos_.end(), gds) != codigos_.end();
}
