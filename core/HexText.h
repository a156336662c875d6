#pragma once
// Hex text as people pass it around by clipboard: the values of some cells written out,
// and text read back into values for a paste. Codes and numbers only; the window words
// the messages.

#include <cstdint>
#include <string>
#include <vector>

#include "CellLayout.h"
#include "Document.h"
#include "Faults.h"
#include "EditHistory.h"

// The text a copy puts on the clipboard. Each entry of lines holds the view addresses of
// one grid row's selected cells, left to right; a line gives their values in upper-case
// hex as the cells show them (2 digits a byte, 4 a word, and 2 for the cell of a dump's
// odd last byte under 16-bit) separated by single blanks. Addresses the slot does not
// hold are left out, and so is a line left with nothing; lines end with '\n' but for the
// last. A side that does not show its data (blanked, or never opened) gives nothing.
std::string CopyText(const TDumpSlot& slot, TOrganization organization, const std::vector<std::vector<int>>& lines);

enum class THexError {
    None,
    NoValues,      // nothing but separators
    BadCharacter,  // a character that is neither a hex digit, a separator, 0x nor h
    NoDigits,      // 0x or h with no digits to go with it
    TooWide,       // a 0x or h value with more digits than the cell holds
    TooShort,      // a value with fewer digits than the cell holds
    UnevenRun,     // a run of digits longer than a cell that does not cut into whole cells
    // A hex-dump listing (ParsePasteText) that is refused: Fault holds its TFault (one of
    // a hex dump's: NotHexDump, AddressSkip, AddressRepeat, UnevenRepeat,
    // RepeatWithoutEnd, AfterEnd), with its Line and fields; Offset and Length give the
    // line's address, or the whole line when the fault is the line's.
    Listing,
    // A hex-dump listing of an odd number of bytes, pasted as words: Value holds the count.
    OddBytes,
    // A hex-dump listing of more bytes than any dump holds (MaxDumpBytes); Offset and
    // Length give the address of the line that passes that many.
    TooLong,
};

struct THexParse {
    THexError Error = THexError::None;
    std::vector<uint32_t> Values;
    // Where the fault lies: the offending character, or the start of the offending value.
    size_t Offset = 0;  // byte offset into the text
    size_t Length = 0;  // bytes of the offending character or value
    int Line = 0;       // from 1
    int Column = 0;     // from 1, in characters (UTF-8 sequences count once)
    int Value = 0;      // which value, from 1, for the value faults
    int Digits = 0;     // the hex digits it holds, for the value faults
    bool Listing = false;  // the text was read as a hex-dump listing (ParsePasteText)
    TFaultInfo Fault;      // THexError::Listing: the listing's fault
    // Which value, from 0, was given as one byte where the cells are words (the byteValue
    // the parse allowed, when the text used it); -1 for none.
    int ByteValue = -1;
};

// Reads hex values of digits digits (2 or 4) each. Values are separated by blanks, tabs,
// commas and line breaks, in any number; a value may be written 0x1F, 0X1F, 1Fh or 1FH, and
// then stands alone; a bare run of digits is cut into values of digits digits. Upper and
// lower case alike. Everything else is refused, at the first fault.
// Where digits is 4, value byteValue (from 0; -1 for none) may instead be one byte of 2
// digits, written alone or as the last 2 digits of a run: the value a paste would write
// into the cell of a dump's odd last byte, which holds a byte alone (PasteByteValue).
THexParse ParseHexText(const std::string& text, int digits, int byteValue = -1);

// What a paste writes: the text read as a hex-dump listing where it is one
// (formats/DumpFormats.h, ReadHexListing), and as ParseHexText reads it otherwise. A
// listing's addresses are never data: they only check that no bytes are skipped or given
// twice. Its bytes are written from the cell pasted into on, whatever its first address;
// as words (digits 4), two bytes make a word, the first its high byte, as the dump holds
// them. A listing of an odd number of bytes pasted as words ends in a byte alone, which
// only value byteValue may be, as for ParseHexText.
THexParse ParsePasteText(const std::string& text, int digits, int byteValue = -1);

// Which value of a paste from cell address on, from 0, would land on the cell of the
// dump's odd last byte: that cell takes a byte, where every other cell of the 16-bit view
// takes a word. -1 when there is no such cell (the byte view, a dump of even length) or
// the address lies past it.
int PasteByteValue(const TDumpSlot& slot, TOrganization organization, int address);

// Writing values into the view from cell address on: the step, or why not. A blanked
// side takes a paste into its data, which the document then shows again. Each value
// fills one cell, as wide as the cell: value byteValue (from 0; -1 for none) was given as
// one byte and fits only the cell of an odd last byte, and every other value fits only a
// whole cell; a value past the data, or in a cell it does not fit, refuses the paste as
// TooMany.
enum class TPasteError { None, NoData, TooMany };
struct TPastePlan {
    TPasteError Error = TPasteError::None;
    // The room from address to the end of the data: cells of the view that take a whole
    // value (bytes, or under 16-bit whole words), or 1 at the cell of an odd last byte,
    // which takes a byte.
    int Room = 0;
    TEditStep Step;
};
TPastePlan PasteStep(const TDumpSlot& slot, TOrganization organization, int address, const std::vector<uint32_t>& values,
                     int byteValue = -1);

// A byte as a character: printable ASCII as itself, anything else as a dot.
char PrintableChar(uint8_t byte);
// count bytes of the slot from first on as characters; bytes it does not hold are left
// out, and so are all of a side that does not show its data.
std::string BytesAsText(const TDumpSlot& slot, int first, int count);
// v in binary, digits digits, in groups of four separated by a blank.
std::string Binary(uint32_t v, int digits);
