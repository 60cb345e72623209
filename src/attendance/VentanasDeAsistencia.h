#pragma once

// Registers the attendance-operation windows with the option table.
void registraVentanasDeAsistencia();
