#pragma once
// The faults the core reports, worded in the user's language: one text per fault, for an
// open, a paste and --diff alike. Only QtCore, so that a program without widgets words them too.

#include <QString>

#include "Faults.h"

// What went wrong, as a phrase in the user's language that a message goes on from: a
// load file's fault (without its line), a limit, or the system's own reason as it gives it.
QString FaultText(const TFaultInfo& fault);

// A value in upper-case hex, padded with zeros to at least digits digits, as the fault
// texts and the messages around them write addresses and values.
QString HexArg(uint64_t value, int digits);
