#pragma once
// The fields of one or two dumps written out for a person: the text that
// `tarvane_dump --fields` prints and the table of differing fields in the HTML difference
// report. English, as a script or a ticket reads it; field names and values are the
// standards' own.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DumpFields.h"

// A field's bytes as the grids' addresses: "0x0149-0x015C", several runs joined by ", ".
std::string ByteRangesText(const std::vector<TByteRange>& ranges);

// What the dump is, or why none of its fields is read: "DDR4 SPD", "no fields known",
// "looks byte-swapped (DDR4 SPD with its byte pairs exchanged): not decoded".
std::string FieldsTitle(const std::optional<TDumpFields>& fields);

// A field that differs: its name, its value on each side (empty where the side lacks it)
// and the bytes it comes from on either.
struct TFieldDifference {
    std::string Name;
    std::string Left;
    std::string Right;
    std::string Bytes;
};
std::vector<TFieldDifference> FieldDifferences(const std::optional<TDumpFields>& left,
                                               const std::optional<TDumpFields>& right);

// The side's name and what it is, then one line per field: name, value, bytes, in columns.
void WriteFieldsText(std::ostream& out, const std::string& name, const std::optional<TDumpFields>& fields);

// The differing fields side by side, a header line first; returns how many differ. When
// none does, one line says so.
int WriteFieldDifferencesText(std::ostream& out, const std::optional<TDumpFields>& left,
                              const std::optional<TDumpFields>& right);

// The HTML report's table of differing fields, or nothing when neither side has fields or
// none differs.
std::string FieldDifferencesHtml(const std::optional<TDumpFields>& left, const std::optional<TDumpFields>& right);
