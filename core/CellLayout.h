#pragma once
// How a dump's bytes are laid out in cells: the organization of a view (bytes or 16-bit
// words) and the bytes behind each cell, with the most bytes a dump holds.

#include "ByteSpan.h"

// The most bytes a dump holds: the largest SPI flash a technician reads, 128 Mbit. Nothing
// else rests on its value: a larger chip is a change of this line alone.
constexpr int MaxDumpBytes = 16 * 1024 * 1024;

enum TOrganization { org8, org16 };

// Item 0 of the organization selector is "8"; every other item means 16-bit words.
TOrganization OrganizationFromIndex(int itemIndex);

// The bytes a whole cell of the organization holds: 1, or 2 for a word.
inline int CellBytes(TOrganization organization)
{
    return organization == org8 ? 1 : 2;
}

// The bytes behind cell address of the organization's view: one byte, or a word's two
// (of which a dump of odd length holds only the first in its last cell: CellWidth).
TByteSpan BytesOfCell(TOrganization organization, int address);
