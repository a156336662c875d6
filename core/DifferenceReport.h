#pragma once
// The differences between two dumps written out for a person or a program: the plain
// text that `tarvane_dump --diff` prints, CSV for a spreadsheet, and a self-contained HTML
// page to attach to a repair ticket or print. All three list what the one rule for
// "differs" (CellDiffers) finds, in the cells of the view; each returns how many cells differ.

#include <ostream>
#include <string>

#include "CellLayout.h"
#include "Document.h"

// One side of an HTML report, as the caller names it.
struct TReportSide {
    std::string Name;       // the file's name, UTF-8
    std::string ChipKinds;  // the chip of the dump's size in each series (ChipKindsOfSize)
    std::string Checksum;   // the verdict on its checksums; empty when no rule knows the dump
    const TDumpSlot* Dump = nullptr;  // none: a side never opened
};

// What `tarvane_dump --diff` prints: one line per differing cell, "ADDR LEFT RIGHT" in
// upper-case hex (addresses in the cells of the view, at least 3 digits; 16-bit words high
// byte first, an odd last byte in two digits; dashes as wide as the other side's value for
// a cell that only the other side holds), then DiffSummary, each ended by '\n'. Written a
// large buffer at a time, so that the lines of a 16 MiB dump cost little more than their
// scan.
int WriteTextReport(std::ostream& out, const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);

// A header line "address,offset,left,right", then one row per differing cell, ascending:
// the cell's address in the view and its value on each side in upper-case hex with "0x"
// before it (so that no spreadsheet takes "1E5" for a number), the offset of its first
// byte in decimal, and an empty field for a side that shows no value there. Lines end
// with "\r\n", as RFC 4180 has it.
int WriteCsvReport(std::ostream& out, const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);

// The most 16-byte rows an HTML report shows; the ranges past them are counted, not shown.
// A browser lays out 2,000 rows (64,000 cells, some 1.6 MB) in a few seconds, and they
// print on some 80 pages: more would neither open quickly nor go on a ticket.
constexpr int HtmlReportRows = 2000;

// A UTF-8 page with inline CSS and no scripts, that opens with no network: both sides'
// names, sizes, chip kinds and checksum verdicts, how many cells differ in how many
// ranges, then the 16-byte rows each differing range touches with both sides' values, the
// differing cells marked red and bold (bold still shows on a black-and-white print). Rows
// that touch adjacent ranges are shown once, with all of them. At most maxRows rows are
// shown; the page says how many ranges and cells it leaves out, and that the text and CSV
// reports list them all.
int WriteHtmlReport(std::ostream& out, const TReportSide& left, const TReportSide& right, TOrganization organization,
                    int maxRows = HtmlReportRows);

// Text escaped for HTML content and attribute values: & < > " '.
std::string HtmlEscaped(const std::string& text);
