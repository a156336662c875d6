#pragma once
// Finding one's way in a dump: an address as a technician writes it, and a run of bytes
// searched for on either side or both, round the end. Byte addresses throughout: the
// window turns them into cells of its view.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Document.h"

// A hex address as 1A2B, 0x1A2B or 1A2Bh, either case, with blanks around it allowed:
// 1 to 8 hex digits, a 0x prefix or an h suffix but not both. Nothing for anything else.
std::optional<uint32_t> ParseAddress(const std::string& text);

// The start of the next match of pattern in the slot's bytes after byte fromByte
// (forward) or before it (backward), going on round the end: forward, the matches after
// fromByte first, then those from byte 0 on up to fromByte itself; backward the other way
// round. So a match at fromByte is found only when it is the only one. fromByte may lie
// outside the data (-1 finds a match at 0 first). Matches may overlap. -1 when there is
// none: an empty pattern, one longer than the dump, or a side that shows no data (blanked
// or never opened) has none.
int FindBytes(const TDumpSlot& slot, const std::vector<uint8_t>& pattern, int fromByte, bool forward);

// Where a search of both sides stands and what it finds. Matches are ordered by their
// first byte, and at one byte the left side's (0) before the right side's (1).
struct TSearchPlace {
    int Byte = 0;
    int Side = 0;
};
struct TSearchMatch {
    int Byte = -1;
    int Side = -1;
    bool Wrapped = false;  // the search went round the end (backward: the start) to find it
    bool Found() const { return Byte >= 0; }
};

// The place a search starts from when it does not go on from a match: the cell of the
// view at address, which covers firstByte .. lastByte. Forward it starts past the cell's
// last byte, backward before its first, on either side.
TSearchPlace PlaceOfCell(int firstByte, int lastByte, bool forward);

// The next match after (before) from on the sides searched (left, right), in the order
// above, round the end; nothing found when neither side has one. A match at from itself
// is found only when it is the only one.
TSearchMatch FindMatch(const TDumpSlot& left, const TDumpSlot& right, bool searchLeft, bool searchRight,
                       const std::vector<uint8_t>& pattern, TSearchPlace from, bool forward);
