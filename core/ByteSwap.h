#pragma once
// Byte order of 16-bit words. Programmers that read 93cXX chips in 16-bit mode often save
// each word low byte first, so one chip gives two files whose byte pairs are exchanged.

#include "Document.h"
#include "EditHistory.h"

// Exchanges bytes 2i and 2i+1 of every whole word of the slot; an odd last byte stays.
// The step runs from the first word whose bytes differ to the last, and is recorded as the
// swap it is, keeping no bytes; its Count is 0 when the swap changes nothing. It works on
// the data whether or not the side shows them.
TEditStep SwapStep(const TDumpSlot& slot);

// The hint is asked after every change, so it judges at most this many bytes from the
// start: every 16-bit chip whole (the largest 93cXX holds 2 KiB), and of a larger dump a
// stretch long enough that a swapped file shows itself, as it is swapped throughout.
constexpr int SwapJudgedBytes = 64 * 1024;

// Both sides show their data, with the same size of at least 16 bytes; of the words in
// their first SwapJudgedBytes, more than half differ, and at most one in eight would still
// differ with one side's pairs swapped.
bool LooksByteSwapped(const TDumpSlot& left, const TDumpSlot& right);
