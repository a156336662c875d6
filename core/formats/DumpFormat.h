#pragma once

// The file formats a dump is read from and written to (formats/DumpFormats.h).
enum class TDumpFormat { Raw, IntelHex, SRecord, HexDumpText };
