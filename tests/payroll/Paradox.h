/*
 * Writes a Paradox table file through pxlib so the import tests have a table to read. The caller
 * declares each field by name and one of three types, then passes the rows as QVariant vectors in
 * field order. A row value that is an invalid QVariant is stored as null. The file is created,
 * filled row by row and closed within one call to escribe.
 */
#pragma once

// Paradox table files written with pxlib, for the NomiPAQ import tests.

#include "platform/Codificacion.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>

extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <utility>
#include <vector>

namespace paradox {

// Each type maps to one pxlib field type: Texto to pxfAlpha of 60 bytes, Entero to pxfLong and
// Fecha to pxfDate, both of 4 bytes.
enum Tipo { Texto, Entero, Fecha };

struct Campo {
    const char* nombre;
    Tipo tipo;
};

// Throws std::runtime_error when PX_create_file fails. Every row must hold at least one value per
// field, because values are read by field index.
inline void escribe(const QString& ruta, const std::vector<Campo>& campos, const std::vector<std::vector<QVariant>>& filas)
{
    pxdoc_t* doc = PX_new();
    const int n = int(campos.size());
    auto* f = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(n), "campos"));
    for (int i = 0; i < n; ++i) {
        f[i].px_fname = PX_strdup(doc, campos[size_t(i)].nombre);
        f[i].px_ftype = campos[size_t(i)].tipo == Texto ? pxfAlpha : campos[size_t(i)].tipo == Entero ? pxfLong : pxfDate;
        f[i].px_flen = campos[size_t(i)].tipo == Texto ? 60 : 4;
        f[i].px_fdc = 0;
    }
    if (PX_create_file(doc, f, n, QFile::encodeName(ruta).constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("PX_create_file");
    for (const auto& fila : filas) {
        std::vector<pxval_t*> valores(static_cast<size_t>(n));
        // The converted Windows-1252 bytes live in textos until the row is inserted, because
        // value.str.val points into them rather than holding a copy.
        std::vector<QByteArray> textos(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto* v = static_cast<pxval_t*>(doc->malloc(doc, sizeof(pxval_t), "valor"));
            // Zeroing first leaves the union and flags that a type does not set in a known state.
            std::memset(v, 0, sizeof(pxval_t));
            const QVariant& x = fila[size_t(i)];
            v->isnull = !x.isValid();
            switch (campos[size_t(i)].tipo) {
            case Texto:
                v->type = pxfAlpha;
                textos[size_t(i)] = aWindows1252(x.toString());
                v->value.str.val = textos[size_t(i)].data();
                v->value.str.len = int(textos[size_t(i)].size());
                break;
            case Entero:
                v->type = pxfLong;
                v->value.lval = x.toInt();
                break;
            case Fecha: {
                v->type = pxfDate;
                const QDate d = x.toDate();
                // The date goes through pxlib's Gregorian serial day number less a fixed offset;
                // an invalid QDate writes 0.
                v->value.lval = d.isValid() ? PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425 : 0;
                break;
            }
            }
            valores[size_t(i)] = v;
        }
        PX_insert_record(doc, valores.data());
        // The values are freed after each row's insert, so every row allocates its own set.
        for (pxval_t* v : valores)
            doc->free(doc, v);
    }
    // PX_close comes before PX_delete, which releases the document.
    PX_close(doc);
    PX_delete(doc);
}

} // namespace paradox
