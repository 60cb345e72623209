#pragma once

// Hands the sort and column dialogs to the report windows.
void registraDialogosDeReportes();
