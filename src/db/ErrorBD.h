#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

// A failure reported by the database layer: the server's own text when the
// server refused, or our own Spanish text when the layer refused first.
class ErrorBD : public std::runtime_error {
public:
    explicit ErrorBD(const QString& mensaje, int sqlcode = 0, std::vector<long> codigos = {},
                     QString sqlstate = {}, int errorDelSistema = 0);

    const QString& mensaje() const { return mensaje_; }
    // SQLCODE as the server classifies the error (0 when the layer raised it).
    int sqlcode() const { return sqlcode_; }
    // The GDS codes of the status vector, first one first.
    const std::vector<long>& codigos() const { return codigos_; }
    long codigo() const { return codigos_.empty() ? 0 : codigos_.front(); }
    bool tieneCodigo(long gds) const;
    const QString& sqlstate() const { return sqlstate_; }
    // The operating system's error number the server reported (errno), 0 when none.
    int errorDelSistema() const { return errorDelSistema_; }

private:
    QString mensaje_;
    int sqlcode_;
    std::vector<long> codigos_;
    QString sqlstate_;
    int errorDelSistema_;
};
