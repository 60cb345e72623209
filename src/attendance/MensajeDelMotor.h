#pragma once

#include <QString>

// The text people read for a message code the engine answers to a punch
// (`P_REGISTRA_ASISTENCIA`.`MENSAJE`), with the returned stay or minimum
// stay (`MINUTOS`) or lateness count (`RETARDOS`) where the text takes a
// number. An unknown code reads "?". Shared by the manual-punch window, the
// punch-file import and chelvo-admin checar.
QString TextoDelMensaje(int codigo, int minutos, int retardos);
