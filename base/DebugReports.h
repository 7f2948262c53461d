// BasaltReports: the four debug report files in the current folder ("report.ref", "Errors.ref",
// "Orders.ref", "Start.ref"), created at start and held open; the object base records its fatal
// errors here before it shows them.
#pragma once

#include <string>

// The unit's initialisation: creates (or empties) the four files in that order, each with its
// first line, and keeps them open. Run it once at program start, before BasaltBaseInitialization.
// A file that cannot be created or written raises EInOutError. Running it again closes the
// files it holds and starts them anew (a second run of the program does the same).
void BasaltReportsInitialization();

// Appends Text as one line (CR LF) to "Start.ref" and then to "Errors.ref", flushing each at
// once. A failed write, or reporting before the files exist, raises EInOutError.
void ReportError(const std::string& Text);
