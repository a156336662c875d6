/*
 * Turns decoded fields into text and HTML for one dump or for a pair. FieldDifferences takes the
 * differing names from DifferingFieldNames and looks each up on both sides, and the text and HTML
 * tables are both built from its result. A side without a decoding, or one that looks
 * byte-swapped, has no fields, so the other side's fields all count as differing. Column widths
 * are measured in a first pass, before a row is written.
 */
#include "FieldsReport.h"

#include <algorithm>

#include "DifferenceReport.h"
#include "HexDigits.h"

namespace {

const TDumpField* Find(const std::optional<TDumpFields>& fields, const std::string& name)
{
    if (fields)
        for (const TDumpField& f : fields->Fields)
            if (f.Name == name)
                return &f;
    return nullptr;
}

// Two spaces always follow the text, so a cell that fills its column does not touch the next.
std::string Padded(const std::string& text, size_t width)
{
    return text.size() >= width ? text + "  " : text + std::string(width + 2 - text.size(), ' ');
}

}  // namespace

std::string ByteRangesText(const std::vector<TByteRange>& ranges)
{
    std::string text;
    for (const TByteRange& r : ranges) {
        if (!text.empty())
            text += ", ";
        // Chosen for each run by its last byte, so both ends have the same number of digits even
        // when a run crosses 0xFFFF.
        const int digits = r.Last() > 0xFFFF ? 6 : 4;
        text += "0x" + Hex(static_cast<uint32_t>(r.First), digits);
        if (r.Count > 1)
            text += "-0x" + Hex(static_cast<uint32_t>(r.Last()), digits);
    }
    return text;
}

std::string FieldsTitle(const std::optional<TDumpFields>& fields)
{
    if (!fields)
        return "no fields known (not an SPD, EDID, USB bridge setup or flash descriptor)";
    if (fields->ByteSwapped)
        return "looks byte-swapped (" + fields->Title + " with its byte pairs exchanged): not decoded";
    return fields->Title;
}

std::vector<TFieldDifference> FieldDifferences(const std::optional<TDumpFields>& left,
                                               const std::optional<TDumpFields>& right)
{
    std::vector<TFieldDifference> differences;
    for (const std::string& name : DifferingFieldNames(left ? &*left : nullptr, right ? &*right : nullptr)) {
        const TDumpField* l = Find(left, name);
        const TDumpField* r = Find(right, name);
        TFieldDifference d;
        d.Name = name;
        d.Left = l ? l->Value : "";
        d.Right = r ? r->Value : "";
        // The name came from one of the sides, so l and r are never both null.
        d.Bytes = ByteRangesText((l ? l : r)->Ranges);
        // Only the starts of the main runs are compared, and front() needs every field to have at
        // least one range. A USB string moved from 0x0098 to 0x00A0 shows both places, the left
        // first.
        if (l && r && l->Ranges.front().First != r->Ranges.front().First)
            d.Bytes += " / " + ByteRangesText(r->Ranges);
        differences.push_back(d);
    }
    return differences;
}

void WriteFieldsText(std::ostream& out, const std::string& name, const std::optional<TDumpFields>& fields)
{
    out << name << ": " << FieldsTitle(fields) << "\n";
    if (!fields)
        return;
    // For a byte-swapped dump both stay 0 and the title is the only line written.
    size_t nameWidth = 0, valueWidth = 0;
    for (const TDumpField& f : fields->Fields) {
        nameWidth = std::max(nameWidth, f.Name.size());
        valueWidth = std::max(valueWidth, f.Value.size());
    }
    for (const TDumpField& f : fields->Fields)
        out << "  " << Padded(f.Name, nameWidth) << Padded(f.Value, valueWidth) << ByteRangesText(f.Ranges) << "\n";
}

int WriteFieldDifferencesText(std::ostream& out, const std::optional<TDumpFields>& left,
                              const std::optional<TDumpFields>& right)
{
    const std::vector<TFieldDifference> differences = FieldDifferences(left, right);
    if (differences.empty()) {
        out << "No fields differ.\n";
        return 0;
    }
    // Starts at the lengths of the headings Field, Left and Right, so that short values do not
    // push the headings out of line.
    size_t nameWidth = 5, leftWidth = 4, rightWidth = 5;
    for (const TFieldDifference& d : differences) {
        nameWidth = std::max(nameWidth, d.Name.size());
        leftWidth = std::max(leftWidth, d.Left.size());
        rightWidth = std::max(rightWidth, d.Right.size());
    }
    out << "Differing fields:\n  " << Padded("Field", nameWidth) << Padded("Left", leftWidth)
        << Padded("Right", rightWidth) << "Bytes\n";
    for (const TFieldDifference& d : differences)
        out << "  " << Padded(d.Name, nameWidth) << Padded(d.Left.empty() ? "-" : d.Left, leftWidth)
            << Padded(d.Right.empty() ? "-" : d.Right, rightWidth) << d.Bytes << "\n";
    return static_cast<int>(differences.size());
}

std::string FieldDifferencesHtml(const std::optional<TDumpFields>& left, const std::optional<TDumpFields>& right)
{
    // With neither side decoded there is nothing to compare, so the report gets no section.
    if ((!left || left->ByteSwapped) && (!right || right->ByteSwapped))
        return "";
    const std::vector<TFieldDifference> differences = FieldDifferences(left, right);
    if (differences.empty())
        return "";
    std::string html = "<h2>Differing fields</h2>\n<table class=\"fields\">\n<tr><th>Field</th><th>Left: " +
                       HtmlEscaped(FieldsTitle(left)) + "</th><th>Right: " + HtmlEscaped(FieldsTitle(right)) +
                       "</th><th>Bytes</th></tr>\n";
    // Names and values can carry text from the dump, and its printable characters include < and &,
    // so every cell is escaped.
    for (const TFieldDifference& d : differences)
        html += "<tr><th>" + HtmlEscaped(d.Name) + "</th><td>" + HtmlEscaped(d.Left) + "</td><td>" +
                HtmlEscaped(d.Right) + "</td><td>" + HtmlEscaped(d.Bytes) + "</td></tr>\n";
    return html + "</table>\n";
}
