#pragma once

#include <vector>

// The file formats a dump is read from and written to (formats/DumpFormats.h).
enum class TDumpFormat { Raw, IntelHex, SRecord, HexDumpText };

// What a read passed over or chose that the user should hear of, though nothing was refused.
struct TReadNotes {
    // Lines before a hex dump's first row that are none of a listing's (a tool's title,
    // progress, warnings, a prompt), passed over: their numbers, from 1.
    std::vector<int> PassedLines;
    // A file named *.txt that holds no listing nor load file, read as raw bytes.
    bool TextAsRaw = false;
};

