#pragma once

// Registers the test environment that owns the QApplication (offscreen) and
// points preferences and the program key at the test folder. Test binaries
// with windows call it once from a static initialiser.
bool registraEntornoQt();
